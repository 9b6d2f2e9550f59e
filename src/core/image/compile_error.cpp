/*
 * Builds both the catalog message and its English text from one number and argument list.
 */
#include "core/image/compile_error.h"

#include "core/messages/message_catalog.h"

namespace cfq {

Compile_Error::Compile_Error(int number, std::vector<std::string> args)
    : Message_Error({number, args}, English_Text({number, args}))
{
}

}  // namespace cfq
