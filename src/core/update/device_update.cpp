#include "core/update/device_update.h"

#include "core/language/error_message.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"
#include "core/update/update_job.h"

namespace cfq {

TUpdate_Report Perform_Update(TApp_State& state, const TUpdate_Request& request, TUpdate_Services& services)
{
    TUpdate_Report report;
    report.job_file = Update_Job_File(state.Program_Folder);
    report.updater = Updater_Program(state.Program_Folder);
    // A system-wide install keeps the updater beside the program.
    std::error_code ec;
    if (!state.Install_Folder.empty() && !std::filesystem::exists(report.updater, ec) &&
        std::filesystem::exists(Updater_Program(state.Install_Folder), ec))
        report.updater = Updater_Program(state.Install_Folder);

    std::unique_ptr<TEcho_Client> echo;
    if (Is_Strict_IPv4_Text(request.ip_address)) {
        std::string why;
        echo = services.make_echo ? services.make_echo(why) : nullptr;
        if (!echo) {
            report.outcome = Update_Outcome::No_Echo_Method;
            report.detail = "The device address cannot be tested: " + (why.empty() ? "no echo method" : why) + ".";
            return report;
        }
        report.ping = Send_Ping(request.ip_address, *echo, services.ping_clock);
    } else {
        report.ping.error = "\"" + request.ip_address + "\" is not an IPv4 address";
    }
    if (!report.ping.reachable) {
        report.outcome = report.ping.ping_res == 2 ? Update_Outcome::Device_Not_Found : Update_Outcome::Address_Error;
        report.detail = report.ping.error;
        return report;
    }

    state.Last_IP_Address = request.ip_address;
    state.Update_Option_Index = request.option_index;
    state.Update_Read_Back = request.read_back;

    // Banks whose write was interrupted are never handed to the updater.
    TMessage_Text problem;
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
    } catch (const std::exception& e) {
        report.outcome = Update_Outcome::Job_Not_Written;
        report.detail = e.what();
        return report;
    }

    TStart_Options options;
    options.working_folder = state.Program_Folder;
    const auto run = Start_Program(services.starter, services.wait_clock, report.updater, {}, options);
    switch (run.run) {
    case Program_Run::Not_Started:
        report.outcome = Update_Outcome::Updater_Not_Started;
        report.detail = "The updater " + Utf8_From_Path(report.updater) + " could not be started: " + run.error +
                        ". Nothing was sent to the device.";
        break;
    case Program_Run::Ended:
        report.outcome = Update_Outcome::Updater_Ended;
        report.exit_code = run.exit_code;
        break;
    case Program_Run::Still_Running:
        report.outcome = Update_Outcome::Updater_Still_Running;
        break;
    }
    return report;
}

}  // namespace cfq
