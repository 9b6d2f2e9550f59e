// Running cfq4410-cli as a script would, without any display.
#pragma once

#include "support/temp_folder.h"

#include <filesystem>
#include <string>

namespace cfq::test {

struct Cli_Run {
    int status = -1;
    std::string out;
    std::string err;
};

// The text in single quotes for the shell.
std::string Shell_Quote(const std::string& s);

// Runs the tool with `args` (already quoted); its output goes through files in `scratch`.
Cli_Run Run_Cli_Tool(const std::filesystem::path& scratch, const std::string& args);

// The same, with the output files in a temporary folder.
inline Cli_Run Run_Cli(const Temp_Folder& dir, const std::string& args) { return Run_Cli_Tool(dir.path(), args); }

}  // namespace cfq::test
