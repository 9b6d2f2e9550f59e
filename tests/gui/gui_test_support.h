// Helpers shared by the GUI tests: a message sink that records what would
// have been shown, and a way to act on a modal dialog once it is open.
#pragma once

#include "gui/common/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace cfq::test {

struct Shown_Message {
    gui::Msg_Kind kind;
    QString text;
};

// Records every message; confirmations take the queued answers, then `default_answer`.
class Recording_Sink : public gui::TMessage_Sink {
public:
    Recording_Sink() { previous_ = gui::Set_Message_Sink(this); }
    ~Recording_Sink() override { gui::Set_Message_Sink(previous_); }

    bool Show(QWidget*, gui::Msg_Kind kind, const QString& text) override
    {
        messages.push_back({kind, text});
        if (kind != gui::Msg_Kind::Confirmation) return true;
        if (answers.empty()) return default_answer;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }

    std::vector<QString> Texts() const
    {
        std::vector<QString> t;
        for (const auto& m : messages) t.push_back(m.text);
        return t;
    }

    std::vector<Shown_Message> messages;
    std::deque<bool> answers;
    bool default_answer = true;

private:
    gui::TMessage_Sink* previous_;
};

// Runs `action` on the next modal dialog as soon as it is open. The action
// must close it (accept, reject or a button click).
inline void When_Modal_Opens(std::function<void(QWidget*)> action, int tries = 200)
{
    QTimer::singleShot(10, [action = std::move(action), tries]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal) {
            action(modal);
        } else if (tries > 0) {
            When_Modal_Opens(std::move(action), tries - 1);
        }
    });
}

// The ways a user leaves a dialog without OK: its Cancel button, the Escape
// key and the window's close button.
enum class Leave_Way { Cancel, Escape, Close };
inline constexpr Leave_Way kLeave_Ways[] = {Leave_Way::Cancel, Leave_Way::Escape, Leave_Way::Close};
inline const char* Leave_Way_Name(Leave_Way way)
{
    switch (way) {
    case Leave_Way::Cancel: return "Cancel";
    case Leave_Way::Escape: return "Escape";
    case Leave_Way::Close: return "close button";
    }
    return "";
}
inline void Leave(QDialog& dialog, QAbstractButton& cancel, Leave_Way way)
{
    switch (way) {
    case Leave_Way::Cancel: cancel.click(); break;
    case Leave_Way::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
    case Leave_Way::Close: dialog.close(); break;
    }
}

}  // namespace cfq::test
