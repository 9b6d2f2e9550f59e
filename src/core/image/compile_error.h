// A project that the image compiler refuses: the message names the file and
// what in it cannot be compiled.
#pragma once

#include <stdexcept>
#include <string>

namespace cfq {

class Compile_Error : public std::runtime_error {
public:
    explicit Compile_Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace cfq
