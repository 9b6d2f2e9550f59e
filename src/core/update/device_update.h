// One device update after the compile: the reachability test, the remembered
// choices, the job file and the external updater, shared by the update
// dialog and the command-line tool.
#pragma once

#include "core/messages/message_catalog.h"
#include "core/messages/message_text.h"
#include "core/shell/app_state.h"
#include "core/update/clock.h"
#include "core/update/echo.h"
#include "core/update/ping_test.h"
#include "core/update/process_start.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cfq {

struct TUpdate_Request {
    std::string ip_address;  // the four address fields joined with "."
    int option_index = 0;
    bool read_back = true;
};

enum class Update_Outcome {
    Firmware_Missing,       // the job would name a firmware image that is not there
    No_Echo_Method,         // this user has no way to send an echo request
    Device_Not_Found,       // answers came, but the last carried no data (message 1036)
    Address_Error,          // no answer at all, e.g. not an address (message 1037)
    Job_Not_Written,        // the job file could not be written
    Updater_Not_Started,    // missing or not startable updater
    Updater_Ended,          // the updater ran and ended
    Updater_Still_Running,  // the wait ended after its limit; the updater goes on
};

struct TUpdate_Report {
    Update_Outcome outcome = Update_Outcome::Address_Error;
    TPing_Result ping;
    std::filesystem::path job_file;
    std::filesystem::path updater;
    std::optional<int> exit_code;
    std::filesystem::path failed_file;  // the job file that could not be written, or the missing firmware image
    std::string detail;                 // the system's reason of a failure (as the system words it)
    // The address could not be remembered for the project (the update went on).
    std::optional<TMessage_Text> address_not_kept;
};

using Echo_Factory = std::function<std::unique_ptr<TEcho_Client>(std::string& why)>;

struct TUpdate_Services {
    Echo_Factory make_echo;  // e.g. Make_System_Echo_Client
    TClock& ping_clock;      // its pause may serve a user interface
    TProcess_Starter& starter;
    TClock& wait_clock;          // the wait for the updater
    Wait_Progress on_wait = {};  // told how long the updater has run
};

// Checks that the firmware image the job would name is there, then tests the
// address; when it answers, stores the address, option and read-back choice
// in `state`, remembers the address for the project (update_address.h),
// writes Program_Folder/Ethernet_Update.xml and starts the updater from
// Program_Folder without arguments, waiting at most 150 s. An update that
// carried the configuration and ended with status 0 leaves the converter at
// the address the project gives it: that address is remembered then.
// Nothing is written, sent or started and `state` is unchanged when the
// firmware image is missing or the device does not answer.
TUpdate_Report Perform_Update(TApp_State& state, const TUpdate_Request& request, TUpdate_Services& services);

// What the user is told about an update, from the catalog: the failure with
// the file or program and the system's reason, or how the updater ended.
std::string Update_Report_Text(const TUpdate_Report& report, const TMessage_Catalog& catalog);

// "The updater is running: N s ..." for a wait of `elapsed_ms`.
std::string Updater_Running_Text(std::int64_t elapsed_ms, const TMessage_Catalog& catalog);

}  // namespace cfq
