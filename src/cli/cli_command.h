// Commands of cfq4410-cli. Each command lives in its own cmd_*.cpp file and
// registers itself with a static Cli_Command_Registration.
#pragma once

#include "core/shell/project_lock.h"

#include "core/shell/app_state.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::cli {

struct Cli_Io {
    std::ostream& out;
    std::ostream& err;
    const char* argv0;                          // for Program_Folder, derived as the configurator does
    std::filesystem::path program_folder = {};  // named by --program-folder (empty: none)
    bool force = false;                         // --force: write into a project another program holds
};

// The lock of the project folder for a command that writes into it. When
// another program holds it, says who and returns nothing (the command then
// changes nothing and exits with 2), unless --force was given: the command
// then writes without the lock.
std::optional<TProject_Lock> Lock_For_Writing(const std::filesystem::path& folder, Cli_Io& io);

// The program folder the configurator would use: the one named by
// --program-folder, else the tool's own folder when writable and the tool is
// not installed, else the per-user data folder (Choose_Program_Folder).
// `state` gets its folders.
void Init_Program_Folders(TApp_State& state, const Cli_Io& io);

struct Cli_Command {
    std::string name;
    std::string usage;    // e.g. "compile PROJECT_FOLDER"
    std::string summary;  // one line for --help
    std::function<int(const std::vector<std::string>& args, Cli_Io& io)> run;
};

std::vector<Cli_Command>& Cli_Commands();

struct Cli_Command_Registration {
    explicit Cli_Command_Registration(Cli_Command command) { Cli_Commands().push_back(std::move(command)); }
};

// The folder a command's argument names. Without an argument the usage is
// printed; when no such folder exists, `missing` and the argument. Either way
// there is no folder and the command exits 2.
std::optional<std::filesystem::path> Folder_Argument(const std::string& arg, std::string_view usage,
                                                     std::string_view missing, Cli_Io& io);

// "1 row", "2 rows": a count with its noun.
std::string Count_Text(std::size_t n, const char* one, const char* many);

// Runs the command line; returns the exit status.
int Run_Cli(const std::vector<std::string>& args, Cli_Io& io);

}  // namespace cfq::cli
