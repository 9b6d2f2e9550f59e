// Projects built from real device descriptions, as the network dialog builds
// them, compiled and read back: every device shows in the bank, its
// connection records decode and carry the network file's numbers. When
// tshark is installed, Wireshark's PROFINET dissector reads them too
// (tools/pn_wire_check.py).
#include "core/image/bank_decode.h"
#include "core/image/compile_image.h"
#include "core/image/connect_blocks.h"
#include "core/image/device_compile.h"
#include "core/network/network_edit.h"
#include "core/network/network_file.h"
#include "core/network/network_model.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace cfq {
namespace {

// Folder of the device descriptions, set by the build through CFQ_CORPUS_DIR.
const std::filesystem::path kCorpus = CFQ_CORPUS_DIR;

// Tests fill it by position, as {file, copy, modules, every_module}, so field order matters.
struct Project_Device {
    std::string file;
    bool copy = true;           // its description copy in the project
    int modules = 1000;         // modules to place, one a slot, in slot order
    bool every_module = false;  // each module once, the second module slot empty
};

// Builds the project's network file and description copies; returns the
// module ident numbers placed, per device, and, when `counted` is given,
// each device's process-image bytes as the network dialog counts them.
std::vector<std::vector<std::uint32_t>> Build_Project(const std::filesystem::path& folder,
                                                      const std::vector<Project_Device>& wanted,
                                                      std::vector<network::TIO_Bytes>* counted = nullptr)
{
    std::filesystem::create_directories(folder / "GSDML");
    network::TPROFINET_Device_List devices;
    std::vector<std::vector<std::uint32_t>> idents;
    for (const auto& w : wanted) {
        auto g = std::make_unique<gsdml::TGSDML>();
        const bool decoded = g->Decode_GSDML(kCorpus.string() + "/", w.file);
        EXPECT_TRUE(decoded) << w.file << ": " << g->Decode_Failure();
        // A failed decode returns no devices and writes no network file, so each caller's size
        // assertion stops the test.
        if (!decoded) return {};
        // Only the first access point is used. Moving g below hands over the pointer, not the
        // description, so this reference stays valid.
        const auto& dap = g->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList.at(0);
        auto d = network::Build_PROFINET_Device(std::move(g), dap);
        std::vector<std::uint32_t> placed;
        // Module IDs already placed on this device, so every_module puts each module in at most
        // one slot.
        std::set<std::string> used;
        int placed_count = 0;
        int module_slots = 0;
        for (auto& slot : d->SlotList) {
            // Fixed slots and slots with nothing to choose are left as the description builds them
            // and count toward neither mode.
            if (slot.Fixed || slot.ModulesList.empty()) continue;
            const network::TPROFINET_Module* pick = nullptr;
            if (w.every_module) {
                if (++module_slots == 2) {  // the second module slot stays empty
                    slot.Select_Module(nullptr);
                    continue;
                }
                // Takes the slot's first module not yet used. Once all are used, the slot is
                // emptied, so each module appears once and later slots stay empty.
                for (const auto* m : slot.ModulesList)
                    if (!used.count(m->ID)) {
                        pick = m;
                        break;
                    }
            } else if (placed_count < w.modules) {
                // Each free slot gets its first module until `modules` are placed. With 1000,
                // every free slot is filled; with 40, the first 40 are, and the rest are emptied.
                pick = slot.ModulesList.front();
            }
            if (!pick) {
                slot.Select_Module(nullptr);
                continue;
            }
            used.insert(pick->ID);
            slot.Select_Module(pick);
            placed.push_back(pick->ModuleIdentNumber);
            ++placed_count;
        }
        // devices.size() is taken before the push, so the p-th device (from 0) is dev-(p+1) at
        // 192.168.0.(p+10).
        d->NameOfStation = "dev-" + std::to_string(devices.size() + 1);
        d->IPAddress = "192.168.0." + std::to_string(devices.size() + 10);
        // With copy false, the network file names a description absent from the project's GSDML
        // folder.
        if (w.copy) std::filesystem::copy_file(kCorpus / w.file, folder / "GSDML" / w.file);
        // Counted before the move below, while d still owns the device.
        if (counted) counted->push_back(network::Device_IO_Bytes(*d));
        devices.push_back(std::move(d));
        idents.push_back(std::move(placed));
    }
    // One network file holds every device, in the order given.
    network::Save_PROFINET_Network_Project(folder / network::kNetwork_File_Name, devices);
    return idents;
}

struct Read_Back {
    TBank2_Contents Bank2;
    std::uint32_t Devices = 0;
};

// On a failed compile, records the failure and returns empty contents with Devices 0.
Read_Back Compile(const std::filesystem::path& folder)
{
    const TCompile_Result r = Compile_And_Write_Banks(TCompile_Input::For_Project(folder));
    EXPECT_TRUE(r.Ok()) << r.Error;
    if (!r.Ok()) return {};
    return {Decode_Bank2(r.Banks->Bank2), r.Banks->Devices};
}

// The module ident numbers of the expected-submodule records after the
// access point's, in slot order; every record decodes.
std::vector<std::uint32_t> Module_Idents(const TDevice_ESMB& esmb, std::set<std::uint32_t>& apis)
{
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < esmb.Records.size(); ++i) {
        const auto sections = Decode_Expected_Submodules(esmb.Records[i]);
        EXPECT_TRUE(sections.has_value()) << "record " << i;
        // A record that fails or has no sections adds no ident, so the comparison with the placed
        // idents then fails.
        if (!sections || sections->empty()) continue;
        // Collects the API of every section, the access point's record included.
        for (const auto& s : *sections) apis.insert(s.API);
        // Record 0 is the access point's; each later record gives its first section's module
        // ident.
        if (i > 0) out.push_back((*sections)[0].Module_Ident);
    }
    return out;
}

