/*
 * Tests the device compiler's three builders against stored devices assembled by hand.
 * Read_Device_Rule turns a device into a master rule and advances network totals that are shared
 * from one device to the next. Build_Expected_Submodules uses a description to turn the device
 * into one expected-submodule record per slot. Build_IOCR_Blocks turns it into an input and an
 * output IOCR record. The helpers build attribute lists as the network file holds them, and Set
 * changes a single attribute, so each test starts from a plain device and alters only what it
 * checks; the last IOCR tests read records back to check that rule positions and frame offsets
 * agree.
 */
#include "core/image/device_compile.h"

#include "core/gsdml/gsdml_model.h"
#include "core/image/compile_error.h"
#include "core/messages/message_numbers.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace cfq {
namespace {

using Bytes = std::vector<std::uint8_t>;
using network::TStored_Device;
using network::TStored_Slot;
using network::TStored_Subslot;

// ---- stored devices as the network file holds them ---------------------------------

TStored_Subslot Subslot(int number, const std::string& id, int len_in, int len_out, const std::string& ident = "1",
                        const std::string& api = "0")
{
    // Slot number and lengths go in as decimal text, while ident and API stay raw text, so tests
    // can pass hex or values above 2^31 as a file would hold them; every subslot starts unlocked,
    // with Status and Word_Pos set to N.
    TStored_Subslot s;
    s.List = {{"SubslotNumber", std::to_string(number)},
              {"Submodule_ID", id},
              {"Submodule_IdentNumber", ident},
              {"Submodule_LenIN", std::to_string(len_in)},
              {"Submodule_LenOUT", std::to_string(len_out)},
              {"API", api},
              {"ParameterizationDisallowed", "false"},
              {"Status", "N"},
              {"Word_Pos", "N"}};
    return s;
}

// Overwrites the first attribute of that name or appends it when absent, so calling Set twice for
// one name never leaves a duplicate key.
void Set(network::TStored_Attributes& e, const std::string& name, const std::string& value)
{
    for (auto& [key, v] : e.List)
        if (key == name) {
            v = value;
            return;
        }
    e.List.emplace_back(name, value);
}

TStored_Slot Slot(int number, const std::string& module_id, const std::string& ident,
                  std::vector<TStored_Subslot> subslots)
{
    TStored_Slot s;
    s.List = {{"Module_ID", module_id}, {"ModuleIdentNumber", ident}, {"SlotNumber", std::to_string(number)}};
    s.Subslots = std::move(subslots);
    return s;
}

// Every device starts as station io-a with send clock 32, reduction ratio 2, no AnswerTime
// attribute and an empty DAP_ID, so the description must be searched by name unless a test sets
// the ID.
TStored_Device Device(std::vector<TStored_Slot> slots)
{
    TStored_Device d;
    d.List = {{"GSDML_FileName", "dev.xml"}, {"NameOfStation", "io-a"},     {"DeviceName", "IO-DEV"},
              {"DeviceCategoryRef", ""},     {"IPAddress", "192.168.0.10"}, {"NewSessionSPI", "0"},
              {"SendClock", "32"},           {"ReductionRadio", "2"},       {"DAP_ID", ""}};
    d.Has_Slots = true;
    d.Slots = std::move(slots);
    return d;
}

// The example of the layout: an access point slot with two subslots without
// data, and slot 1 with a 2-byte input submodule, all in API 0.
TStored_Device Example_Device()
{
    // The access point slot stores ident "0", so the module ident in its expected-submodule record
    // can only come from the chosen access point in the description.
    return Device({Slot(0, "DAP", "0", {Subslot(1, "IF", 0, 0, "2"), Subslot(0x8000, "PORT", 0, 0, "3")}),
                   Slot(1, "M_IN2", "0x10", {Subslot(1, "SM_IN2", 2, 0, "1")})});
}

// A description with two access points of the same name (told apart by ID
// only) and one module.
struct Description {
    gsdml::TGSDML g;
    // Both access points share the name IO-DEV and differ only in ID and ident (0x100 and
    // 0x80000002). M_IN2 has no virtual submodule list; M_DRIVE has two, one in API 0 and one in
    // API 0x3A00.
    Description()
    {
        auto& process = g.ProfileBody.ApplicationProcess;
        process.DeviceAccessPointList = std::make_unique<gsdml::TDeviceAccessPointList>();
        for (const auto* id : {"DAP_A", "DAP_B"}) {
            auto& dap = process.DeviceAccessPointList->DevAccPointItemList.emplace_back();
            dap.ID = std::string_view(id) == "DAP_A" ? gsdml::TText("DAP_A") : gsdml::TText("DAP_B");
            dap.ModuleIdentNumber = std::string_view(id) == "DAP_A" ? 0x00000100u : 0x80000002u;
            dap.ModuleInfo.Name = "IO-DEV";
            dap.FixedInSlots = "0";
            dap.VirtualSubmoduleList = std::make_unique<gsdml::TVirtualSubmoduleList>();
            dap.VirtualSubmoduleList->VirtualSubmoduleItelList.emplace_back().API = 0;
        }
        process.ModuleList = std::make_unique<gsdml::TModuleList>();
        process.ModuleList->ModuleItemList.emplace_back().ID = "M_IN2";
        auto& drive = process.ModuleList->ModuleItemList.emplace_back();
        drive.ID = "M_DRIVE";
        drive.VirtualSubmoduleList = std::make_unique<gsdml::TVirtualSubmoduleList>();
        drive.VirtualSubmoduleList->VirtualSubmoduleItelList.emplace_back().API = 0;
        drive.VirtualSubmoduleList->VirtualSubmoduleItelList.emplace_back().API = 0x3A00;
    }
};

// The context carries device index 0 and station io-a. Refusals are expected to report them as "1"
// and "io-a", and warnings collect in the fixture's vector for tests to count.
struct Fixture : ::testing::Test {
    std::vector<TMessage_Text> warnings;
    TDevice_Context context{"net.xml", 0, "io-a", &warnings};
};

// ---- numbers ---------------------------------------------------------------------

TEST(StoredNumbers, IdentNumbersAndApisAreUnsigned32Bit)
{
    // Values above 4294967295 fail instead of wrapping, while "-1" is accepted as 0xFFFFFFFF.
    // Surrounding spaces are allowed, hex needs the 0x prefix, and empty or non-numeric text gives
    // nullopt.
    const std::vector<std::pair<const char*, std::optional<std::uint32_t>>> cases = {
        {"2147483648", 0x80000000u}, {"4294967295", 0xFFFFFFFFu},  {"0xC000A00A", 0xC000A00Au}, {" 17 ", 17u},
        {"-1", 0xFFFFFFFFu},         {"4294967296", std::nullopt}, {"abc", std::nullopt},       {"", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(Parse_U32_Text(text), value) << text;
}

// ---- rules -----------------------------------------------------------------------

using Rule_Test = Fixture;

TEST_F(Rule_Test, QuantitiesOffsetsAndFieldsFollowTheSubslots)
{
    auto d = Device({Slot(0, "DAP", "0", {Subslot(1, "IF", 0, 0)}),
                     Slot(1, "M", "5", {Subslot(1, "S", 4, 2), Subslot(2, "LOCKED", 8, 8)}),
                     Slot(2, "", "0", {Subslot(1, "S", 8, 0)})});
    Set(d.Slots[1].Subslots[0], "Status", "Y");
    Set(d.Slots[1].Subslots[0], "Word_Pos", "Y");
    Set(d.Slots[1].Subslots[1], "ParameterizationDisallowed", "true");
    Set(d, "IPAddress", " 192.168.0.30 ");
    Set(d, "NewSessionSPI", "1");
    // Totals start at 9 in and 3 out, as if earlier devices had taken them. This device's
    // positions start there, and the totals grow by its lengths: 9 + 7 = 16 and 3 + 5 = 8.
    TNetwork_Totals totals;
    totals.Input_Offset = 9;
    totals.Output_Offset = 3;
    totals.Input_Sum = 9;
    totals.Output_Sum = 3;
    TPROFINET_Master_Rule rule;
    Read_Device_Rule(rule, totals, d, context);

    // Spaces around the stored address are trimmed before the four octets are read.
    EXPECT_EQ(rule.IP_Address, (std::array<std::uint8_t, 4>{192, 168, 0, 30}));
    // No data: 1 and 1. 4 in, 2 out: 6 and 4. The locked subslot and the
    // slot without a module take no part.
    EXPECT_EQ(rule.Pos_In_Arr, (std::vector<TPosition_Rule>{{0, 1, 9, 0}, {0, 6, 10, 3}}));
    // The in length 6 is 4 data bytes plus a provider and a consumer status byte; the out length 4
    // is 2 data bytes plus the same two. A subslot without data keeps only its status byte on each
    // side.
    EXPECT_EQ(rule.Pos_Out_Arr, (std::vector<TPosition_Rule>{{0, 1, 3, 0}, {0, 4, 4, 3}}));
    // Each length is the sum of its positions: 1 + 6 = 7 in, 1 + 4 = 5 out.
    EXPECT_EQ(rule.PROFINET_Len_In, 7);
    EXPECT_EQ(rule.PROFINET_Len_Out, 5);
    EXPECT_EQ(totals.Input_Offset, 16u);
    EXPECT_EQ(totals.Output_Offset, 8u);
    EXPECT_EQ(totals.Input_Sum, 16u);
    EXPECT_EQ(totals.Output_Sum, 8u);
    // Reduction ratio 2 sits in the high 16 bits and send clock 32 (0x20) in the low 16 bits.
    EXPECT_EQ(rule.Time_Poll, 0x00020020u);
    // Options follows NewSessionSPI, which was set to 1 above.
    EXPECT_EQ(rule.Options, 1u);
    // The station name is copied into a 32-byte field padded with zeros.
    std::array<std::uint8_t, 32> name{};
    name[0] = 'i', name[1] = 'o', name[2] = '-', name[3] = 'a';
    EXPECT_EQ(rule.PROFINET_Device_Name, name);
}

TEST_F(Rule_Test, TwoDevicesRunTheOffsetsOn)
{
    const auto d = Device({Slot(0, "DAP", "0", {}), Slot(1, "M", "5", {Subslot(1, "S", 8, 0)})});
    TNetwork_Totals totals;
    TPROFINET_Master_Rule first, second;
    // Both calls share one totals object. An 8-byte input subslot takes 9 input bytes (data and
    // provider status) and 1 output byte (consumer status), so the second device starts at 9 and
    // the sums end at 18 and 2.
    Read_Device_Rule(first, totals, d, context);
    Read_Device_Rule(second, totals, d, context);
    EXPECT_EQ(first.Pos_In_Arr.at(0).Offset, 0);
    EXPECT_EQ(second.Pos_In_Arr.at(0).Offset, 9);
    EXPECT_EQ(totals.Input_Sum, 18u);
    EXPECT_EQ(totals.Output_Sum, 2u);
}

TEST_F(Rule_Test, StationNameFillsItsFieldOrRefusesTheCompile)
{
    auto d = Device({});
    // 32 characters fill the field exactly, with no room left for a terminator; 33 must be refused
    // rather than cut.
    const std::string full(32, 'n');
    Set(d, "NameOfStation", full);
    TNetwork_Totals totals;
    TPROFINET_Master_Rule rule;
    Read_Device_Rule(rule, totals, d, context);
    EXPECT_EQ(rule.PROFINET_Device_Name[31], 'n');

    Set(d, "NameOfStation", full + "x");
    try {
        Read_Device_Rule(rule, totals, d, context);
        FAIL() << "a name of 33 characters was cut";
    } catch (const Compile_Error& e) {
        EXPECT_EQ(e.Text().Number, msg::kDevice_Field_Too_Long);
        // The fourth argument reports the length found.
        EXPECT_EQ(e.Text().Args.at(3), "33");
    }
    Set(d, "NameOfStation", "io");
    // A send clock that is not a number also refuses the compile.
    Set(d, "SendClock", "fast");
    EXPECT_THROW(Read_Device_Rule(rule, totals, d, context), Compile_Error);
}

TEST_F(Rule_Test, SettingsTheConverterCannotUseRefuseTheCompileNamingTheDevice)
{
    struct Case {
        const char* attribute;
        const char* value;
        int message;  // 0: compiles
    };
    // Each case changes one attribute of a device that otherwise compiles. Addresses with a space,
    // an octet over 255 or only three octets are invalid, and blank ones count as missing. Station
    // names must be lowercase labels without empty parts, a leading hyphen, an IP form or a port
    // form. AnswerTime 252 is the largest accepted.
    const Case cases[] = {
        {"IPAddress", "192.168.1 .5", msg::kDevice_IP_Not_Valid},
        {"IPAddress", "192.168.0.300", msg::kDevice_IP_Not_Valid},
        {"IPAddress", "192.168.0", msg::kDevice_IP_Not_Valid},
        {"IPAddress", "", msg::kDevice_IP_Missing},
        {"IPAddress", "  ", msg::kDevice_IP_Missing},
        {"NameOfStation", "IO-A", msg::kStation_Name_Characters},
        {"NameOfStation", "io a", msg::kStation_Name_Characters},
        {"NameOfStation", "", msg::kStation_Name_Empty},
        {"NameOfStation", "io..a", msg::kStation_Name_Label_Length},
        {"NameOfStation", "-io", msg::kStation_Name_Hyphen},
        {"NameOfStation", "192.168.0.1", msg::kStation_Name_IP_Form},
        {"NameOfStation", "port-001", msg::kStation_Name_Port},
        {"NameOfStation", "io-1.line-2", 0},
        // 32 x 2 / 32 = 2 ms per cycle: factor 255 is 510 ms.
        {"AnswerTime", "252", 0},
        {"AnswerTime", "253", msg::kDevice_Answer_Factor_Not_Valid},
        {"AnswerTime", "-1", msg::kDevice_Answer_Factor_Not_Valid},
    };
    // A fresh device per case keeps earlier Set calls from leaking into later cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=\"" + c.value + "\"");
        auto d = Device({Slot(0, "DAP", "0", {Subslot(1, "IF", 0, 0)})});
        Set(d, c.attribute, c.value);
        TNetwork_Totals totals;
        TPROFINET_Master_Rule rule;
        try {
            Read_Device_Rule(rule, totals, d, context);
            EXPECT_EQ(c.message, 0) << "compiled";
        } catch (const Compile_Error& e) {
            // Any refusal must carry the expected message and name device 1 and station io-a as
            // its first two arguments.
            EXPECT_EQ(e.Text().Number, c.message);
            ASSERT_GE(e.Text().Args.size(), 2u);
            EXPECT_EQ(e.Text().Args[0], "1");
            EXPECT_EQ(e.Text().Args[1], "io-a");
        }
    }
}

TEST_F(Rule_Test, AnAnswerTimeOutOverOneNineTwentyMillisecondsRefusesTheCompile)
{
    // 64 ms per cycle (send clock 32, ratio 64): factor 30 is 1920 ms, 31 is 1984 ms.
    auto d = Device({});
    Set(d, "ReductionRadio", "64");
    TNetwork_Totals totals;
    TPROFINET_Master_Rule rule;
    // The stored answer time is the factor minus 3, so 27 and 28 mean factors 30 and 31.
    Set(d, "AnswerTime", "27");
    EXPECT_NO_THROW(Read_Device_Rule(rule, totals, d, context));
    Set(d, "AnswerTime", "28");
    try {
        Read_Device_Rule(rule, totals, d, context);
        FAIL() << "1984 ms compiled";
    } catch (const Compile_Error& e) {
        EXPECT_EQ(e.Text().Number, msg::kDevice_Answer_Time_Too_Long);
        // Arguments: device, station, the time found in ms, the cycle in ms, the factor and the
        // limit in ms.
        EXPECT_EQ(e.Text().Args, (std::vector<std::string>{"1", "io-a", "1984", "64", "31", "1920"}));
    }
}

// ---- expected submodules ---------------------------------------------------------

using Expected_Submodule_Test = Fixture;

TEST_F(Expected_Submodule_Test, TheExampleGivesTheAccessPointAndSlotOneRecords)
{
    const Description desc;
    auto d = Example_Device();
    // DAP_ID picks access point DAP_A, whose ident 0x100 appears in the first record.
    Set(d, "DAP_ID", "DAP_A");
    TDevice_ESMB list;
    Build_Expected_Submodules(list, desc.g, d, context);
    // One record per slot: the access point slot and slot 1.
    ASSERT_EQ(list.Records.size(), 2u);

    const Bytes dap = {0,    0, 0,    0,                 // API
                       0,    0,                          // slot 0 (FixedInSlots)
                       0,    0, 0x01, 0x00,              // module ident of the access point
                       0,    0,                          // module properties
                       0,    2,                          // two submodules
                       0,    1, 0,    0,    0, 2, 0, 0,  // subslot 1, ident 2, no data
                       0,    1, 0,    0,    1, 1,        // input description, length 0
                       0x80, 0, 0,    0,    0, 3, 0, 0,  // subslot 0x8000, ident 3
                       0,    1, 0,    0,    1, 1};
    EXPECT_EQ(list.Records[0].Data, dap);
    EXPECT_EQ(list.Records[0].Len, dap.size());
    EXPECT_EQ(list.Records[0].NumerofApi, 1);

    // API 0, slot 1, module ident 0x10, no module properties, one submodule. Then subslot 1, ident
    // 1, properties 1 (input), and one input description of length 2 with status lengths 1 and 1:
    // 28 bytes in all.
    const Bytes slot1 = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 0, 2, 1, 1};
    EXPECT_EQ(list.Records[1].Data, slot1);
    EXPECT_EQ(list.Records[1].Len, 28);
    EXPECT_EQ(list.Records[1].NumerofApi, 1);
}

TEST_F(Expected_Submodule_Test, AccessPointFoundByItsStoredId)
{
    // Both access points carry the same name: the stored ID picks the second.
    const Description desc;
    auto d = Example_Device();
    Set(d, "DAP_ID", "DAP_B");
    TDevice_ESMB list;
    Build_Expected_Submodules(list, desc.g, d, context);
    ASSERT_EQ(list.Records.size(), 2u);
    // Bytes 6 to 9 hold the module ident, after 4 bytes of API and 2 of slot.
    EXPECT_EQ(Bytes(list.Records[0].Data.begin() + 6, list.Records[0].Data.begin() + 10), (Bytes{0x80, 0, 0, 2}));

    Set(d, "DAP_ID", "");  // older files: by name and category
    Build_Expected_Submodules(list, desc.g, d, context);
    // Without a stored ID the match by name falls on the first access point, DAP_A with ident
    // 0x100.
    EXPECT_EQ(Bytes(list.Records[0].Data.begin() + 6, list.Records[0].Data.begin() + 10), (Bytes{0, 0, 1, 0}));

    Set(d, "DeviceName", "OTHER");  // no access point: no record, and a warning
    Build_Expected_Submodules(list, desc.g, d, context);
    // Slot 1 still gets its record when no access point is found.
    EXPECT_EQ(list.Records.size(), 1u);
    // The fixture's vector holds only this warning, so the two earlier builds raised none.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].Number, msg::kDevice_No_Access_Point);
}

TEST_F(Expected_Submodule_Test, IdentNumbersOfTwoToTheThirtyFirstAndMoreStayWhole)
{
    const Description desc;
    // 2147483648 is 0x80000000 and 3221266442 is 0xC000A00A; both must reach the record as full
    // 32-bit values.
    auto d = Device({Slot(0, "DAP", "0", {}), Slot(1, "M_IN2", "2147483648", {Subslot(1, "SM", 0, 3, "3221266442")})});
    TDevice_ESMB list;
    Build_Expected_Submodules(list, desc.g, d, context);
    ASSERT_EQ(list.Records.size(), 2u);
    const Bytes expected = {0, 0, 0, 0, 0, 1,    0x80, 0,    0,    0, 0,
                            0, 0, 1, 0, 1, 0xC0, 0x00, 0xA0, 0x0A, 0, 2,  // output only
                            0, 2, 0, 3, 1, 1};
    EXPECT_EQ(list.Records[1].Data, expected);
}

TEST_F(Expected_Submodule_Test, EachSubslotIsExpectedInItsOwnApiAndUnknownModulesReuseThePreviousList)
{
    const Description desc;
    auto d = Device({Slot(0, "DAP", "0", {}),
                     Slot(1, "M_DRIVE", "7", {Subslot(1, "SM", 1, 1, "9"), Subslot(2, "TLG", 1, 1, "9", "0x3A00")}),
                     Slot(2, "NOT_IN_DESCRIPTION", "8", {Subslot(1, "SM", 1, 1, "9")}),
                     Slot(3, "M_IN2", "9", {Subslot(1, "LOCKED", 1, 0)})});
    // Slot 3's only subslot is locked.
    Set(d.Slots[3].Subslots[0], "ParameterizationDisallowed", "true");
    TDevice_ESMB list;
    Build_Expected_Submodules(list, desc.g, d, context);
    // Four records, one per slot, including the module missing from the description.
    ASSERT_EQ(list.Records.size(), 4u);
    // Subslot n, ident 9, type 3 (both ways), input 1 byte, output 1 byte.
    const auto subslot = [](std::uint8_t n) {
        return Bytes{0, n, 0, 0, 0, 9, 0, 3, 0, 1, 0, 1, 1, 1, 0, 2, 0, 1, 1, 1};
    };
    // Builds one API section: API, slot, module ident, no properties, one submodule, then that
    // subslot's bytes.
    const auto section = [&](Bytes api, std::uint8_t slot, std::uint8_t ident, std::uint8_t n) {
        Bytes b = std::move(api);
        b.insert(b.end(), {0, slot, 0, 0, 0, ident, 0, 0, 0, 1});
        const Bytes s = subslot(n);
        b.insert(b.end(), s.begin(), s.end());
        return b;
    };
    Bytes drive = section({0, 0, 0, 0}, 1, 7, 1);
    // M_DRIVE's second virtual submodule lies in API 0x3A00, so subslot 2 opens a second section
    // in that API.
    const Bytes telegram = section({0, 0, 0x3A, 0}, 1, 7, 2);
    drive.insert(drive.end(), telegram.begin(), telegram.end());
    EXPECT_EQ(list.Records[1].Data, drive);
    EXPECT_EQ(list.Records[1].NumerofApi, 2);
    // The module is not in the description: the APIs of slot 1, of which its
    // subslot lies in API 0 only.
    EXPECT_EQ(list.Records[2].Data, section({0, 0, 0, 0}, 2, 8, 1));
    EXPECT_EQ(list.Records[2].NumerofApi, 1);
    // Only locked subslots: no submodule in the record.
    EXPECT_EQ(list.Records[3].Data, (Bytes{0, 0, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 0}));
}

// ---- IOCRs -----------------------------------------------------------------------

using IOCR_Test = Fixture;

// Builds one API section of an IOCR record as the tests expect it. It writes a big-endian API,
// then the data-object list and the IOCS list, each a 16-bit count followed by slot, subslot and
// frame-offset triples of big-endian 16-bit values; the section is 8 bytes plus 6 per entry.
Bytes Section(std::uint32_t api, const std::vector<std::array<int, 3>>& data,
              const std::vector<std::array<int, 3>>& iocs)
{
    Bytes b = {static_cast<std::uint8_t>(api >> 24), static_cast<std::uint8_t>(api >> 16),
               static_cast<std::uint8_t>(api >> 8), static_cast<std::uint8_t>(api)};
    // Data objects come first, consumer statuses second.
    for (const auto* list : {&data, &iocs}) {
        b.push_back(static_cast<std::uint8_t>(list->size() >> 8));
        b.push_back(static_cast<std::uint8_t>(list->size()));
        for (const auto& e : *list)
            for (const int v : e) {
                b.push_back(static_cast<std::uint8_t>(v >> 8));
                b.push_back(static_cast<std::uint8_t>(v));
            }
    }
    return b;
}

TEST_F(IOCR_Test, TheExampleListsEveryDataObjectAndStatus)
{
    TDevice_IOCR list;
    Build_IOCR_Blocks(list, Example_Device(), context);
    ASSERT_EQ(list.Records.size(), 2u);
    const auto& in = list.Records[0];
    const auto& out = list.Records[1];
    // The input frame lists every subslot as a data object. The access point subslots have only a
    // provider status each, at offsets 0 and 1, and slot 1 has its data at 2. The output frame
    // lists the same subslots as consumer statuses.
    EXPECT_EQ(in.Data, Section(0, {{0, 1, 0}, {0, 0x8000, 1}, {1, 1, 2}}, {}));
    EXPECT_EQ(out.Data, Section(0, {}, {{0, 1, 0}, {0, 0x8000, 1}, {1, 1, 2}}));
    // 4 API bytes, two 2-byte counts, and 6 bytes for each of the 3 entries.
    EXPECT_EQ(in.Len, 8 + 6 * 3);
    EXPECT_EQ(out.Len, 8 + 6 * 3);
    // The input IOCR is type 1 with frame ID 0x8000, and send clock and reduction ratio come from
    // the device. The watchdog and data-hold factors are 3 because no answer time is stored.
    EXPECT_EQ(std::vector<int>({in.IOCR, in.FrameID, in.SendClockFactor, in.ReductionRate, in.WatchDogRatio,
                                in.DataHoldFactor, in.IOCRTagHeader, in.Num_Api}),
              std::vector<int>({1, 0x8000, 32, 2, 3, 3, 0xC000, 1}));
    // The output IOCR is type 2 with frame ID 0xFFFF.
    EXPECT_EQ(std::vector<int>({out.IOCR, out.FrameID}), std::vector<int>({2, 0xFFFF}));
}

TEST_F(IOCR_Test, DataBothWaysPutsTheConsumerStatusFirst)
{
    // 4 in, 2 out first in the frame, then output only in a second API, then
    // 1 in back in API 0: the offsets run in slot order over both APIs.
    const auto d = Device({Slot(1, "M", "1", {Subslot(1, "S", 4, 2), Subslot(2, "O", 0, 3, "1", "0x3A00")}),
                           Slot(2, "M", "1", {Subslot(1, "I", 1, 0)})});
    TDevice_IOCR list;
    Build_IOCR_Blocks(list, d, context);
    ASSERT_EQ(list.Records.size(), 2u);
    // Input frame: IOCS 0, data 1-4, IOPS 5 | API 0x3A00: IOCS 6 | slot 2: data 7, IOPS 8.
    Bytes in = Section(0, {{1, 1, 1}, {2, 1, 7}}, {{1, 1, 0}});
    const Bytes in2 = Section(0x3A00, {}, {{1, 2, 6}});
    in.insert(in.end(), in2.begin(), in2.end());
    // Output frame: IOCS 0, data 1-2, IOPS 3 | API 0x3A00: data 4-6, IOPS 7 | slot 2: IOCS 8.
    Bytes out = Section(0, {{1, 1, 1}}, {{1, 1, 0}, {2, 1, 8}});
    const Bytes out2 = Section(0x3A00, {{1, 2, 4}}, {});
    out.insert(out.end(), out2.begin(), out2.end());
    EXPECT_EQ(list.Records[0].Data, in);
    EXPECT_EQ(list.Records[1].Data, out);
    // The input record holds one section per API it touches, here 0 and 0x3A00.
    EXPECT_EQ(list.Records[0].Num_Api, 2);
}

// Reads an IOCR record's data back: per subslot (slot * 65536 + subslot), the
// first frame offset it takes.
std::map<std::uint32_t, int> First_Offsets(const Bytes& data)
{
    std::map<std::uint32_t, int> first;
    // Every field read is a big-endian 16-bit value.
    const auto u16 = [&data](std::size_t at) { return data.at(at) << 8 | data.at(at + 1); };
    // Each pass reads one API section: skips the API, then walks the data list and the IOCS list.
    for (std::size_t at = 0; at < data.size();) {
        at += 4;  // API
        for (int list = 0; list < 2; ++list) {
            const int n = u16(at);
            at += 2;
            for (int k = 0; k < n; ++k, at += 6) {
                const auto key = static_cast<std::uint32_t>(u16(at) << 16 | u16(at + 2));
                const int offset = u16(at + 4);
                // A subslot can appear in both lists of one record, so the smallest offset is kept
                // as its first.
                if (!first.count(key) || offset < first[key]) first[key] = offset;
            }
        }
    }
    return first;
}

TEST_F(IOCR_Test, EveryRulePositionIsItsSubmodulesFrameOffsetOnATwoApiDevice)
{
    // A drive head: access point in API 0, a telegram module in API 0x3A00
    // placed before two API-0 modules, one of them with data both ways.
    const auto d =
        Device({Slot(0, "DAP", "0", {Subslot(1, "HEAD", 0, 0), Subslot(0x8000, "IF", 0, 0)}),
                Slot(1, "TLG", "2", {Subslot(1, "TLG1", 4, 4, "5", "0x3A00"), Subslot(2, "PAP", 0, 0, "6", "0x3A00")}),
                Slot(2, "AI", "3", {Subslot(1, "AI2", 4, 0)}), Slot(3, "DIO", "4", {Subslot(1, "DIO", 1, 2)})});
    TDevice_IOCR iocr;
    Build_IOCR_Blocks(iocr, d, context);
    TNetwork_Totals totals;
    TPROFINET_Master_Rule rule;
    // Totals start at zero, so rule offsets count from the start of this device's frame like the
    // IOCR offsets do.
    Read_Device_Rule(rule, totals, d, context);
    ASSERT_EQ(iocr.Records.size(), 2u);
    // The six subslots in slot order, as slot << 16 | subslot. Rule positions must follow this
    // order even though slot 1 lies in API 0x3A00 and the IOCR records group entries by API.
    const std::vector<std::uint32_t> order = {0x00001, 0x08000, 0x10001, 0x10002, 0x20001, 0x30001};
    for (const auto& [record, positions] :
         {std::pair{&iocr.Records[0], &rule.Pos_In_Arr}, std::pair{&iocr.Records[1], &rule.Pos_Out_Arr}}) {
        const auto first = First_Offsets(record->Data);
        ASSERT_EQ(positions->size(), order.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            EXPECT_EQ(positions->at(k).Offset, first.at(order[k])) << "subslot " << std::hex << order[k];
    }
}

TEST_F(IOCR_Test, TheAnswerTimeOutFactorGoesIntoBothRecords)
{
    auto d = Example_Device();
    for (const auto& [stored, factor] :
         {std::pair{"", 3}, std::pair{"0", 3}, std::pair{"27", 30}, std::pair{"252", 255}}) {
        // Empty text skips the Set, so the first pass runs with no AnswerTime attribute at all;
        // later passes overwrite the value left by the one before.
        if (*stored) Set(d, "AnswerTime", stored);
        TDevice_IOCR list;
        Build_IOCR_Blocks(list, d, context);
        ASSERT_EQ(list.Records.size(), 2u);
        for (const auto& r : list.Records) {
            EXPECT_EQ(r.WatchDogRatio, factor) << stored;
            EXPECT_EQ(r.DataHoldFactor, factor) << stored;
        }
    }
}

TEST_F(IOCR_Test, NoUsableSubslotNoRecords)
{
    // The access point subslot has no submodule ID and slot 1's only subslot is locked, so no
    // subslot is usable.
    auto d = Device({Slot(0, "DAP", "0", {Subslot(1, "", 0, 0)}), Slot(1, "M", "1", {Subslot(1, "S", 1, 1)})});
    Set(d.Slots[1].Subslots[0], "ParameterizationDisallowed", "true");
    TDevice_IOCR list;
    // Records left from earlier use must be cleared, not kept beside an empty result.
    list.Records.resize(3);
    Build_IOCR_Blocks(list, d, context);
    EXPECT_TRUE(list.Records.empty());
}

}  // namespace
}  // namespace cfq
