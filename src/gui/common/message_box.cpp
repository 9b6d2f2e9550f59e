/*
 * Routes every message box through one replaceable sink. Show_Message forwards to the current
 * sink, which by default shows modal QMessageBox dialogs titled with the software code, and
 * Set_Message_Sink swaps it.
 */
#include "gui/common/message_box.h"

#include "core/shell/app_state.h"

#include <QApplication>
#include <QMessageBox>

namespace cfq::gui {

namespace {

class TQt_Message_Sink final : public TMessage_Sink {
public:
    bool Show(QWidget* parent, Msg_Kind kind, const QString& text) override
    {
        // The software code names every message box.
        const QString title = QString::fromLatin1(kSoftwareCode);
        switch (kind) {
        case Msg_Kind::Error: QMessageBox::critical(parent, title, text); return true;
        case Msg_Kind::Warning: QMessageBox::warning(parent, title, text); return true;
        case Msg_Kind::Information: QMessageBox::information(parent, title, text); return true;
        case Msg_Kind::Confirmation:
            // No is the default button, so only an explicit Yes makes a confirmation return true.
            return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
                   QMessageBox::Yes;
        }
        return false;
    }
};

TQt_Message_Sink qt_sink;
TMessage_Sink* current_sink = &qt_sink;

}  // namespace

bool Show_Message(QWidget* parent, Msg_Kind kind, const QString& text)
{
    return current_sink->Show(parent, kind, text);
}

TMessage_Sink* Set_Message_Sink(TMessage_Sink* sink)
{
    TMessage_Sink* previous = current_sink;
    // A null sink restores the Qt sink, so current_sink is never null.
    current_sink = sink ? sink : &qt_sink;
    return previous;
}

}  // namespace cfq::gui
