// cfq4410-cli network PROJECT_FOLDER [--json]: reads the project's network as
// the network dialog does (every device rebuilt from the project's copy of its
// description) and prints each device with its slots, subslots and parameter
// values, then what reading had to drop and the devices' warnings.
// With --add GSDML_FILE --dap NAME it first appends that device with its
// defaults, as Add From Catalog does, and saves the network (never over a
// network read with losses). When the project holds a different description
// of that file name, nothing is added unless --replace-description (the
// network is rebuilt with the new copy and what that drops is listed) or
// --keep-description (the device is built from the project's copy) is given.
// Exit status: 0 read, 1 read with losses, 2 not read (or not completely,
// or the device could not be added).
#include "cli/cli_command.h"
#include "cli/cli_json.h"

#include "core/gsdml/gsdml_model.h"
#include "core/messages/error_message.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/network/description_replace.h"
#include "core/network/network_edit.h"
#include "core/network/network_file.h"
#include "core/shell/paths.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

namespace cfq::cli {

namespace {

using namespace cfq::network;

// Printed to the error stream whenever the arguments cannot be parsed, including when
// --replace-description and --keep-description are both given.
const char* const kUsage =
    "Usage: cfq4410-cli network PROJECT_FOLDER [--json]\n"
    "       cfq4410-cli network PROJECT_FOLDER --add GSDML_FILE --dap NAME [--station NAME] [--ip A.B.C.D]\n"
    "                           [--replace-description | --keep-description] [--json]\n"
    "  --dap names the access point by its name text or its ID.\n"
    "  --replace-description / --keep-description: what to do when the project holds a different\n"
    "  description of that file name (without either, nothing is added).\n";

// What --add asks for.
struct TAdd_Request {
    // The description path as typed, in UTF-8; Add_Device turns it into a path with Path_From_Utf8
    // and reads this file itself, not the project's copy.
    std::string file;
    // Matched first against the name text of every access point and only then against their IDs.
    std::string dap;
    // When present, its length and Station_Name_Problem are checked before the description is
    // read, and it is written into the new device only after that device has been appended.
    std::optional<std::string> station;
    // Checked with IP_Address_Valid before anything else is done, then stored on the appended
    // device.
    std::optional<std::string> ip;
    // Stays Ask unless one of the two description flags is given; Run_Network rejects giving both.
    TDescription_Copy copy = TDescription_Copy::Ask;
};

// Finds the access point named `dap` (its name text, else its ID) in the
// description `file`; fills its name text, category text and ID.
bool Find_Access_Point(const std::filesystem::path& file, const std::string& dap, std::string& name,
                       std::string& category, std::string& id, std::string& error)
{
    // Decodes the description given on the command line, so the access point is looked up in that
    // file even when the project holds another copy of the same name.
    gsdml::TGSDML g;
    std::string folder;
    // Decode_GSDML takes the folder and the file name apart; the folder carries a trailing
    // separator, and it stays empty when the path is a bare file name.
    if (file.has_parent_path())
        folder = Utf8_From_Path(file.parent_path()) + static_cast<char>(std::filesystem::path::preferred_separator);
    // Decoding can fail in two ways: by returning false, with the reason from Decode_Failure, or
    // by throwing. Both end as an error text and false.
    try {
        if (!g.Decode_GSDML(folder, Utf8_From_Path(file.filename()))) {
            error = "The description " + Utf8_From_Path(file) + " cannot be used: " + g.Decode_Failure();
            return false;
        }
    } catch (const std::exception& e) {
        error = Error_Message(TMessage_Catalog{}, e);
        return false;
    }
    const auto& list = g.ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList;
    const gsdml::TDeviceAccessPointItem* found = nullptr;
    // The !found guard keeps the first access point whose name text matches. The two passes give a
    // name text precedence over an ID, so a dap that equals one point's name and another point's
    // ID selects the point with that name.
    for (const auto& ap : list)
        if (!found && g.GetString_ExternalTextList(ap.ModuleInfo.Name) == dap) found = &ap;
    // IDs are only consulted when no name text matched.
    for (const auto& ap : list)
        if (!found && ap.ID.str() == dap) found = &ap;
    // With no match, the error lists every access point as "name (ID id)" so the user can choose a
    // valid --dap.
    if (!found) {
        error = "The description " + Utf8_From_Path(file) + " has no access point named " + dap + "; it offers:";
        for (const auto& ap : list)
            error += "\n  " + g.GetString_ExternalTextList(ap.ModuleInfo.Name) + " (ID " + ap.ID.str() + ")";
        return false;
    }
    // The output strings are filled only on success; on failure only error is set.
    name = g.GetString_ExternalTextList(found->ModuleInfo.Name);
    category = g.GetString_ExternalTextList(found->ModuleInfo.CategoryRef);
    id = found->ID.str();
    return true;
}

// Appends the device of `request` to `devices` as Add From Catalog does and
// saves the network. Returns an exit status, 0 when the network was saved.
int Add_Device(const TAdd_Request& request, const std::filesystem::path& folder, TPROFINET_Device_List& devices,
               Cli_Io& io)
{
    // Station name and IP address are checked before any file is read or the list is touched, so
    // these failures leave devices unchanged and return 2.
    if (request.station && !Station_Name_Fits(*request.station)) {
        io.err << "The station name has more than " << kMax_Station_Name_Chars << " characters\n";
        return 2;
    }
    if (request.station) {
        // Describes the device about to be added, using devices.size() as its index, so
        // Station_Name_Problem can judge the name for that position.
        const TDevice_Ref who = Device_Ref(devices.size(), *request.station, {});
        if (const auto problem = Station_Name_Problem(*request.station, who)) {
            io.err << English_Text(*problem) << "\n";
            return 2;
        }
    }
    if (request.ip && !IP_Address_Valid(*request.ip)) {
        io.err << "Not an IP address: " << *request.ip << "\n";
        return 2;
    }
    std::string name, category, id, error;
    const auto source = Path_From_Utf8(request.file);
    // The name text, category text and ID found here are what Add_Device_From_Description builds
    // the new device from.
    if (!Find_Access_Point(source, request.dap, name, category, id, error)) {
        io.err << error << "\n";
        return 2;
    }
    const TMessage_Catalog english;
    const auto gsdml_folder = folder / kGSDML_Folder_Name;
    try {
        // With Replace, every existing device built from the old copy is rebuilt from the new file
        // before the add. The losses are printed but do not stop the add. Nothing is saved until
        // the add succeeds, so a later failure leaves the file with its old devices.
        if (request.copy == TDescription_Copy::Replace) {
            // The devices built from the old copy are rebuilt with the new one.
            auto replacement = Preview_Description_Replacement(devices, gsdml_folder, source, english);
            if (!replacement.Losses.empty())
                io.err << "Dropped with the new description " << Utf8_From_Path(source.filename()) << ":\n"
                       << Loss_Lines(replacement.Losses);
            devices = std::move(replacement.Devices);
        }
        // Every outcome other than Added returns 2 before the save, so the network file is written
        // only when a device was appended.
        switch (Add_Device_From_Description(devices, source, gsdml_folder, name, category, id, request.copy)) {
        case TAdd_Outcome::Added: break;
        case TAdd_Outcome::Copy_Differs:
            io.err << Message_Text(english, {msg::kNet_Description_Not_Copied, {Utf8_From_Path(source.filename())}})
                   << "\n";
            return 2;
        case TAdd_Outcome::Full:
            // The count printed is the number of devices already in the list, which the new one
            // would exceed.
            io.err << "The network already holds " << devices.size() << " devices, the most the converter drives\n";
            return 2;
        case TAdd_Outcome::Not_Decoded:
            io.err << "The project's copy of " << request.file << " cannot be used\n";
            return 2;
        }
        // devices.back() is the device just appended with its defaults; only the fields given on
        // the command line are overwritten.
        if (request.station) devices.back()->NameOfStation = *request.station;
        if (request.ip) devices.back()->IPAddress = *request.ip;
        // Writes the whole list, replacements included. A throw here is caught below and gives
        // status 2.
        Save_PROFINET_Network_Project(folder / kNetwork_File_Name, devices);
    } catch (const std::exception& e) {
        io.err << Error_Message(english, e) << "\n";
        return 2;
    }
    return 0;
}

// Only the milliseconds that CheckAnswerTime writes into ms are used; its return value is ignored,
// and ms starts at 0.
long double Answer_Time_ms(const TPROFINET_Device& d)
{
    long double ms = 0;
    d.CheckAnswerTime(d.AnswerTime, ms);
    return ms;
}

// ---- text -----------------------------------------------------------------------

std::string Yes_No(bool b) { return b ? "yes" : "no"; }

// Writes one line per parameter, indented under its group. It shows the record index, the byte
// offset and, for bit types, the bit offset.
void Print_Parameter(const TParametersGroup& group, const TParam& p, std::ostream& out)
{
    out << "        " << p.Name << " = ";
    // An empty Value is shown as the default value, marked as such, instead of as an empty value.
    if (p.Value.empty())
        out << "(default " << p.DefaultValue << ")";
    else
        out << p.Value;
    out << "  [" << p.DataType << ", record " << group.Ind << ", byte " << p.ByteOffset;
    // A bit offset is printed only for the Bit and BitArea data types.
    if (p.DataType == "Bit" || p.DataType == "BitArea") out << " bit " << p.BitOffset;
    out << "]";
    if (!p.Mnemonic.empty()) out << "  mnemonic \"" << p.Mnemonic << "\"";
    if (!p.DiscreteList.empty()) {
        out << "  choices:";
        for (const auto& c : p.DiscreteList) out << " " << c.Value << "=\"" << c.Text << "\"";
    }
    out << "\n";
}

// position is the device's position as held in the read result, not an index into the device list.
void Print_Device(int position, const TPROFINET_Device& d, std::ostream& out)
{
    out << "Device " << position << ": " << d.DeviceName;
    if (!d.DeviceCategoryRef.empty()) out << " (" << d.DeviceCategoryRef << ")";
    out << "\n  description:  " << d.GSDML_FileName() << ", access point " << d.DAP_ID << "\n"
        << "  station name: \"" << d.NameOfStation << "\"\n"
        << "  IP address:   \"" << d.IPAddress << "\"\n"
        << "  new session when the station problem indicator is active: " << Yes_No(d.NewSessionSPI) << "\n"
        << "  update time:  " << Time_Text(Update_Time_ms(d)) << " ms (send clock " << d.SendClock
        << ", reduction ratio " << d.ReductionRadio << ")\n"
        << "  answer time:  " << Time_Text(Answer_Time_ms(d)) << " ms (factor " << d.AnswerTime + 3 << ")\n";
    // An empty slot list is still reported, so each device prints at least one slot line.
    if (d.SlotList.empty()) out << "  no slots\n";
    for (const auto& slot : d.SlotList) {
        out << "  slot " << slot.SlotNum << ": ";
        // A slot without a selected module prints no subslots.
        if (!slot.Selected_Module) {
            out << "no module\n";
            continue;
        }
        out << slot.Selected_Module->Name << " [" << slot.Selected_Module->ID << "]\n";
        for (const auto& s : slot.SubSlotList) {
            out << "    subslot " << s.SubslotNum;
            if (!s.SubSlotName.empty()) out << " " << s.SubSlotName;
            out << ": ";
            // A subslot without a selected submodule prints neither data lengths nor parameter
            // groups.
            if (!s.Selected_SubModule) {
                out << "no submodule\n";
                continue;
            }
            const auto& sub = *s.Selected_SubModule;
            out << sub.Name << " [" << sub.ID << "]  in " << sub.DataLenIn << " bytes, out " << sub.DataLenOut
                << " bytes; map only data: " << Yes_No(s.Status) << ", different word: " << Yes_No(s.Word_Pos);
            if (!s.Mnemonic.empty()) out << "; mnemonic \"" << s.Mnemonic << "\"";
            out << "\n";
            for (const auto& group : s.ParametersList) {
                out << "      " << group.GroupName << " (record " << group.Ind << ")\n";
                for (const auto& p : group.Parameters_List) Print_Parameter(group, p, out);
            }
        }
    }
}

// ---- JSON -----------------------------------------------------------------------

Json_Value Device_Json(const TPROFINET_Device& d)
{
    Json_Value slot_list = Json_Value::Array();
    for (const auto& slot : d.SlotList) {
        Json_Value subslots = Json_Value::Array();
        for (const auto& s : slot.SubSlotList) {
            // May be null. The submodule fields then become an empty string or 0, so every subslot
            // object has the same keys.
            const auto* sub = s.Selected_SubModule;
            Json_Value params = Json_Value::Array();
            for (const auto& group : s.ParametersList)
                for (const auto& p : group.Parameters_List) {
                    Json_Value choices = Json_Value::Array();
                    for (const auto& c : p.DiscreteList)
                        choices.Append(Json_Value::Object({{"value", c.Value}, {"text", c.Text}}));
                    // Parameters of all groups are flattened into one array, and each entry
                    // carries the record index of its group.
                    params.Append(Json_Value::Object({{"index", group.Ind},
                                                      {"name", p.Name},
                                                      {"type", p.DataType},
                                                      {"value", p.Value},
                                                      {"default", p.DefaultValue},
                                                      {"choices", std::move(choices)}}));
                }
            subslots.Append(Json_Value::Object({{"subslot", s.SubslotNum},
                                                {"submodule_id", sub ? sub->ID : std::string()},
                                                {"submodule_name", sub ? sub->Name : std::string()},
                                                {"input_len", sub ? sub->DataLenIn : 0},
                                                {"output_len", sub ? sub->DataLenOut : 0},
                                                {"status", s.Status},
                                                {"word_pos", s.Word_Pos},
                                                {"mnemonic", s.Mnemonic},
                                                {"parameters", std::move(params)}}));
        }
        slot_list.Append(
            Json_Value::Object({{"slot", slot.SlotNum},
                                {"module_id", slot.Selected_Module ? slot.Selected_Module->ID : std::string()},
                                {"module_name", slot.Selected_Module ? slot.Selected_Module->Name : std::string()},
                                {"subslots", std::move(subslots)}}));
    }
    // The two times are long double and are cast to double for the JSON value.
    return Json_Value::Object({{"gsdml_file", d.GSDML_FileName()},
                               {"dap_id", d.DAP_ID},
                               {"dap_name", d.DeviceName},
                               {"category", d.DeviceCategoryRef},
                               {"station", d.NameOfStation},
                               {"ip", d.IPAddress},
                               {"new_session", d.NewSessionSPI},
                               {"update_time_ms", static_cast<double>(Update_Time_ms(d))},
                               {"answer_time_ms", static_cast<double>(Answer_Time_ms(d))},
                               {"send_clock", d.SendClock},
                               {"reduction_ratio", d.ReductionRadio},
                               {"slots", std::move(slot_list)}});
}

Json_Value Texts_Json(const std::vector<std::string>& texts)
{
    Json_Value a = Json_Value::Array();
    for (const auto& t : texts) a.Append(t);
    return a;
}

// Parses the arguments and reads the network; with --add it appends the device and saves first. It
// then prints the devices either as text or as one JSON object.
int Run_Network(const std::vector<std::string>& args, Cli_Io& io)
{
    bool json = false;
    std::string folder_arg;
    std::optional<TAdd_Request> add;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value but comes last does not match its branch and falls through
        // to the usage error.
        const bool has_value = i + 1 < args.size();
        if (a == "--json") {
            json = true;
        } else if (a == "--add" && has_value) {
            // Any add-related option creates the request, so --dap or --station without --add
            // still reaches the check that requires both a file and a dap.
            if (!add) add.emplace();
            add->file = args[++i];
        } else if (a == "--dap" && has_value) {
            if (!add) add.emplace();
            add->dap = args[++i];
        } else if (a == "--station" && has_value) {
            if (!add) add.emplace();
            add->station = args[++i];
        } else if (a == "--ip" && has_value) {
            if (!add) add.emplace();
            add->ip = args[++i];
        } else if (a == "--replace-description" || a == "--keep-description") {
            if (!add) add.emplace();
            const auto copy =
                a == "--replace-description" ? TDescription_Copy::Replace : TDescription_Copy::Keep_Project_Copy;
            // Giving the same flag twice is accepted, while giving both flags is a usage error.
            if (add->copy != TDescription_Copy::Ask && add->copy != copy) {
                io.err << kUsage;
                return 2;
            }
            add->copy = copy;
        } else if (folder_arg.empty() && !a.starts_with("--")) {
            folder_arg = a;
        } else {
            io.err << kUsage;
            return 2;
        }
    }
    // --add and --dap must both be given with non-empty values before the folder is even checked.
    if (add && (add->file.empty() || add->dap.empty())) {
        io.err << kUsage;
        return 2;
    }
    // Folder_Argument reports a missing or invalid folder itself; any failure here gives status 2.
    const auto found = Folder_Argument(folder_arg, kUsage, "Not a project folder: ", io);
    if (!found) return 2;
    const auto& folder = *found;
    // Read and written under the project's lock, so that no other writer's
    // change is lost between the two.
    std::optional<TProject_Lock> lock;
    // The lock is taken only when adding. A plain listing reads without it.
    if (add) {
        lock = Lock_For_Writing(folder, io);
        if (!lock) return 2;
    }

