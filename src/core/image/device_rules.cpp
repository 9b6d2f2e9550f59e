/*
 * Builds one device's part of the device section from its stored network element: the rule with
 * its position entries, one expected-submodule record per slot, and the input/output IOCR pair.
 * All three walk the slots in stored order and filter with Has_Module and Is_Usable_Subslot. TWire
 * writes the record data big-endian. U16_Field throws Compile_Error for any count, length or
 * offset that would not fit 16 bits. The offsets in TNetwork_Totals keep growing from one device
 * to the next, so the order of the Read_Device_Rule calls fixes each device's place in the process
 * image.
 */
#include "core/image/device_compile.h"

#include "core/image/compile_error.h"
#include "core/messages/message_numbers.h"
#include "core/network/device_settings.h"
#include "core/network/network_model.h"
#include "core/shell/text_encoding.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace cfq {

namespace {

using network::TStored_Device;
using network::TStored_Slot;
using network::TStored_Subslot;

// 65535, the largest value U16_Field lets through; 65536 refuses the compile.
constexpr std::uint64_t kU16_Limit = std::numeric_limits<std::uint16_t>::max();

// A 16-bit field of the section that would not hold `value` refuses the compile.
std::uint16_t U16_Field(std::uint64_t value, const char* field, const TDevice_Context& context)
{
    if (value > kU16_Limit)
        throw Compile_Error(msg::kDevice_Field_Too_Long, {context.Device_Number(), context.Station, field,
                                                          std::to_string(value), std::to_string(kU16_Limit)});
    // The value is returned so callers can check and use it in one expression.
    return static_cast<std::uint16_t>(value);
}

// Data lengths of a subslot: absent or not a number is 0.
struct TLengths {
    std::int64_t In = 0;
    std::int64_t Out = 0;
};
TLengths Lengths(const TStored_Subslot& subslot)
{
    // Negative stored lengths are clamped, so "-5" reads as no data in that direction.
    return {std::max(0, Stored_Int_Def(subslot, "Submodule_LenIN", 0)),
            std::max(0, Stored_Int_Def(subslot, "Submodule_LenOUT", 0))};
}

// The answer time-out's factor position; files written before it was stored
// give position 0 (factor 3).
std::int32_t Answer_Time_Position(const TStored_Device& device, const TDevice_Context& context)
{
    // A present but non-numeric AnswerTime refuses the compile; it does not fall back to 0.
    return device.Find("AnswerTime") ? Required_Int(device, "AnswerTime", context) : 0;
}

// ---- big-endian data of the connection records ----

struct TWire {
    std::vector<std::uint8_t> Bytes;
    // Only the low 16 bits of v are written, high byte first: 0x1234 gives 0x12, 0x34.
    void U16(std::uint32_t v)
    {
        Bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        Bytes.push_back(static_cast<std::uint8_t>(v));
    }
    void U32(std::uint32_t v)
    {
        // High half first: 0x00010002 gives 00 01 00 02.
        U16(v >> 16);
        U16(v & 0xFFFF);
    }
};

void Add_Api(std::vector<std::uint32_t>& apis, std::uint32_t api)
{
    // Each API is kept once, in first-seen order; that order becomes the order of the API sections
    // written later.
    if (std::find(apis.begin(), apis.end(), api) == apis.end()) apis.push_back(api);
}

void Add_Virtual_Apis(std::vector<std::uint32_t>& apis, const gsdml::TVirtualSubmoduleList* list)
{
    // A null list adds nothing.
    if (!list) return;
    for (const auto& item : list->VirtualSubmoduleItelList) Add_Api(apis, item.API);
}

}  // namespace

bool Is_Usable_Subslot(const TStored_Subslot& subslot)
{
    // A Submodule_ID that is blank after trimming counts as no submodule. The decision itself
    // belongs to network::Takes_Part_In_Connection.
    return network::Takes_Part_In_Connection(!Trim(subslot.Text("Submodule_ID")).empty(),
                                             subslot.Text("ParameterizationDisallowed") == "true");
}

bool Has_Module(const TStored_Slot& slot) { return !Trim(slot.Text("Module_ID")).empty(); }