void Wire_Check(const std::filesystem::path& folder)
{
    // The shell exits with nonzero status if either program is absent; the check is then logged
    // and skipped, not failed.
    if (std::system("command -v tshark >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1") != 0) {
        GTEST_LOG_(INFO) << "tshark or python3 is not installed: the wire check is left out";
        return;
    }
    const auto tool = std::filesystem::path(CFQ_TOOLS_DIR) / "pn_wire_check.py";
    // Single quotes keep paths with spaces whole. Output and errors go to wire_check.txt, which is
    // shown if the tool exits nonzero.
    const std::string command = "python3 '" + tool.string() + "' '" + folder.string() + "' >'" +
                                (folder / "wire_check.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << test::Read_Text(folder / "wire_check.txt");
}

// Each test gets its own temporary folder, with the project in its P subfolder.
struct Device_Corpus : ::testing::Test {
    test::Temp_Folder root;
    std::filesystem::path project = root / "P";
};

TEST_F(Device_Corpus, EveryModuleOfAModularDescriptionAndAnEmptySlot)
{
    // modules is 0 here but is not consulted in every_module mode.
    const auto idents = Build_Project(project, {{"GSDML-V2.2-DESOUTTER-PRT-20100408.xml", true, 0, true}});
    ASSERT_EQ(idents.size(), 1u);
    const Read_Back r = Compile(project);
    EXPECT_EQ(r.Devices, 1u);
    std::set<std::uint32_t> apis;
    // The emptied slot yields no record, so the decoded idents equal the placed ones exactly.
    EXPECT_EQ(Module_Idents(r.Bank2.Section.ESMB[0], apis), idents[0]);
    EXPECT_EQ(idents[0].size(), 8u) << "each of the eight modules once";
    Wire_Check(project);
}

TEST_F(Device_Corpus, TenDevicesFromTenMakersOneWithoutItsCopy)
{
    const std::vector<Project_Device> devices = {
        {"GSDML-V2.25-Siemens-ET200S-20191007.xml"},
        {"GSDML-V2.1-Bosch Rexroth AG-011F-Indradrive_01V01-20110705.xml"},
        {"GSDML-V2.2-Advantech-ADAM6100-20111216.xml"},
        {"GSDML-V2.2-DESOUTTER-PRT-20100408.xml"},
        {"GSDML-V2.33-Balluff-BNI-PNT-507-005-Z040-20180901.xml"},
        {"GSDML-V2.33-KUKA-KRC4-ProfiNet_5.0-20181102.xml", false},
        {"GSDML-V2.34-SEW-MOVI-C-Decentralized-Electronics-20200731-071447.xml"},
        {"GSDML-V2.4-RT-Labs-P-Net-Sample-App-20230424.xml"},
        {"GSDML-V2.43-ABB-Robotics-OmniCore-20230327.xml"},
        {"gsdml-v2.25-keyence-sr-750-20121220.xml"},
    };
    std::vector<network::TIO_Bytes> counted;
    const auto idents = Build_Project(project, devices, &counted);
    ASSERT_EQ(idents.size(), 10u);
    const Read_Back r = Compile(project);
    // Nine, not ten: the device without its copy (index 5) is not compiled.
    EXPECT_EQ(r.Devices, 9u);
    for (std::size_t p = 0; p < 10; ++p) {
        const auto& rule = r.Bank2.Section.Rules[p];
        // Reads the name bytes up to the first zero.
        const std::string name(reinterpret_cast<const char*>(rule.PROFINET_Device_Name.data()));
        // The skipped device keeps its place: its rule is unnamed and has no records, and the
        // devices after it stay at their positions, dev-7 at 6.
        if (p == 5) {
            EXPECT_TRUE(name.empty() && r.Bank2.Section.ESMB[p].Records.empty()) << "the device without its copy";
            continue;
        }
        EXPECT_EQ(name, "dev-" + std::to_string(p + 1));
        // The network dialog counts the bytes the compile gives the device
        // (an interface or port without an ID in its description included).
        EXPECT_EQ(rule.PROFINET_Len_In, counted[p].In) << devices[p].file;
        EXPECT_EQ(rule.PROFINET_Len_Out, counted[p].Out) << devices[p].file;
        std::set<std::uint32_t> apis;
        EXPECT_EQ(Module_Idents(r.Bank2.Section.ESMB[p], apis), idents[p]) << devices[p].file;
    }
    Wire_Check(project);
}

TEST_F(Device_Corpus, HeadStationWithFortyModules)
{
    const auto idents = Build_Project(project, {{"GSDML-V2.25-Siemens-ET200S-20191007.xml", true, 40}});
    ASSERT_EQ(idents.size(), 1u);
    ASSERT_EQ(idents[0].size(), 40u);
    const Read_Back r = Compile(project);
    std::set<std::uint32_t> apis;
    EXPECT_EQ(Module_Idents(r.Bank2.Section.ESMB[0], apis), idents[0]);
    // Forty modules plus the access point's record.
    EXPECT_EQ(r.Bank2.Section.ESMB[0].Records.size(), 41u);
    Wire_Check(project);
}

TEST_F(Device_Corpus, DrivesWithASecondApi)
{
    const auto idents = Build_Project(
        project, {{"gsdml-v2.34-festo-cmmt-as-20200204.xml"}, {"GSDML-V2.42-Siemens-Sinamics_S200-20240814.xml"}});
    ASSERT_EQ(idents.size(), 2u);
    const Read_Back r = Compile(project);
    EXPECT_EQ(r.Devices, 2u);
    for (std::size_t p = 0; p < 2; ++p) {
        std::set<std::uint32_t> apis;
        Module_Idents(r.Bank2.Section.ESMB[p], apis);
        // 0x3A00 must appear among the expected-submodule sections of both drives.
        EXPECT_TRUE(apis.count(0x3A00)) << p;
        ASSERT_EQ(r.Bank2.Section.IOCR[p].Records.size(), 2u);
        // The first IOCR record must hold at least one section in API 0x3A00.
        const auto iocr = Decode_IOCR_Sections(r.Bank2.Section.IOCR[p].Records[0]);
        ASSERT_TRUE(iocr.has_value());
        bool drive_api = false;
        for (const auto& s : *iocr) drive_api = drive_api || s.API == 0x3A00;
        EXPECT_TRUE(drive_api) << p;
    }
    Wire_Check(project);
}

TEST_F(Device_Corpus, ModuleIdentNumbersOfTwoToTheThirtyFirstAndMore)
{
    const auto idents = Build_Project(project, {{"GSDML-V2.1-Bosch Rexroth AG-011F-Indradrive_01V01-20110705.xml"},
                                                {"gsdml-v2.33-sick-flexisoft-20181001.xml"}});
    ASSERT_EQ(idents.size(), 2u);
    const Read_Back r = Compile(project);
    bool big = false;
    for (std::size_t p = 0; p < 2; ++p) {
        std::set<std::uint32_t> apis;
        const auto got = Module_Idents(r.Bank2.Section.ESMB[p], apis);
        EXPECT_EQ(got, idents[p]);
        // Values at or above 0x80000000 must come back unchanged; big shows that at least one of
        // the two descriptions has such an ident.
        for (const auto ident : got) big = big || ident >= 0x80000000u;
    }
    EXPECT_TRUE(big);
    Wire_Check(project);
}

// Every description of the corpus with submodules in a second API: each
// subslot's place in the position rules is its first byte in the frames,
// and each expected-submodule section lists the subslots of its API only.
TEST_F(Device_Corpus, RulesAndFramesAgreeOnEveryTwoApiDescription)
{
    const char* const files[] = {
        "GSDML-V2.25-Siemens-ET200S-20191007.xml",        "GSDML-V2.42-Siemens-Sinamics_G220-20240814.xml",
        "GSDML-V2.42-Siemens-Sinamics_S200-20240814.xml", "gsdml-v2.34-festo-cmmt-as-20181201.xml",
        "gsdml-v2.34-festo-cmmt-as-20200204.xml",         "gsdml-v2.41-festo-cmmt-as-20230601.xml"};
    int mixed = 0;  // devices whose subslots lie in two APIs
    for (const char* file : files) {
        SCOPED_TRACE(file);
        // Each description builds and compiles in its own folder under root.
        const auto folder = root / file;
        ASSERT_EQ(Build_Project(folder, {{file}}).size(), 1u);
        const Read_Back r = Compile(folder);
        ASSERT_EQ(r.Devices, 1u);
        // The saved network is read back, giving the slot and subslot numbers and the APIs as
        // stored.
        const auto stored = network::Read_Stored_Network(folder / network::kNetwork_File_Name).at(0);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> order;  // (slot, subslot) in rule order
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> api_of;
        for (const auto& slot : stored.Slots) {
            // Only filled slots and usable subslots are taken, in stored order, which is the order
            // the test expects of the position rules.
            if (!Has_Module(slot)) continue;
            for (const auto& subslot : slot.Subslots) {
                if (!Is_Usable_Subslot(subslot)) continue;
                const std::pair key{static_cast<std::uint32_t>(std::stoi(slot.Text("SlotNumber"))),
                                    static_cast<std::uint32_t>(std::stoi(subslot.Text("SubslotNumber")))};
                order.push_back(key);
                api_of[key] = static_cast<std::uint32_t>(std::stoul(subslot.Text("API")));
            }
        }
        std::set<std::uint32_t> apis;
        for (const auto& [key, api] : api_of) apis.insert(api);
        if (apis.size() > 1) ++mixed;

        const auto& rule = r.Bank2.Section.Rules[0];
        const auto& iocr = r.Bank2.Section.IOCR[0].Records;
        ASSERT_EQ(iocr.size(), 2u);
        // The first IOCR record is checked against the input positions, the second against the
        // output positions.
        for (const auto& [record, positions] :
             {std::pair{&iocr[0], &rule.Pos_In_Arr}, std::pair{&iocr[1], &rule.Pos_Out_Arr}}) {
            const auto sections = Decode_IOCR_Sections(*record);
            ASSERT_TRUE(sections.has_value());
            std::map<std::pair<std::uint32_t, std::uint32_t>, int> first;
            for (const auto& section : *sections)
                for (const auto* list : {&section.Data_Objects, &section.IOCS})
                    for (const auto& e : *list) {
                        // Every data object and status entry must sit in its subslot's API
                        // section.
                        EXPECT_EQ(api_of.at({e.Slot, e.Subslot}), section.API);
                        // try_emplace keeps the first offset seen and min lowers it, so a subslot
                        // seen at 12 and then at 4 ends at 4.
                        auto& f = first.try_emplace({e.Slot, e.Subslot}, e.Frame_Offset).first->second;
                        f = std::min<int>(f, e.Frame_Offset);
                    }
            // One position per usable subslot, in the order built above.
            ASSERT_EQ(positions->size(), order.size());
            // Offsets are compared relative to position 0's; for k = 0 this requires the first
            // subslot's first byte at frame offset 0.
            for (std::size_t k = 0; k < order.size(); ++k)
                EXPECT_EQ(positions->at(k).Offset - positions->at(0).Offset, first.at(order[k]))
                    << "slot " << order[k].first << " subslot " << order[k].second;
        }
        // Each expected-submodule section may list only subslots whose stored API is the
        // section's.
        for (const auto& esmb : r.Bank2.Section.ESMB[0].Records) {
            const auto sections = Decode_Expected_Submodules(esmb);
            ASSERT_TRUE(sections.has_value());
            for (const auto& section : *sections)
                for (const auto& sub : section.Submodules)
                    EXPECT_EQ(api_of.at({section.Slot, sub.Subslot}), section.API)
                        << "slot " << section.Slot << " subslot " << sub.Subslot;
        }
    }
    // Without a device spanning two APIs, the per-API checks above would be met by a single API
    // throughout.
    EXPECT_GT(mixed, 0) << "no description put subslots of one device into two APIs";
}

}  // namespace
}  // namespace cfq
