#include "cli_run_support.h"

#include <sys/wait.h>

#include <cstdio>

namespace cfq::test {

Cli_Run Run_Cli(const Temp_Folder& dir, const std::string& arguments)
{
    const auto err_file = dir / "stderr.txt";
    const std::string command =
        std::string("\"") + CFQ_CLI_PATH + "\" " + arguments + " 2>\"" + err_file.string() + "\"";
    Cli_Run r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = Read_Text(err_file);
    return r;
}

}  // namespace cfq::test
