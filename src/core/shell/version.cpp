#include "core/shell/version.h"

#include "core/shell/app_state.h"

// The build passes the version of the CMake project to this file alone, so a
// new version compiles this file again and nothing else.
#ifndef CFQ_VERSION_TEXT
#error "CFQ_VERSION_TEXT is set by src/core/CMakeLists.txt"
#endif

namespace cfq {

const char kSoftwareVersion[] = CFQ_VERSION_TEXT;
const char kSoftwareVersionComment[] = "SW_VERSION = " CFQ_VERSION_TEXT;

std::string Version_Line(std::string_view program)
{
    return std::string(program) + " " + kSoftwareVersion + " (" + kSoftwareCode + ")\n";
}

}  // namespace cfq
