// cfq4410-cli update PROJECT_FOLDER [--ip A.B.C.D] [--option both|firmware|configuration] [--no-read-back]
// The update step without a window: compile the project into its bank files,
// test that the device answers, write the update job and run the updater.
// Without --ip the address is the one remembered for the project, as the
// update dialog proposes it; without one, --ip is needed (the tool never
// picks the factory address by itself).
#include "cli/cli_command.h"

#include "core/messages/error_message.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/project/project_update.h"
#include "core/shell/app_state.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"
#include "core/update/device_update.h"
#include "core/update/system_echo.h"
#include "core/update/update_address.h"
#include "core/update/update_job.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace cfq::cli {

namespace {

// Exit statuses of the update command.
enum Update_Exit : int {
    kExit_Handed_Over = 0,  // the updater ran (or still runs after the wait)
    kExit_Failure = 1,      // e.g. the job file could not be written
    kExit_Usage = 2,
    kExit_Compile_Failed = 3,
    kExit_No_Answer = 4,  // the device did not answer
    kExit_Updater_Not_Started = 5,
    kExit_No_Echo_Method = 6,    // this user cannot send echo requests
    kExit_Updater_Failed = 7,    // the updater ended with a status other than 0
    kExit_Firmware_Missing = 8,  // the job would name a firmware image that is not there
};

const char* const kUsage =
    "Usage: cfq4410-cli update PROJECT_FOLDER [--ip A.B.C.D] [--option both|firmware|configuration] "
    "[--no-read-back]\n"
    "  Without --ip: the address remembered for the project (none remembered: --ip is needed).\n";

int Run_Update(const std::vector<std::string>& args, Cli_Io& io)
{
    std::string project_text, ip;
    int option = kUpdate_Firmware_And_Configuration;
    bool read_back = true;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--ip" && i + 1 < args.size()) {
            ip = args[++i];
        } else if (a == "--option" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (v == "both")
                option = kUpdate_Firmware_And_Configuration;
            else if (v == "firmware")
                option = kUpdate_Firmware;
            else if (v == "configuration")
                option = kUpdate_Configuration;
            else {
                io.err << "Unknown update option: " << v << "\n" << kUsage;
                return kExit_Usage;
            }
        } else if (a == "--no-read-back") {
            read_back = false;
        } else if (!a.empty() && a[0] != '-' && project_text.empty()) {
            project_text = a;
        } else {
            io.err << "Unexpected argument: " << a << "\n" << kUsage;
            return kExit_Usage;
        }
    }
    if (project_text.empty()) {
        io.err << kUsage;
        return kExit_Usage;
    }
    if (!ip.empty() && !Is_Strict_IPv4_Text(ip)) {
        io.err << "Not an IPv4 address: " << ip << "\n";
        return kExit_Usage;
    }
    std::error_code ec;
    std::filesystem::path project = std::filesystem::absolute(Path_From_Utf8(project_text), ec).lexically_normal();
    if (!project.has_filename()) project = project.parent_path();
    if (ec || !std::filesystem::is_directory(project, ec)) {
        io.err << "Not a project folder: " << project_text << "\n";
        return kExit_Usage;
    }

    // The program folder is chosen as the configurator chooses it: the same
    // job file, firmware image and updater.
    TApp_State state;
    Init_Program_Folders(state, io);
    state.Project_Name = Utf8_From_Path(project.filename());
    state.Project_Folder = project;
    state.Set_Files();

    const TMessage_Catalog english;
    if (const auto image = Missing_Firmware_Image(state, option)) {
        io.err << Message_Text(english, {msg::kUpdate_Firmware_Missing, {Utf8_From_Path(*image)}}) << "\n";
        return kExit_Firmware_Missing;
    }
    if (ip.empty()) {
        // The address the update dialog proposes, but only one known for this
        // project: a script never sends to whatever answers at the factory address.
        const auto addresses = Read_Update_Addresses(project);
        const auto source = addresses.Proposed_Source();
        if (source != TAddress_Source::Last_Used) {
            io.err << "No address is remembered for this project; give --ip (a new converter answers at "
                   << addresses.factory;
            if (!addresses.converter.empty()) io.err << ", this project's converter at " << addresses.converter;
            io.err << ")\n" << kUsage;
            return kExit_Usage;
        }
        ip = addresses.Address(source);
        io.out << "Device address " << ip << " (" << english.Message(Address_Source_Message(source)) << ")\n";
    }

    const auto lock = Lock_For_Writing(project, io);
    if (!lock) return 2;
    // The banks and findings of step 6: the warnings are shown, and a script
    // goes on.
    const auto made = project::Make_Banks(project, english, [&io](const auto& warnings) {
        for (const auto& w : warnings) io.err << "Warning: " << w.Text << "\n";
        return true;
    });
    if (made.Outcome != project::TBanks_Outcome::Written) {
        io.err << english.Message(msg::kCompile_Failed) << made.Findings.back().Text << "\n";
        return kExit_Compile_Failed;
    }
    io.out << "Compiled " << Utf8_From_Path(state.Files.Bank1_File) << " and " << Utf8_From_Path(state.Files.Bank2_File)
           << "\n";

    TSteady_Clock clock;
    TSystem_Process_Starter starter;
    TUpdate_Services services{&Make_System_Echo_Client, clock, starter, clock};
    io.out << "Testing " << ip << " (up to " << kPing_Overall_Limit_Ms / 1000 << " s)...\n" << std::flush;
    const TUpdate_Report report = Perform_Update(state, TUpdate_Request{ip, option, read_back}, services);

    if (report.address_not_kept) io.err << Message_Text(english, *report.address_not_kept) << "\n";
    switch (report.outcome) {
    case Update_Outcome::Firmware_Missing:
        io.err << Update_Report_Text(report, english) << "\n";
        return kExit_Firmware_Missing;
    case Update_Outcome::No_Echo_Method:
        io.err << Update_Report_Text(report, english) << "\n";
        return kExit_No_Echo_Method;
    case Update_Outcome::Device_Not_Found:
        io.err << english.Message(msg::kBoot_Device_Not_Found) << " No answer from " << ip << ".\n";
        return kExit_No_Answer;
    case Update_Outcome::Address_Error:
        io.err << english.Message(msg::kBoot_Check_IP) << " No answer from " << ip
               << (report.detail.empty() ? std::string() : " (" + report.detail + ")") << ".\n";
        return kExit_No_Answer;
    case Update_Outcome::Job_Not_Written: io.err << Update_Report_Text(report, english) << "\n"; return kExit_Failure;
    case Update_Outcome::Updater_Not_Started:
        io.err << Update_Report_Text(report, english) << "\n";
        return kExit_Updater_Not_Started;
    case Update_Outcome::Updater_Ended:
        io.out << "Wrote " << Utf8_From_Path(report.job_file) << "; the updater " << Utf8_From_Path(report.updater)
               << " ended with status " << report.exit_code.value_or(-1) << ".\n";
        if (report.exit_code.value_or(-1) != 0) {
            io.err << Update_Report_Text(report, english) << "\n";
            return kExit_Updater_Failed;
        }
        return kExit_Handed_Over;
    case Update_Outcome::Updater_Still_Running:
        io.out << "Wrote " << Utf8_From_Path(report.job_file) << "; the updater " << Utf8_From_Path(report.updater)
               << " still runs after " << kProgram_Wait_Limit_Ms / 1000 << " s; no longer waiting for it.\n";
        return kExit_Handed_Over;
    }
    return kExit_Failure;
}

const Cli_Command_Registration registration{
    {"update", "update PROJECT_FOLDER [--ip A.B.C.D] [--option both|firmware|configuration] [--no-read-back]",
     "compile a project, test the device address (default: the one remembered for the project), write "
     "Ethernet_Update.xml and run the updater "
     "(exit 3: compile failed, 4: no answer, 5: updater not started, 6: no echo method, "
     "7: the updater ended with a status other than 0, 8: the firmware image is missing)",
     Run_Update}};

}  // namespace

}  // namespace cfq::cli
