// Every access point of every real description of the corpus builds a device
// whose references all point into that device, and a network of them goes
// through the network file and back unchanged.
#include "core/network/modules_edit.h"
#include "core/network/network_file.h"
#include "core/network/network_model.h"
#include "core/shell/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace cfq::network::test {
namespace {

// The corpus files are sorted by name so failures come in a fixed order. With the error_code form,
// a missing folder ends the loop with an empty list, which the test then fails on instead of
// throwing.
std::vector<std::filesystem::path> Corpus_Files()
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Path_From_Utf8(CFQ_CORPUS_DIR), ec))
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Decode_GSDML takes the folder text and the file name apart, so the folder text ends with the
// platform's separator.
std::string Folder_Text(const std::filesystem::path& folder)
{
    return Utf8_From_Path(folder) + static_cast<char>(std::filesystem::path::preferred_separator);
}

// Every reference of the device points to one of its own templates.
void Expect_Own_References(const TPROFINET_Device& d, const std::string& where)
{
    // The access point's own module counts as a template too, since slot 0 selects it.
    std::set<const TPROFINET_Module*> modules{d.DAP_Module()};
    for (const auto& m : d.ModulesList) modules.insert(m.get());
    std::set<const TPROFINET_Submodule*> submodules;
    for (const auto& s : d.SubmoduleList) submodules.insert(s.get());
    const auto check_subslot = [&](const TPROFINET_Subslot& s) {
        // Fixed subslots skip the offer checks; the check on the chosen submodule below still
        // applies to them.
        if (!s.Fixed) {
            // Offered from the description's submodule list (a virtual one only alone).
            for (const auto* offered : s.SubmodulesList)
                EXPECT_TRUE(submodules.count(offered) || s.SubmodulesList.size() == 1) << where;
            // Every offered submodule needs a display name at the same position in the name list.
            EXPECT_EQ(s.SubModNameList.size(), s.SubmodulesList.size()) << where;
        }
        if (s.Selected_SubModule) {
            EXPECT_NE(std::find(s.SubmodulesList.begin(), s.SubmodulesList.end(), s.Selected_SubModule),
                      s.SubmodulesList.end())
                << where << " subslot " << s.SubslotNum;
        }
    };
    // Subslots are checked on the module templates as well as on the copies each slot holds.
    for (const auto* m : modules)
        for (const auto& s : m->SubslotsList) check_subslot(s);
    for (const auto& slot : d.SlotList) {
        for (const auto* m : slot.ModulesList) EXPECT_TRUE(modules.count(m)) << where << " slot " << slot.SlotNum;
        if (slot.Selected_Module) {
            EXPECT_NE(std::find(slot.ModulesList.begin(), slot.ModulesList.end(), slot.Selected_Module),
                      slot.ModulesList.end())
                << where << " slot " << slot.SlotNum;
        }
        // A slot holds as many subslots as its chosen module's template, and none when it is
        // empty.
        EXPECT_EQ(slot.SubSlotList.size(), slot.Selected_Module ? slot.Selected_Module->SubslotsList.size() : 0u)
            << where << " slot " << slot.SlotNum;
        for (const auto& s : slot.SubSlotList) check_subslot(s);
    }
}

// The longest list of module choices any slot of the corpus offers, and of
// how many category groups.
struct Longest_Offer {
    std::size_t choices = 0;
    std::size_t groups = 0;
    // The file, access point and slot where the longest list was seen, shown when the final checks
    // fail.
    std::string where;
};

// Every module the slot offers is one choice of the slot's groups, under the
// category its module info names, and no two choices read the same; each
// module's category is there exactly when its description gives one.
void Expect_Choices_Cover_The_Offer(const TPROFINET_Device& d, const std::string& where, Longest_Offer& longest)
{
    // Each built module must match its item in the description's module list: a category exactly
    // when the item names one, and the same order number.
    const auto* modules = d.GSDML()->ProfileBody.ApplicationProcess.ModuleList.get();
    for (const auto& m : d.ModulesList) {
        // Without a module list every lookup gives null, which fails the assertion for that
        // module.
        const auto* item = modules ? modules->Get_ModuleItem(m->ID) : nullptr;
        ASSERT_NE(item, nullptr) << where << " module " << m->ID;
        EXPECT_EQ(m->Category.empty(), item->ModuleInfo.CategoryRef.empty()) << where << " module " << m->ID;
        EXPECT_EQ(m->OrderNumber, item->ModuleInfo.OrderNumber.str()) << where << " module " << m->ID;
    }
    for (const auto& slot : d.SlotList) {
        // Fixed slots offer no choice, so they have no groups to check.
        if (slot.Fixed) continue;
        std::vector<int> seen;
        std::set<std::string> texts;
        // A multiset counts the names, so the names two or more modules share can be found.
        std::multiset<std::string> names;
        for (const auto* m : slot.ModulesList) names.insert(m->Name);
        const auto groups = Module_Choice_Groups(slot);
        for (const auto& g : groups)
            for (const auto& c : g.Choices) {
                seen.push_back(c.Module);
                const auto& module = *slot.ModulesList[static_cast<std::size_t>(c.Module)];
                // insert's second member is false for a text already seen, so two choices reading
                // alike fail here.
                EXPECT_TRUE(texts.insert(c.Text).second) << where << " slot " << slot.SlotNum << ": " << c.Text;
                EXPECT_EQ(module.Category, g.Category) << where;
                // A module whose name another shares is found again by its choice.
                if (names.count(module.Name) > 1) {
                    EXPECT_EQ(Module_Choice_Index(slot, c.Text), c.Module) << where;
                }
            }
        // Sorted, the module indexes must be exactly 0 to n-1, so each offered module appears
        // once. For example, 2, 0, 1 sorts to 0, 1, 2 and passes, while 0, 0, 2 fails at the
        // second entry.
        std::sort(seen.begin(), seen.end());
        ASSERT_EQ(seen.size(), slot.ModulesList.size()) << where << " slot " << slot.SlotNum;
        for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i)) << where;
        // Only a strictly longer list replaces the record, so of two equally long lists the first
        // one found is kept.
        if (seen.size() > longest.choices)
            longest = {seen.size(), groups.size(), where + " slot " + std::to_string(slot.SlotNum)};
    }
}

