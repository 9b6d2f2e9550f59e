/*
 * Runs the built tool at CFQ_CLI_PATH through std::system, sends its standard output and error to
 * stdout.txt and stderr.txt in a scratch folder, and reads both files back, so each run overwrites
 * the last run's files there. The Windows branch quotes for cmd.exe and drops the CR of each CR
 * LF. The other branch quotes for a POSIX shell and decodes the wait status.
 */
#include "cli/cli_run_support.h"

#include "support/temp_folder.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <cstdlib>

namespace cfq::test {

#if defined(_WIN32)

std::string Shell_Quote(const std::string& s) { return "\"" + s + "\""; }

int Exit_Status_Of(int system_result) { return system_result; }

std::string Console_Lines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

Cli_Run Run_Cli_Tool(const std::filesystem::path& scratch, const std::string& args)
{
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    // cmd.exe takes off the outer pair of quotes of the whole line.
    const std::string command = "\"" + Shell_Quote(CFQ_CLI_PATH) + " " + args + " >" + Shell_Quote(out.string()) +
                                " 2>" + Shell_Quote(err.string()) + "\"";
    Cli_Run r;
    r.status = Exit_Status_Of(std::system(command.c_str()));
    r.out = Console_Lines(Read_Text(out));
    r.err = Console_Lines(Read_Text(err));
    return r;
}

#else

std::string Shell_Quote(const std::string& s)
{
    std::string q = "'";
    // Each ' becomes '\'' (close the quote, an escaped quote, reopen), so it's gives 'it'\''s'.
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Here std::system returns a wait status; a run ended by a signal gives -1.
int Exit_Status_Of(int system_result) { return WIFEXITED(system_result) ? WEXITSTATUS(system_result) : -1; }

std::string Console_Lines(const std::string& text) { return text; }

Cli_Run Run_Cli_Tool(const std::filesystem::path& scratch, const std::string& args)
{
    const auto out = scratch / "stdout.txt";
    const auto err = scratch / "stderr.txt";
    // env -u removes the display variables for the child alone, so the tool runs without a
    // display.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + Shell_Quote(CFQ_CLI_PATH) +
                                " " + args + " >" + Shell_Quote(out.string()) + " 2>" + Shell_Quote(err.string());
    Cli_Run r;
    r.status = Exit_Status_Of(std::system(command.c_str()));
    r.out = Read_Text(out);
    r.err = Read_Text(err);
    return r;
}

#endif

}  // namespace cfq::test
