/*
 * Runs cfq4410-cli. main passes every argument after the program name to Run_Cli, which takes out
 * --program-folder and --force and answers help and version itself. Otherwise it runs the command
 * whose name matches the first argument, looked up in the registry that Cli_Commands holds and the
 * command files fill through their static registrations. The file also holds the helpers the
 * commands share for folder arguments, the project lock and the program folders.
 */
#include "cli/cli_command.h"

#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/app_state.h"
#include "core/shell/paths.h"

#include <algorithm>
#include <iostream>
#include <system_error>

namespace cfq::cli {

std::vector<Cli_Command>& Cli_Commands()
{
    // A function-local static, so a registration made while another file is statically initialised
    // finds the vector built, whatever order the files are initialised in.
    static std::vector<Cli_Command> commands;
    return commands;
}

namespace {

// One entry of a two-column list: the tag at two spaces, its text from
// `column` on, wrapped before `width` with the text's own indent (the layout
// help2man reads into the manual page).
void Print_Entry(std::ostream& out, std::string_view tag, std::string_view text, std::size_t column)
{
    constexpr std::size_t width = 100;
    std::string line = "  " + std::string(tag);
    // The text starts on the tag's line when at least two blanks are left before the column, else
    // on a new line at the column. Example: column 24 and tag "--force" give "  --force", 9
    // characters, padded with 15 blanks.
    line += line.size() + 2 <= column ? std::string(column - line.size(), ' ') : "\n" + std::string(column, ' ');
    std::size_t used = column;
    bool first = true;
    for (std::size_t at = 0; at < text.size();) {
        const auto space = text.find(' ', at);
        const auto word = text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
        at = space == std::string_view::npos ? text.size() : space + 1;
        // Only a word that is not first on its line can wrap, so a word longer than the width
        // still gets a line of its own. Example: used 95 and a word of 5 give 101, which is above
        // 100, so the line breaks.
        if (!first && used + 1 + word.size() > width) {
            line += "\n" + std::string(column, ' ');
            used = column;
            first = true;
        }
        if (!first) {
            line += ' ';
            ++used;
        }
        line += word;
        used += word.size();
        first = false;
    }
    out << line << "\n";
}

void Print_Help(std::ostream& out)
{
    // A copy is sorted, so the registry keeps its registration order.
    auto commands = Cli_Commands();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    out << "cfq4410-cli " << kSoftwareVersion << " - " << kProductDescription << " configurator, headless\n\n"
        << "Usage: cfq4410-cli [" << kProgram_Folder_Option << " DIR] [--force] COMMAND ...\n"
        << "  or:  cfq4410-cli --version\n"
        << "  or:  cfq4410-cli --help\n";
    for (const auto& c : commands) out << "  or:  cfq4410-cli " << c.usage << "\n";
    out << "\nOptions:\n";
    constexpr std::size_t option_column = 24;
    Print_Entry(out, std::string(kProgram_Folder_Option) + " DIR",
                "the folder of Orvanel.xml, PROJECTS, MASTER and the update job; default: the tool's folder, or the "
                "per-user data folder when that is not writable or the tool is installed",
                option_column);
    Print_Entry(out, "--force",
                "a command that writes into a project (can import, compile, network, update) first takes the "
                "project's lock; when a configurator or another command holds it, nothing is changed (exit status "
                "2) unless --force is given",
                option_column);
    Print_Entry(out, "--version", "print the version and exit", option_column);
    Print_Entry(out, "--help", "print this help and exit", option_column);
    if (commands.empty()) return;
    out << "\nCommands:\n";
    std::size_t column = 0;
    // Four past the longest name: two blanks of indent plus at least two before each summary, so
    // no name pushes its summary to a new line.
    for (const auto& c : commands) column = std::max(column, c.name.size() + 4);
    for (const auto& c : commands) Print_Entry(out, c.name, c.summary, column);
}

}  // namespace

std::string Count_Text(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::optional<std::filesystem::path> Folder_Argument(const std::string& arg, std::string_view usage,
                                                     std::string_view missing, Cli_Io& io)
{
    if (arg.empty()) {
        // The usage is printed as given, so it must carry its own line end.
        io.err << usage;
        return std::nullopt;
    }
    auto folder = Path_From_Utf8(arg);
    std::error_code ec;
    // The error_code form makes an absent or unreadable path count as no folder instead of
    // throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        io.err << missing << arg << "\n";
        return std::nullopt;
    }
    return folder;
}

std::optional<TProject_Lock> Lock_For_Writing(const std::filesystem::path& folder, Cli_Io& io)
{
    const TMessage_Catalog english;
    auto taken = Lock_Project(folder, "cfq4410-cli");
    // A held lock is moved to the caller, who keeps it for as long as it writes. With --force a
    // default-constructed lock is returned instead, and the caller goes on without one.
    if (taken.lock.Held()) return std::move(taken.lock);
    if (io.force) return TProject_Lock();
    // The message names the holder when one is known, else the error that stopped the lock, each
    // followed by the hint about --force.
    if (taken.holder)
        io.err << Project_Locked_Text(folder, *taken.holder, english) << " "
               << english.Message(msg::kProject_Force_Hint) << "\n";
    else
        io.err << English_Text(*taken.error) << " " << english.Message(msg::kProject_Force_Hint) << "\n";
    return std::nullopt;
}

void Init_Program_Folders(TApp_State& state, const Cli_Io& io)
{
    const auto executable = Executable_Folder(io.argv0);
    state.Install_Folder = Install_Folder_For(executable);
    state.Init_Folders(Choose_Program_Folder(executable, io.program_folder));
}

int Run_Cli(const std::vector<std::string>& arguments, Cli_Io& io)
{
    // A copy, because the global options are erased from it before the command sees the rest.
    std::vector<std::string> args = arguments;
    std::string option_error;
    const auto named = Take_Program_Folder_Option(args, option_error);
    if (!option_error.empty()) {
        io.err << option_error << "\n";
        return 2;
    }
    if (!named.empty()) io.program_folder = named;
    // Only the first --force is taken, wherever it stands, even among a command's own arguments.
    if (const auto force = std::find(args.begin(), args.end(), "--force"); force != args.end()) {
        io.force = true;
        args.erase(force);
    }
    // With no command left, help goes to the error stream with status 2, while help that was asked
    // for goes to out with 0.
    if (args.empty()) {
        Print_Help(io.err);
        return 2;
    }
    const std::string& first = args.front();
    if (first == "--help" || first == "-h" || first == "help") {
        Print_Help(io.out);
        return 0;
    }
    if (first == "--version" || first == "-V") {
        io.out << Version_Line("cfq4410-cli");
        return 0;
    }
    // The first registered command whose name matches exactly runs and gets the arguments after
    // its name.
    for (const auto& c : Cli_Commands()) {
        if (c.name == first) {
            const std::vector<std::string> rest(args.begin() + 1, args.end());
            // A command's own status is returned; any std::exception escaping it is printed as a
            // message and gives status 1.
            try {
                return c.run(rest, io);
            } catch (const std::exception& e) {
                io.err << Error_Message(TMessage_Catalog{}, e) << "\n";
                return 1;
            }
        }
    }
    io.err << "Unknown command: " << first << "\n\n";
    Print_Help(io.err);
    return 2;
}

}  // namespace cfq::cli

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    // When argc is 0 there is no argv[0], so null is passed; program_folder and force keep their
    // defaults until Run_Cli sets them.
    cfq::cli::Cli_Io io{std::cout, std::cerr, argc > 0 ? argv[0] : nullptr};
    return cfq::cli::Run_Cli(args, io);
}
