/*
 * Carries out edits to a network's device list: adding a device from a description file, choosing
 * update and answer times, building dialog texts, marking clashing addresses and names, and
 * summing process-image use. Device_Problems passes a device's fields to Device_Settings_Problems,
 * and Mark_Devices adds clash marks to those problems. Slot_IO_Bytes counts each subslot with
 * Takes_Part_In_Connection and Subslot_Image_Bytes; slots, devices and the whole network then add
 * those totals up.
 */
#include "core/network/network_edit.h"

#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace cfq::network {

namespace fs = std::filesystem;

// Counts characters, not bytes: "é" takes two bytes but counts once.
int Utf8_Length(std::string_view text)
{
    // Every byte but the continuation bytes 10xxxxxx starts a character.
    return static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool Station_Name_Fits(std::string_view name) { return Utf8_Length(name) <= kMax_Station_Name_Chars; }

// The device reference is empty because only the presence of a problem matters here.
bool IP_Address_Valid(std::string_view text) { return !IP_Address_Problem(text, {}); }

TAdd_Outcome Add_Device_From_Description(TPROFINET_Device_List& devices, const fs::path& source_file,
                                         const fs::path& gsdml_folder, const std::string& dap_name,
                                         const std::string& category, const std::string& dap_id,
                                         TDescription_Copy copy_choice)
{
    // The limit is checked before any file is touched, so a full list leaves the GSDML folder
    // unchanged.
    if (static_cast<int>(devices.size()) >= kMax_Devices) return TAdd_Outcome::Full;
    const fs::path copy = gsdml_folder / source_file.filename();
    std::error_code ec;
    // If the copy does not exist, equivalent reports an error and returns false, so the source is
    // copied.
    if (!fs::equivalent(source_file, copy, ec)) {
        const std::string bytes = Read_Whole_File(source_file);
        // Replace never counts an existing copy, so it always writes. Ask stops at a differing
        // copy. Any other choice keeps the differing copy and decodes that one.
        const bool other_copy =
            copy_choice != TDescription_Copy::Replace && fs::exists(copy, ec) && Read_Whole_File(copy) != bytes;
        if (other_copy && copy_choice == TDescription_Copy::Ask) return TAdd_Outcome::Copy_Differs;
        if (!other_copy) {
            fs::create_directories(gsdml_folder, ec);
            Write_File_Atomic(copy, bytes);
        }
    }
    auto gsdml = std::make_unique<gsdml::TGSDML>();
    // The description is read from the copy in the GSDML folder, given as a folder ending in a
    // separator plus a file name.
    const std::string folder = Utf8_From_Path(gsdml_folder) + static_cast<char>(fs::path::preferred_separator);
    if (!gsdml->Decode_GSDML(folder, Utf8_From_Path(copy.filename()))) return TAdd_Outcome::Not_Decoded;
    devices.push_back(Build_PROFINET_Device(std::move(gsdml), dap_name, category, dap_id));
    // A new device runs at the update time the panel shows: the first offered
    // time the device supports is chosen through the check, so that the send
    // clock and reduction ratio the converter gets are that time's.
    TPROFINET_Device& added = *devices.back();
    // If no offered time passes the check, UpdateTime keeps the value Build_PROFINET_Device gave
    // it.
    for (int k = 0; k < static_cast<int>(added.UpdateTimeVal.size()); ++k) {
        if (added.CheckUpdateTime(k)) {
            added.UpdateTime = k;
            break;
        }
    }
    return TAdd_Outcome::Added;
}

TTiming_Choice Choose_Update_Time(TPROFINET_Device& device, int p)
{
    TTiming_Choice c;
    // A refused time leaves UpdateTime unchanged. The current answer time is still re-checked, so
    // the caller learns whether the new timing makes it too long.
    c.taken = device.CheckUpdateTime(p);
    if (c.taken) device.UpdateTime = p;
    c.answer_too_long = !device.CheckAnswerTime(device.AnswerTime, c.answer_ms);
    return c;
}

TTiming_Choice Choose_Answer_Time(TPROFINET_Device& device, int p)
{
    TTiming_Choice c;
    c.answer_too_long = !device.CheckAnswerTime(p, c.answer_ms);
    // Taken only when the time fits and the position is within 0..252.
    c.taken = !c.answer_too_long && p >= 0 && p < kAnswer_Time_Count;
    if (c.taken) device.AnswerTime = p;
    return c;
}

TMessage_Text Update_Time_Refusal(const TPROFINET_Device& device)
{
    // MinDevInterval is divided by 32, the same as send clocks are elsewhere in this code.
    return {msg::kNet_Update_Time_Too_Small, {Time_Text(static_cast<long double>(device.MinDevInterval) / 32)}};
}

TMessage_Text Time_Ms_Text(long double ms) { return {msg::kNet_Time_Ms, {Time_Text(ms)}}; }

std::string Answer_Limit_Text(const TMessage_Catalog& catalog, int number)
{
    const std::string& text = catalog.Message(number);
    // A catalog text ending in a digit is a bare number, so it is wrapped in the milliseconds
    // message; any other text, including an empty one, is returned as is.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.back()))) return text;
    return Fill_Message(catalog.Message(msg::kNet_Time_Ms), {text});
}

TDevice_Row_Texts Device_Row_Texts(const TPROFINET_Device& device)
{
    TDevice_Row_Texts t;
    // Without a GSDML, the vendor and family texts stay empty.
    if (const auto* g = device.GSDML()) {
        t.Vendor = g->ProfileBody.DeviceIdentity.VendorName.str();
        t.MainFamily = g->ProfileBody.DeviceFunction.Family.MainFamily.str();
        t.ProductFamily = g->ProfileBody.DeviceFunction.Family.ProductFamily.str();
    }
    t.GSDML_FileName = device.GSDML_FileName();
    return t;
}

namespace {

// The address as one number, or -1 when it is not a valid dotted address.
long long IP_Value(std::string_view text)
{
    const auto bytes = Parse_IPv4_Text(text);
    if (!bytes) return -1;
    long long v = 0;
    for (const auto b : *bytes) v = v * 256 + b;
    return v;
}

std::string Lower_Ascii(std::string_view text)
{
    std::string s(text);
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::vector<TMessage_Text> Device_Problems(const TPROFINET_Device& d, std::size_t position)
{
    return Device_Settings_Problems({d.NameOfStation, d.IPAddress, d.SendClock, d.ReductionRadio, d.AnswerTime},
                                    Device_Ref(position, d.NameOfStation, d.DeviceName));
}

std::vector<TDevice_Marks> Mark_Devices(const TPROFINET_Device_List& devices, const TConverter_Identity& converter)
{
    // What a device is compared by: its address as a value (-1 when invalid)
    // and its station name in lower case.
    struct TKey {
        long long ip;
        std::string name;
    };
    std::vector<TKey> keys;
    keys.reserve(devices.size());
    // Keys are built once, so the pairwise loops below do not parse an address or lower a name
    // again.
    for (const auto& d : devices) keys.push_back({IP_Value(d->IPAddress), Lower_Ascii(d->NameOfStation)});
    const TKey own{IP_Value(converter.IPAddress), Lower_Ascii(converter.NameOfStation)};
    std::vector<TDevice_Marks> marks(devices.size());
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const auto& key = keys[i];
        auto& c = marks[i].Clash;
        // An invalid address (-1) or a blank name never clashes. Otherwise it clashes with the
        // converter or any other device, and the loop stops at the first match.
        if (key.ip >= 0) {
            c.IP = key.ip == own.ip;
            for (std::size_t j = 0; j < keys.size() && !c.IP; ++j) c.IP = j != i && keys[j].ip == key.ip;
        }
        if (!key.name.empty()) {
            c.Station = key.name == own.name;
            for (std::size_t j = 0; j < keys.size() && !c.Station; ++j) c.Station = j != i && keys[j].name == key.name;
        }
        // Position i is reported as device i + 1.
        marks[i].Problems = Device_Problems(*devices[i], i);
    }
    return marks;
}

bool Has_Answer_Time_Problem(const std::vector<TMessage_Text>& problems)
{
    return std::any_of(problems.begin(), problems.end(), [](const TMessage_Text& p) {
        // Both answer-time messages count: the factor out of range and the time-out too long.
        return p.Number == msg::kDevice_Answer_Time_Too_Long || p.Number == msg::kDevice_Answer_Factor_Not_Valid;
    });
}

TIO_Bytes Slot_IO_Bytes(const TPROFINET_Slot& slot)
{
    TIO_Bytes b;
    if (!slot.Selected_Module) return b;
    for (const auto& sub : slot.SubSlotList) {
        // A submodule whose description gives it no ID is stored without one,
        // and the compile leaves such a subslot out: count it as the compile does.
        const auto* chosen = sub.Selected_SubModule;
        // An ID of blanks only counts as no ID.
        const bool stored = chosen && !Trim(chosen->ID).empty();
        if (!Takes_Part_In_Connection(stored, chosen && chosen->ParameterizationDisallowed)) continue;
        // A subslot with 4 input and 2 output bytes adds 6 to In and 4 to Out.
        const auto image = Subslot_Image_Bytes(chosen->DataLenIn, chosen->DataLenOut);
        b.In += image.In;
        b.Out += image.Out;
    }
    return b;
}

TIO_Bytes Slots_IO_Bytes(const std::vector<TPROFINET_Slot>& slots)
{
    TIO_Bytes b;
    for (const auto& slot : slots) {
        const TIO_Bytes s = Slot_IO_Bytes(slot);
        b.In += s.In;
        b.Out += s.Out;
    }
    return b;
}

TIO_Bytes Device_IO_Bytes(const TPROFINET_Device& device) { return Slots_IO_Bytes(device.SlotList); }

long double Update_Time_ms(const TPROFINET_Device& d)
{
    // Uses the chosen update time's clock pair when there is one; otherwise the device's own. 32
    // and 2 give 2 ms.
    if (const auto pair = d.Update_Time_Pair(d.UpdateTime))
        return static_cast<long double>(pair->SendClock) * pair->ReductionRadio / 32;
    return static_cast<long double>(d.SendClock) * d.ReductionRadio / 32;
}

TNetwork_Summary Summarize_Network(const TPROFINET_Device_List& devices)
{
    TNetwork_Summary s;
    s.Devices = static_cast<int>(devices.size());
    for (const auto& d : devices) {
        const auto b = Device_IO_Bytes(*d);
        s.Bytes.In += b.In;
        s.Bytes.Out += b.Out;
        const long double ms = Update_Time_ms(*d);
        // Zero means no device has been seen yet, so the first device always sets it.
        if (s.Shortest_Update_ms == 0 || ms < s.Shortest_Update_ms) s.Shortest_Update_ms = ms;
    }
    return s;
}

TMessage_Text Summary_Text(const TNetwork_Summary& s)
{
    return {msg::kNet_Dlg_Summary,
            {std::to_string(s.Devices), std::to_string(s.Bytes.In), std::to_string(kProcess_Image_In_Bytes),
             std::to_string(s.Bytes.Out), std::to_string(kProcess_Image_Out_Bytes),
             s.Devices ? Time_Text(s.Shortest_Update_ms) : std::string("-")}};
}

}  // namespace cfq::network