    const TMessage_Catalog catalog;
    // Devices are rebuilt from the project's own copies of their descriptions in the GSDML folder.
    auto result = Load_PROFINET_Network_Project(folder / kNetwork_File_Name, folder / kGSDML_Folder_Name, catalog);
    std::vector<std::string> losses;
    for (const auto& loss : result.Losses) losses.push_back(loss.Text);
    const auto& warnings = result.Warnings;
    if (add) {
        // Saving rewrites the whole file from what was read: never over a
        // network that was not read whole.
        if (!result.Complete || !losses.empty()) {
            io.err << "The network file was not read without losses; nothing is added:\n";
            if (!result.Complete) io.err << "  " << result.Error << "\n";
            for (const auto& l : losses) io.err << "  " << l << "\n";
            // Status 1 when the read was complete but dropped something, and status 2 when it was
            // incomplete.
            return result.Complete ? 1 : 2;
        }
        // Add_Device works on this list. If it fails, its status is returned before anything is
        // printed to the output stream.
        auto network = Take_Devices(result);
        if (const int status = Add_Device(*add, folder, network, io); status != 0) return status;
        // The file now holds exactly these devices, in this order.
        for (std::size_t i = 0; i < network.size(); ++i)
            result.Devices.push_back({static_cast<int>(i) + 1, std::move(network[i])});
    }
    const auto& devices = result.Devices;

