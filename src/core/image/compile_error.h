// A project that the image compiler refuses: the message names the file and
// what in it cannot be compiled.
#pragma once

#include "core/messages/message_text.h"

#include <string>
#include <vector>

namespace cfq {

class Compile_Error : public Message_Error {
public:
    // Catalog message `number` with its values; what() gives the English text.
    Compile_Error(int number, std::vector<std::string> args);
};

}  // namespace cfq
