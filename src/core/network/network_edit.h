// What the network dialog and the command-line tool do to a network in
// memory: adding a device from a description file, the station name and
// address checks, the choice of update and answer times, the device table's
// texts and marks, and the summary of the whole network.
#pragma once

#include "core/messages/message_catalog.h"
#include "core/messages/message_text.h"
#include "core/network/network_model.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::network {

// Devices that Add From Catalog accepts; a file holding more is read in full.
inline constexpr int kMax_Devices = 10;

// Characters of a UTF-8 text (code points).
int Utf8_Length(std::string_view text);

// At most 31 characters (the converter's field); the name rules are
// Station_Name_Problem's.
bool Station_Name_Fits(std::string_view name);
// Four decimal parts of 0..255, blanks only around the whole text: the
// address IP_Address_Problem finds nothing wrong with.
bool IP_Address_Valid(std::string_view text);

enum class TAdd_Outcome {
    Added,
    Full,          // ten devices already
    Not_Decoded,   // the project's copy does not decode: nothing added
    Copy_Differs,  // the project holds another file of that name: nothing added, ask
};

// What adding does when the project already holds a different file of the
// description's name (devices built from it lose stored values when it is
// replaced): nothing until asked, replace it, or build from the project's copy.
enum class TDescription_Copy { Ask, Replace, Keep_Project_Copy };

// Copies `source_file` into `gsdml_folder` (created when missing) under its
// own name (nothing is copied when the source is that file already, or holds
// the same bytes; a different file there is replaced only as `copy` says),
// decodes the copy and appends the device built for access point `dap_name`
// / `category` (found by `dap_id` when given). Throws File_Read_Error or
// File_Write_Error naming the file when the copy cannot be made.
TAdd_Outcome Add_Device_From_Description(TPROFINET_Device_List& devices, const std::filesystem::path& source_file,
                                         const std::filesystem::path& gsdml_folder, const std::string& dap_name,
                                         const std::string& category, const std::string& dap_id,
                                         TDescription_Copy copy = TDescription_Copy::Ask);

// The outcome of choosing a time in the property panel.
struct TTiming_Choice {
    bool taken = true;             // the choice became the device's
    long double answer_ms = 0;     // the answer time to show
    bool answer_too_long = false;  // it exceeds 1920 ms
};

// Update time at position `p`: kept when CheckUpdateTime accepts it (the
// check itself already sets send clock and ratio); then the answer time of
// the stored factor under the device's update time.
TTiming_Choice Choose_Update_Time(TPROFINET_Device& device, int p);
// Answer factor position `p`: kept only when the answer time is at most 1920 ms.
TTiming_Choice Choose_Answer_Time(TPROFINET_Device& device, int p);
// Message 1133 with the device's minimum interval in milliseconds.
TMessage_Text Update_Time_Refusal(const TPROFINET_Device& device);
// A time in milliseconds as the dialogs show it: the value and its unit.
TMessage_Text Time_Ms_Text(long double ms);
// Message 1134 or 1135, whose text ends with its limit, with the unit after
// that value; a text that does not end with a number is left as it is.
std::string Answer_Limit_Text(const TMessage_Catalog& catalog, int number);

// The texts of one row of the device table (columns 1 to 4).
struct TDevice_Row_Texts {
    std::string Vendor;
    std::string MainFamily;
    std::string ProductFamily;
    std::string GSDML_FileName;
};
TDevice_Row_Texts Device_Row_Texts(const TPROFINET_Device& device);

// The converter's own address and station name (ParGen.xml).
struct TConverter_Identity {
    std::string IPAddress;  // dotted, empty when unknown
    std::string NameOfStation;
};

// Whether another device of the network or the converter uses the same
// address (compared by value: ' 10.0.0.1' equals '10.0.0.1') or the same
// station name (compared without regard to case, as names on the wire are).
// Empty station names and invalid addresses clash with nothing.
struct TDevice_Clash {
    bool IP = false;
    bool Station = false;
    bool Any() const { return IP || Station; }
};

// Every problem of a device's settings (Device_Settings_Problems), the device
// named as number `position` + 1.
std::vector<TMessage_Text> Device_Problems(const TPROFINET_Device& device, std::size_t position);

// What the network dialog marks on one device: its clashes and the problems
// of its settings (the device named by its number in the list).
struct TDevice_Marks {
    TDevice_Clash Clash;
    std::vector<TMessage_Text> Problems;
};
// The marks of every device of `devices`, in order.
std::vector<TDevice_Marks> Mark_Devices(const TPROFINET_Device_List& devices, const TConverter_Identity& converter);
// Whether the device's answer time-out is among `problems` (the one the
// network dialog refuses to save).
bool Has_Answer_Time_Problem(const std::vector<TMessage_Text>& problems);

// The process-image positions that the submodules chosen in a device take,
// counted as the compile counts them: data with status bytes, for every
// subslot that takes part in the connection.
using TIO_Bytes = TImage_Bytes;
TIO_Bytes Device_IO_Bytes(const TPROFINET_Device& device);
TIO_Bytes Slot_IO_Bytes(const TPROFINET_Slot& slot);
TIO_Bytes Slots_IO_Bytes(const std::vector<TPROFINET_Slot>& slots);

// The update time of a device in milliseconds, as the dialog shows it.
long double Update_Time_ms(const TPROFINET_Device& device);

struct TNetwork_Summary {
    int Devices = 0;
    TIO_Bytes Bytes;
    long double Shortest_Update_ms = 0;  // 0 without devices
};
TNetwork_Summary Summarize_Network(const TPROFINET_Device_List& devices);
// The summary as a catalog message.
TMessage_Text Summary_Text(const TNetwork_Summary& summary);

}  // namespace cfq::network