void Read_Device_Rule(TPROFINET_Master_Rule& rule, TNetwork_Totals& totals, const TStored_Device& device,
                      const TDevice_Context& context)
{
    // Reset first, so that a place compiled twice starts from an empty rule and empty position
    // lists.
    rule = TPROFINET_Master_Rule{};
    const auto reduction = Required_Int(device, "ReductionRadio", context);
    const auto send_clock = Required_Int(device, "SendClock", context);
    // A device the converter could not find, reach or watch is refused with
    // the same words as the network dialog and the project check use.
    const network::TDevice_Ref who{static_cast<int>(context.Position) + 1, context.Station};
    const auto problems =
        network::Device_Settings_Problems({device.Text("NameOfStation"), device.Text("IPAddress"), send_clock,
                                           reduction, Answer_Time_Position(device, context)},
                                          who);
    // Only the first problem found is reported.
    if (!problems.empty()) throw Compile_Error(problems.front().Number, problems.front().Args);
    // Dereferenced without a check; it is reached only when the settings check above found no
    // problem.
    rule.IP_Address = *Parse_IPv4_Text(device.Text("IPAddress"));
    // Only the exact text "1" sets bit 0.
    if (device.Text("NewSessionSPI") == "1") rule.Options |= 1u;

    std::uint64_t len_in = 0;
    std::uint64_t len_out = 0;
    // Each usable subslot in a slot with a module gets one input and one output entry, even when
    // its byte count for that direction is 0. Each entry's offset is the running offset before
    // this subslot is added. Example: device 1 has subslots of 4 and 2 input bytes, giving offsets
    // 0 and 4; Input_Offset then stands at 6, so the next device's first entry gets 6.
    for (const auto& slot : device.Slots) {
        if (!Has_Module(slot)) continue;
        for (const auto& subslot : slot.Subslots) {
            if (!Is_Usable_Subslot(subslot)) continue;
            const auto [l, m] = Lengths(subslot);
            const auto [in, out] = network::Subslot_Image_Bytes(l, m);
            const std::int32_t flags =
                (subslot.Text("Status") == "Y" ? 1 : 0) | (subslot.Text("Word_Pos") == "Y" ? 2 : 0);
            rule.Pos_In_Arr.push_back(
                {0, static_cast<std::int32_t>(in), static_cast<std::int32_t>(totals.Input_Offset), flags});
            rule.Pos_Out_Arr.push_back(
                {0, static_cast<std::int32_t>(out), static_cast<std::int32_t>(totals.Output_Offset), flags});
            len_in += static_cast<std::uint64_t>(in);
            len_out += static_cast<std::uint64_t>(out);
            // These calls only check; a running length above 65535 refuses the compile as soon as
            // it is reached, and the returned value is dropped.
            U16_Field(len_in, "PROFINET_Len_In", context);
            U16_Field(len_out, "PROFINET_Len_Out", context);
            // The offsets place the next entries. Read_Network checks the sums against the image
            // limits and stores them in the settings block.
            totals.Input_Offset += static_cast<std::uint32_t>(in);
            totals.Output_Offset += static_cast<std::uint32_t>(out);
            totals.Input_Sum += static_cast<std::uint32_t>(in);
            totals.Output_Sum += static_cast<std::uint32_t>(out);
        }
    }
    // These casts lose no bits, because U16_Field has checked every running sum.
    rule.PROFINET_Len_In = static_cast<std::uint16_t>(len_in);
    rule.PROFINET_Len_Out = static_cast<std::uint16_t>(len_out);

    // The station name, one byte per character; a longer name would make the
    // converter look for another device.
    const std::string name = Trim(device.Text("NameOfStation"));
    // Counted in characters, not UTF-8 bytes. Each character is stored as its low byte only, so a
    // character above 0xFF loses its high bits.
    const std::vector<char32_t> characters = Code_Points(name);
    const std::size_t n = characters.size();
    // A shorter name leaves the rest of the field zero from the reset above. A name of exactly 32
    // characters fills the field with no terminator.
    for (std::size_t i = 0; i < n && i < kDevice_Name_Size; ++i)
        rule.PROFINET_Device_Name[i] = static_cast<std::uint8_t>(characters[i] & 0xFF);
    if (n > kDevice_Name_Size)
        throw Compile_Error(msg::kDevice_Field_Too_Long, {context.Device_Number(), context.Station, "NameOfStation",
                                                          std::to_string(n), std::to_string(kDevice_Name_Size)});

    // The reduction goes in the high 16 bits and the send clock in the low 16 bits. Example:
    // reduction 4 and send clock 32 give 4*65536+32 = 262176.
    rule.Time_Poll = static_cast<std::uint32_t>(reduction) * 65536u + static_cast<std::uint32_t>(send_clock);
}

