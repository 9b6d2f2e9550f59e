// Runs cfq4410-cli as a script would: its standard output, its error output
// (through a file in the given folder) and its exit status.
#pragma once

#include "support/temp_folder.h"

#include <string>

namespace cfq::test {

struct Cli_Run {
    int status = -1;
    std::string out;
    std::string err;
};

// `arguments` follow the program's quoted path on a shell command line.
Cli_Run Run_Cli(const Temp_Folder& dir, const std::string& arguments);

}  // namespace cfq::test
