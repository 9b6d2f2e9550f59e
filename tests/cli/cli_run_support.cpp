#include "cli/cli_run_support.h"

#include "support/temp_folder.h"

#include <sys/wait.h>

#include <cstdlib>

namespace cfq::test {

std::string Shell_Quote(const std::string& s)
{
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

Cli_Run Run_Cli_Tool(const std::filesystem::path& scratch, const std::string& args)
{
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Shell_Quote(CFQ_CLI_PATH) +
                                " " + args + " >" + Shell_Quote(out.string()) + " 2>" + Shell_Quote(err.string());
    const int raw = std::system(command.c_str());
    Cli_Run r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Read_Text(out);
    r.err = Read_Text(err);
    return r;
}

}  // namespace cfq::test
