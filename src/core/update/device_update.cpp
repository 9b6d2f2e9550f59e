/*
 * Runs one device update from the user's request and turns its outcome into a message.
 * Perform_Update goes in order: it locates the job file and updater, checks the firmware image,
 * pings the address, and remembers the address in the state and the project. It then checks the
 * bank files, writes the job file, starts the updater and waits for it. Each failing step sets the
 * report's outcome and detail and returns early, so later steps run only after earlier ones pass.
 * Update_Report_Text maps each outcome to catalog text.
 */
#include "core/update/device_update.h"

#include "core/messages/echo_value.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"
#include "core/update/update_address.h"
#include "core/update/update_job.h"

namespace cfq {

namespace {

// Remembers `address` for the project; a failure is told, the update goes on.
void Remember_For_Project(const TApp_State& state, const std::string& address, TUpdate_Report& report)
{
    // Without a project folder there is nowhere to keep the address, so nothing is written and
    // nothing is reported.
    if (state.Project_Folder.empty()) return;
    try {
        Remember_Update_Address(state.Project_Folder, address);
    } catch (const File_Write_Error& e) {
        // The write failure is stored in the report instead of being thrown, so a project folder
        // that cannot be written does not stop the update.
        report.address_not_kept = TMessage_Text{msg::kUpdate_Address_Not_Kept, {Utf8_From_Path(e.file()), e.reason()}};
    }
}

}  // namespace

TUpdate_Report Perform_Update(TApp_State& state, const TUpdate_Request& request, TUpdate_Services& services)
{
    TUpdate_Report report;
    report.job_file = Update_Job_File(state.Program_Folder);
    report.updater = Updater_Program(state.Program_Folder);
    // A system-wide install keeps the updater beside the program.
    std::error_code ec;
    // The install folder's updater is used only when the program folder has none and the install
    // folder has one; with `ec`, a failing check counts as absent instead of throwing.
    if (!state.Install_Folder.empty() && !std::filesystem::exists(report.updater, ec) &&
        std::filesystem::exists(Updater_Program(state.Install_Folder), ec))
        report.updater = Updater_Program(state.Install_Folder);

    // This check comes before any network traffic, so a missing image fails without contacting the
    // device.
    if (const auto image = Missing_Firmware_Image(state, request.option_index)) {
        report.outcome = Update_Outcome::Firmware_Missing;
        report.failed_file = *image;
        return report;
    }

    std::unique_ptr<TEcho_Client> echo;
    if (Is_Strict_IPv4_Text(request.ip_address)) {
        std::string why;
        // make_echo may be empty; either way a null client ends the update with the factory's
        // reason taken from `why`.
        echo = services.make_echo ? services.make_echo(why) : nullptr;
        if (!echo) {
            report.outcome = Update_Outcome::No_Echo_Method;
            report.detail = why;
            return report;
        }
        report.ping = Send_Ping(request.ip_address, *echo, services.ping_clock);
    } else {
        // No ping is sent for a text outside the strict a.b.c.d form; only the error text is set.
        report.ping.error = "\"" + request.ip_address + "\" is not an IPv4 address";
    }
    if (!report.ping.reachable) {
        // A ping_res of 2 is reported as Device_Not_Found, and any other unreachable result, a
        // malformed address included, as Address_Error.
        report.outcome = report.ping.ping_res == 2 ? Update_Outcome::Device_Not_Found : Update_Outcome::Address_Error;
        report.detail = report.ping.error;
        return report;
    }

    // The state takes the request only once the device has answered, so a failed ping leaves the
    // previous address and options in place.
    state.Last_IP_Address = request.ip_address;
    state.Update_Option_Index = request.option_index;
    state.Update_Read_Back = request.read_back;
    Remember_For_Project(state, request.ip_address, report);

    // Banks whose write was interrupted are never handed to the updater.
    TMessage_Text problem;
    // Bank files are checked as a pair only for non-firmware options; the firmware option skips
    // them.
    if (request.option_index != kUpdate_Firmware &&
        !Check_Files_Together({state.Files.Bank1_File, state.Files.Bank2_File}, problem)) {
        report.outcome = Update_Outcome::Job_Not_Written;
        report.detail = Message_Text(TMessage_Catalog{}, problem);
        return report;
    }

    TUpdate_Job job;
    job.ip_address = request.ip_address;
    job.option_index = request.option_index;
    job.read_back = request.read_back;
    job.master_folder = state.Master_Folder;
    job.project_folder = state.Project_Folder;
    try {
        Compile_XML_Parameter(job, report.job_file);
    } catch (const File_Write_Error& e) {
        report.outcome = Update_Outcome::Job_Not_Written;
        report.failed_file = e.file();
        report.detail = e.reason();
        return report;
    } catch (const std::exception& e) {
        report.outcome = Update_Outcome::Job_Not_Written;
        report.failed_file = report.job_file;
        report.detail = e.what();
        return report;
    }

    TStart_Options options;
    options.working_folder = state.Program_Folder;
    // The updater is started with no arguments from the program folder, and the wait uses
    // services.wait_clock with the limit kProgram_Wait_Limit_Ms.
    const auto run = Start_Program(services.starter, services.wait_clock, report.updater, {}, options,
                                   kProgram_Wait_Limit_Ms, services.on_wait);
    switch (run.run) {
    case Program_Run::Not_Started:
        report.outcome = Update_Outcome::Updater_Not_Started;
        report.detail = run.error;
        break;
    case Program_Run::Ended:
        report.outcome = Update_Outcome::Updater_Ended;
        report.exit_code = run.exit_code;
        // After a successful non-firmware run, the project's stored converter address is read
        // again; if it is set and differs from the address used, it is remembered for the project.
        if (run.exit_code == 0 && request.option_index != kUpdate_Firmware) {
            const auto converter = Read_Update_Addresses(state.Project_Folder).converter;
            if (!converter.empty() && converter != request.ip_address) Remember_For_Project(state, converter, report);
        }
        break;
    // A still-running updater leaves exit_code unset.
    case Program_Run::Still_Running: report.outcome = Update_Outcome::Updater_Still_Running; break;
    }
    return report;
}

namespace {

// Catalog text, the echoed value and, on a line of its own, the reason.
std::string With_Reason(const TMessage_Catalog& catalog, int message, const std::string& value,
                        const std::string& reason)
{
    // The value and the reason each go through Echo_Value; an empty reason adds no second line.
    std::string text = catalog.Message(message) + Echo_Value(value);
    if (!reason.empty()) text += "\n" + Echo_Value(reason);
    return text;
}

}  // namespace

std::string Update_Report_Text(const TUpdate_Report& report, const TMessage_Catalog& catalog)
{
    switch (report.outcome) {
    case Update_Outcome::Firmware_Missing:
        return Message_Text(catalog, {msg::kUpdate_Firmware_Missing, {Utf8_From_Path(report.failed_file)}});
    case Update_Outcome::No_Echo_Method: return catalog.Message(msg::kNo_Echo_Method) + Echo_Value(report.detail);
    case Update_Outcome::Device_Not_Found: return catalog.Message(msg::kBoot_Device_Not_Found);
    case Update_Outcome::Address_Error: return catalog.Message(msg::kBoot_Check_IP);
    case Update_Outcome::Job_Not_Written:
        return With_Reason(catalog, msg::kJob_Not_Written, Utf8_From_Path(report.failed_file), report.detail);
    case Update_Outcome::Updater_Not_Started:
        return With_Reason(catalog, msg::kUpdater_Not_Started, Utf8_From_Path(report.updater), report.detail);
    case Update_Outcome::Updater_Ended:
        // A missing exit code counts as -1, so it is shown as a status rather than as success.
        if (report.exit_code.value_or(-1) == 0) return catalog.Message(msg::kUpdater_Ended_Ok);
        return catalog.Compose(msg::kUpdater_Ended_Status, report.exit_code.value_or(-1),
                               msg::kUpdater_Ended_Status_End);
    case Update_Outcome::Updater_Still_Running: return catalog.Message(msg::kUpdater_Still_Running);
    }
    // Reached only for a value outside the listed cases, giving an empty text.
    return {};
}

std::string Updater_Running_Text(std::int64_t elapsed_ms, const TMessage_Catalog& catalog)
{
    // Whole seconds, rounded down: 2999 ms shows as 2.
    return catalog.Compose(msg::kUpdater_Running, elapsed_ms / 1000, msg::kUpdater_Running_End);
}

}  // namespace cfq
