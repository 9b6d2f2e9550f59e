// Failures shown in the user's language: a catalog message with its values,
// or any exception, as the text the user reads.
#pragma once

#include "core/messages/message_catalog.h"
#include "core/messages/message_text.h"

#include <exception>
#include <string>

namespace cfq {

// The catalog's text of the message with its places filled.
std::string Message_Text(const TMessage_Catalog& catalog, const TMessage_Text& text);

// A Message_Error in the catalog's language; any other exception by what().
std::string Error_Message(const TMessage_Catalog& catalog, const std::exception& error);

}  // namespace cfq
