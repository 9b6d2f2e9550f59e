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

// The text quoted for the shell (single quotes; on Windows, double quotes for
// cmd.exe).
std::string Shell_Quote(const std::string& s);

// The exit status of a program run by std::system (-1 when it did not end by itself).
int Exit_Status_Of(int system_result);

// The tool's output with its lines ended by LF alone (text written to the
// console on Windows ends its lines with CR LF).
std::string Console_Lines(const std::string& text);

// Runs the tool with `args` (already quoted); its output goes through files in `scratch`.
Cli_Run Run_Cli_Tool(const std::filesystem::path& scratch, const std::string& args);

// The same, with the output files in a temporary folder.
inline Cli_Run Run_Cli(const Temp_Folder& dir, const std::string& args) { return Run_Cli_Tool(dir.path(), args); }

}  // namespace cfq::test