    if (json) {
        Json_Value list = Json_Value::Array();
        for (const auto& d : devices) list.Append(Device_Json(*d.Device));
        Json_Value o = Json_Value::Object(
            {{"devices", std::move(list)}, {"losses", Texts_Json(losses)}, {"warnings", Texts_Json(warnings)}});
        // The error key is present only for an incomplete read, so a JSON consumer can test for
        // it.
        if (!result.Complete) o.Set("error", result.Error);
        io.out << Json_Text(o);
    } else {
        io.out << "Network of " << folder_arg << ": " << devices.size()
               << (devices.size() == 1 ? " device" : " devices") << "\n";
        for (const auto& d : devices) Print_Device(d.Position, *d.Device, io.out);
        if (!losses.empty()) {
            io.out << "Dropped while reading:\n";
            for (const auto& t : losses) io.out << "  " << t << "\n";
        }
        if (!warnings.empty()) {
            io.out << "Warnings:\n";
            for (const auto& t : warnings) io.out << "  " << t << "\n";
        }
    }
    // An incomplete read still prints what was read, then the error to the error stream with
    // status 2.
    if (!result.Complete) {
        io.err << result.Error << "\n";
        return 2;
    }
    // Dropped parts on a complete read give status 1. Warnings alone do not change the status.
    return losses.empty() ? 0 : 1;
}

// Supplies the command name, its synopsis, a one-line help text and Run_Network as the handler.
const Cli_Command_Registration kRegistration{Cli_Command{
    "network",
    "network PROJECT_FOLDER [--add GSDML_FILE --dap NAME [--station NAME] [--ip A.B.C.D] "
    "[--replace-description|--keep-description]] [--json]",
    "read a project's PROFINET network as the network dialog does and list its devices, slots and parameters; "
    "--add appends a device as Add From Catalog does",
    Run_Network}};

}  // namespace

}  // namespace cfq::cli
