/*
 * Turns a failure into user text: a Message_Error takes its catalog text filled with its values,
 * and any other exception gives its what() string.
 */
#include "core/messages/error_message.h"

namespace cfq {

std::string Message_Text(const TMessage_Catalog& catalog, const TMessage_Text& text)
{
    return Fill_Message(catalog.Message(text.Number), text.Args);
}

std::string Error_Message(const TMessage_Catalog& catalog, const std::exception& error)
{
    if (const auto* m = dynamic_cast<const Message_Error*>(&error)) return Message_Text(catalog, m->Text());
    return error.what();
}

}  // namespace cfq
