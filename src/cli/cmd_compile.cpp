// cfq4410-cli compile PROJECT_FOLDER: compiles a project into bin/bank1.bin
// and bin/bank2.bin, as the update step of the configurator does.
#include "cli/cli_command.h"

#include "core/messages/message_catalog.h"
#include "core/project/project_update.h"
#include "core/shell/paths.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace cfq::cli {

namespace {

int Run_Compile(const std::vector<std::string>& args, Cli_Io& io)
{
    if (args.size() != 1) {
        io.err << "Usage: cfq4410-cli compile PROJECT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = Path_From_Utf8(args[0]);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        io.err << "Not a project folder: " << args[0] << "\n";
        return 1;
    }
    const auto lock = Lock_For_Writing(folder, io);
    if (!lock) return 2;
    const TMessage_Catalog english;
    // The same banks and findings as step 6; a script has no one to ask, so
    // the warnings do not stop it.
    const auto made = project::Make_Banks(folder, english, [](const auto&) { return true; });
    if (made.Outcome != project::TBanks_Outcome::Written) {
        io.err << made.Findings.back().Text << "\n";
        return 1;
    }
    for (const auto& f : made.Findings)
        io.err << (f.Severity == project::TSeverity::Information ? "Note: " : "Warning: ") << f.Text << "\n";
    const TBank_Images& banks = *made.Banks;
    io.out << "Compiled " << args[0] << ": bank1.bin " << banks.Bank1.size() << " bytes, bank2.bin "
           << banks.Bank2.size() << " bytes, " << Count_Text(banks.CAN_Entries, "CAN entry", "CAN entries") << ", "
           << Count_Text(banks.Devices, "device", "devices") << " compiled\n";
    return 0;
}

const Cli_Command_Registration registration{{"compile", "compile PROJECT_FOLDER",
                                             "compile a project folder into bin/bank1.bin and bin/bank2.bin",
                                             Run_Compile}};

}  // namespace

}  // namespace cfq::cli