void Build_Expected_Submodules(TDevice_ESMB& list, const gsdml::TGSDML& gsdml, const TStored_Device& device,
                               const TDevice_Context& context)
{
    // Any records from an earlier compile of this place are discarded.
    list.Records.clear();
    const auto& process = gsdml.ProfileBody.ApplicationProcess;
    std::optional<std::vector<std::uint32_t>> previous_apis;
    // The first slot that has a module is taken as the access point, because only slots with a
    // module clear this flag.
    bool first = true;
    for (const auto& slot : device.Slots) {
        if (!Has_Module(slot)) continue;
        const bool access_point = first;
        first = false;
        std::vector<const TStored_Subslot*> usable;
        for (const auto& subslot : slot.Subslots)
            if (Is_Usable_Subslot(subslot)) usable.push_back(&subslot);

        std::uint32_t slot_number = 0;
        std::uint32_t ident = 0;
        std::vector<std::uint32_t> apis;
        if (access_point) {
            // The access point is looked up in the description by the stored DAP_ID, DeviceName
            // and DeviceCategoryRef.
            const auto* dap = network::Find_DAP(gsdml, device.Text("DAP_ID"), device.Text("DeviceName"),
                                                device.Text("DeviceCategoryRef"));
            if (!dap) {
                // Without an access point this slot gets no record and previous_apis stays unset,
                // so a later slot whose module is unknown is skipped too.
                context.Warn(msg::kDevice_No_Access_Point, {device.Text("GSDML_FileName")});
                continue;
            }
            // The slot number comes from the description's FixedInSlots text; text that is not a
            // number gives 0.
            slot_number = static_cast<std::uint32_t>(Parse_Int_Text(Trim_View(dap->FixedInSlots.str())).value_or(0));
            ident = dap->ModuleIdentNumber;
            Add_Virtual_Apis(apis, dap->VirtualSubmoduleList.get());
            // A system-defined submodule list adds API 0.
            if (dap->SystemDefinedSubmoduleList) Add_Api(apis, 0);
        } else {
            // Other slots take their slot number and ident from the stored file and their APIs
            // from the description's module.
            slot_number = static_cast<std::uint32_t>(Stored_Int_Def(slot, "SlotNumber", 0));
            ident = Stored_U32(slot, "ModuleIdentNumber");
            const auto* module =
                process.ModuleList ? process.ModuleList->Get_ModuleItem(slot.Text("Module_ID")) : nullptr;
            if (module) {
                Add_Virtual_Apis(apis, module->VirtualSubmoduleList.get());
                // Submodule APIs are looked up only when the slot has a usable subslot, but every
                // subslot with a non-blank ID is then considered.
                if (process.SubmoduleList && !usable.empty())
                    for (const auto& subslot : slot.Subslots) {
                        const std::string id = subslot.Text("Submodule_ID");
                        if (Trim(id).empty()) continue;
                        if (const auto* entry = process.SubmoduleList->Get_SubmoduleItem(id))
                            if (const auto* submodule = gsdml::As_Submodule(*entry)) Add_Api(apis, submodule->API);
                    }
                // A module with no API found gets API 0.
                if (apis.empty()) apis.push_back(0);
            } else if (previous_apis) {
                // A module that is not in the description reuses the API list of the previous slot
                // that got one.
                apis = *previous_apis;
            } else {
                // No module and no earlier list: the slot gets no record.
                continue;
            }
        }
        // Saved before the subslots' own APIs are added below.
        previous_apis = apis;
        // Each subslot is expected in its own API only; an API that none of
        // the slot's subslots lies in is left out (unless none has any).
        for (const auto* subslot : usable) Add_Api(apis, Stored_U32(*subslot, "API"));
        const auto in_api = [&usable](std::uint32_t api) {
            std::vector<const TStored_Subslot*> own;
            for (const auto* subslot : usable)
                if (Stored_U32(*subslot, "API") == api) own.push_back(subslot);
            return own;
        };
        // Example: APIs {0, 0x4000} with every usable subslot in API 0 leave only 0. A slot with
        // no usable subslot keeps every API, each written with zero subslots.
        if (!usable.empty()) std::erase_if(apis, [&in_api](std::uint32_t api) { return in_api(api).empty(); });

        // Each API section holds API (u32), slot (u16), ident (u32), properties (u16), subslot
        // count (u16). Each subslot then adds its number (u16), ident (u32) and properties (u16),
        // followed by 6-byte data descriptions.
        TWire w;
        for (const std::uint32_t api : apis) {
            const auto subslots = in_api(api);
            w.U32(api);
            w.U16(slot_number);
            w.U32(ident);
            w.U16(0);  // module properties
            w.U16(static_cast<std::uint32_t>(subslots.size()));
            for (const auto* subslot : subslots) {
                const auto [l, m] = Lengths(*subslot);
                w.U16(static_cast<std::uint32_t>(Stored_Int_Def(*subslot, "SubslotNumber", 0)));
                w.U32(Stored_U32(*subslot, "Submodule_IdentNumber"));
                // 1 for input only, 2 for output only, 3 for both, 0 for no data.
                w.U16((l > 0 ? 1u : 0u) | (m > 0 ? 2u : 0u));
                // A subslot with no data still gets an input description of length 0; an
                // output-only subslot gets only the output one. Example: one API with one subslot
                // holding input and output data is 14+8+6+6 = 34 bytes.
                if (l > 0 || m == 0) {
                    w.U16(0x0001);  // input data description
                    w.U16(U16_Field(static_cast<std::uint64_t>(l), "SubmoduleDataLength", context));
                    w.Bytes.push_back(1);  // LengthIOCS
                    w.Bytes.push_back(1);  // LengthIOPS
                }
                if (m > 0) {
                    w.U16(0x0002);  // output data description
                    w.U16(U16_Field(static_cast<std::uint64_t>(m), "SubmoduleDataLength", context));
                    w.Bytes.push_back(1);
                    w.Bytes.push_back(1);
                }
            }
        }
        TESMB_API_Description record;
        // Len counts the data only, not the 4-byte record header.
        record.Len = U16_Field(w.Bytes.size(), "ExpectedSubmoduleBlockReq", context);
        record.NumerofApi = U16_Field(apis.size(), "NumberOfAPIs", context);
        record.Data = std::move(w.Bytes);
        list.Records.push_back(std::move(record));
    }
}

