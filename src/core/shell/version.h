// The program's version, as the build names it (the version of the CMake
// project), and the line that --version prints.
#pragma once

#include <string>
#include <string_view>

namespace cfq {

// "1.005": shown in the about box, compared with the version service's answer.
extern const char kSoftwareVersion[];

// The comment every project file carries after its root element: "SW_VERSION = 1.005".
extern const char kSoftwareVersionComment[];

// What `program --version` prints: "cfq4410-cli 1.005 (CFQ4410)" and a line end.
std::string Version_Line(std::string_view program);

}  // namespace cfq
