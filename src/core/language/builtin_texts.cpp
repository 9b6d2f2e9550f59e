// Built-in English texts of the message catalog.
#include "core/language/message_catalog.h"

namespace cfq {

const char* Builtin_English_Text(int n)
{
    (void)n;
    return " ";
}

}  // namespace cfq