void Build_IOCR_Blocks(TDevice_IOCR& list, const TStored_Device& device, const TDevice_Context& context)
{
    list.Records.clear();
    // A device stored without slots gets no IOCR records.
    if (!device.Has_Slots) return;
    std::vector<std::uint32_t> apis;
    // Unlike the frame walk below, this collects APIs from slots whether or not they have a
    // module.
    for (const auto& slot : device.Slots)
        for (const auto& subslot : slot.Subslots)
            if (Is_Usable_Subslot(subslot)) Add_Api(apis, Stored_U32(subslot, "API"));
    if (apis.empty()) return;

    TIOCR_API_Description input;
    input.IOCR = 1;
    // The input IOCR uses frame ID 0x8000 and the output uses 0xFFFF.
    input.FrameID = 0x8000;
    input.SendClockFactor = static_cast<std::uint16_t>(Required_Int(device, "SendClock", context));
    input.ReductionRate = static_cast<std::uint16_t>(Required_Int(device, "ReductionRadio", context));
    // The answer time-out the user chose: the device is given up after that
    // many missed cycles, and holds its last data as long.
    const auto factor =
        static_cast<std::uint16_t>(Answer_Time_Position(device, context) + network::kAnswer_Factor_Offset);
    input.WatchDogRatio = factor;
    input.DataHoldFactor = factor;
    input.IOCRTagHeader = 0xC000;
    input.Num_Api = U16_Field(apis.size(), "NumberOfAPIs", context);
    // The output copy shares every header field of the input except its type and frame ID.
    TIOCR_API_Description output = input;
    output.IOCR = 2;
    output.FrameID = 0xFFFF;

    struct TEntry {
        std::uint32_t Api, Slot, Subslot, Offset;
    };
    // Frame offsets run over the subslots in the order of the device's
    // position rules, whatever their API, so that a rule's running position
    // is its submodule's place in the frame; the lists then name them per API.
    std::vector<TEntry> in_data, in_iocs, out_data, out_iocs;
    // Worked cases with b=10 and c=20. Input only (l=4, m=0): input data at 10 and output-frame
    // IOCS at 20. Output only (l=0, m=2): input-frame IOCS at 10 and output data at 20. Both: IOCS
    // at 10 and data at 11, and likewise at 20/21. No data: input data at 10 and IOCS at 20.
    std::uint64_t b = 0;  // input frame offset
    std::uint64_t c = 0;  // output frame offset
    for (const auto& slot : device.Slots) {
        if (!Has_Module(slot)) continue;
        const auto slot_number = static_cast<std::uint32_t>(Stored_Int_Def(slot, "SlotNumber", 0));
        for (const auto& subslot : slot.Subslots) {
            if (!Is_Usable_Subslot(subslot)) continue;
            const std::uint32_t api = Stored_U32(subslot, "API");
            const auto subslot_number = static_cast<std::uint32_t>(Stored_Int_Def(subslot, "SubslotNumber", 0));
            const auto [l, m] = Lengths(subslot);
            const auto at = [&](std::uint64_t offset) {
                // Every frame offset must fit 16 bits, or the compile is refused.
                return TEntry{api, slot_number, subslot_number, U16_Field(offset, "FrameOffset", context)};
            };
            // Input frame: the data with its provider status, a consumer
            // status for output data; a submodule without data has its
            // provider status alone.
            if (m > 0) in_iocs.push_back(at(b));
            if (l > 0 || m == 0) in_data.push_back(at(m > 0 ? b + 1 : b));
            // Output frame: the same, mirrored; a submodule without data has
            // its consumer status alone.
            if (l > 0 || m == 0) out_iocs.push_back(at(c));
            if (m > 0) out_data.push_back(at(l > 0 ? c + 1 : c));
            // The offsets advance by the counts Subslot_Image_Bytes gives, which are also the
            // counts Read_Device_Rule used.
            const auto image = network::Subslot_Image_Bytes(l, m);
            b += static_cast<std::uint64_t>(image.In);
            c += static_cast<std::uint64_t>(image.Out);
        }
    }
    TWire in_wire, out_wire;
    // For each API in first-seen order: the API (u32), then the data count (u16) and 6-byte
    // entries of slot, subslot and offset, then the IOCS count and its entries. Within an API,
    // entries keep frame order. Example: two data entries and one IOCS give 4+2+12+2+6 = 26 bytes.
    for (const std::uint32_t api : apis) {
        const auto put = [api, &context](TWire& w, const std::vector<TEntry>& data, const std::vector<TEntry>& iocs) {
            const auto put_list = [api, &w, &context](const std::vector<TEntry>& entries, const char* field) {
                const auto n =
                    std::count_if(entries.begin(), entries.end(), [api](const TEntry& e) { return e.Api == api; });
                w.U16(U16_Field(static_cast<std::uint64_t>(n), field, context));
                for (const auto& e : entries) {
                    if (e.Api != api) continue;
                    w.U16(e.Slot);
                    w.U16(e.Subslot);
                    w.U16(e.Offset);
                }
            };
            w.U32(api);
            put_list(data, "NumberOfIODataObjects");
            put_list(iocs, "NumberOfIOCS");
        };
        put(in_wire, in_data, in_iocs);
        put(out_wire, out_data, out_iocs);
    }
    // Len counts the data only, not the 18-byte header.
    input.Len = U16_Field(in_wire.Bytes.size(), "IOCRBlockReq", context);
    input.Data = std::move(in_wire.Bytes);
    output.Len = U16_Field(out_wire.Bytes.size(), "IOCRBlockReq", context);
    output.Data = std::move(out_wire.Bytes);
    list.Records.push_back(std::move(input));
    list.Records.push_back(std::move(output));
}

}  // namespace cfq
