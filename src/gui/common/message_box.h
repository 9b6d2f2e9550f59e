// Modal message boxes of the four kinds, behind a seam that tests replace.
#pragma once

#include <QString>

class QWidget;

namespace cfq::gui {

enum class Msg_Kind { Error, Warning, Information, Confirmation };

class TMessage_Sink {
public:
    virtual ~TMessage_Sink() = default;
    // Returns true for OK, or for Yes of a confirmation.
    virtual bool Show(QWidget* parent, Msg_Kind kind, const QString& text) = 0;
};

// Shows a message; a confirmation returns true only for Yes.
bool Show_Message(QWidget* parent, Msg_Kind kind, const QString& text);
inline void Show_Error(QWidget* parent, const QString& text) { Show_Message(parent, Msg_Kind::Error, text); }
inline void Show_Warning(QWidget* parent, const QString& text) { Show_Message(parent, Msg_Kind::Warning, text); }
inline void Show_Information(QWidget* parent, const QString& text)
{
    Show_Message(parent, Msg_Kind::Information, text);
}
inline bool Ask_Confirmation(QWidget* parent, const QString& text)
{
    return Show_Message(parent, Msg_Kind::Confirmation, text);
}

// Replaces the message boxes (nullptr restores them); returns the previous sink.
TMessage_Sink* Set_Message_Sink(TMessage_Sink* sink);

}  // namespace cfq::gui