TEST(Network_Corpus, Every_Access_Point_Builds_A_Device_That_Survives_The_Network_File)
{
    const auto files = Corpus_Files();
    // An empty corpus folder fails here instead of passing with nothing checked.
    ASSERT_FALSE(files.empty());
    TMessage_Catalog catalog;
    std::size_t daps_built = 0;
    Longest_Offer longest;
    for (const auto& file : files) {
        const std::string name = Utf8_From_Path(file.filename());
        // Each file gets its own project, whose GSDML folder holds only that copy; the network
        // file is later read back against it.
        cfq::test::Temp_Folder project;
        const auto gsdml_folder = project / kGSDML_Folder_Name;
        std::filesystem::create_directories(gsdml_folder);
        std::filesystem::copy_file(file, gsdml_folder / file.filename());

        // This decode only lists the access points. Each device then gets a fresh decode of its
        // own, since Build_PROFINET_Device takes ownership of it.
        gsdml::TGSDML listing;
        ASSERT_TRUE(listing.Decode_GSDML(Folder_Text(gsdml_folder), name)) << name;
        TPROFINET_Device_List devices;
        for (const auto& dap : listing.ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList) {
            auto gsdml = std::make_unique<gsdml::TGSDML>();
            ASSERT_TRUE(gsdml->Decode_GSDML(Folder_Text(gsdml_folder), name));
            auto d =
                Build_PROFINET_Device(std::move(gsdml), listing.GetString_ExternalTextList(dap.ModuleInfo.Name),
                                      listing.GetString_ExternalTextList(dap.ModuleInfo.CategoryRef), dap.ID.str());
            const std::string where = name + " / " + d->DAP_ID;
            ASSERT_TRUE(d->DAP()) << where;
            EXPECT_EQ(d->DAP()->ID, dap.ID) << where;
            ASSERT_FALSE(d->SlotList.empty()) << where;
            // Slot 0 must hold the access point's own module.
            EXPECT_EQ(d->SlotList[0].Selected_Module, d->DAP_Module()) << where;
            EXPECT_FALSE(d->UpdateTimeVal.empty()) << where;
            Expect_Own_References(*d, where);
            Expect_Choices_Cover_The_Offer(*d, where, longest);
            d->IPAddress = "127.0.0.1";
            devices.push_back(std::move(d));
            ++daps_built;
        }

        const auto network_file = project / kNetwork_File_Name;
        Save_PROFINET_Network_Project(network_file, devices);
        // The network is read back against the same copies. The two lists are compared by their
        // written XML, so anything the file drops or changes shows up as a difference.
        auto result = Load_PROFINET_Network_Project(network_file, gsdml_folder, catalog);
        const TPROFINET_Device_List loaded = Take_Devices(result);
        EXPECT_TRUE(result.Complete) << name << ": " << result.Error;
        EXPECT_TRUE(result.Losses.empty()) << name << ": " << (result.Losses.empty() ? "" : result.Losses[0].Text);
        ASSERT_EQ(loaded.size(), devices.size()) << name;
        EXPECT_TRUE(PROFINET_Network_Xml(loaded) == PROFINET_Network_Xml(devices)) << name;
    }
    // Every file must give at least one device; files with more access points add more.
    EXPECT_GE(daps_built, files.size());
    // The modular heads offer long lists in several categories.
    EXPECT_GE(longest.choices, 100u) << longest.where;
    // The longest list must also span at least two category groups.
    EXPECT_GE(longest.groups, 2u) << longest.where;
}

}  // namespace
}  // namespace cfq::network::test
