// Adding a device whose description has the file name of a different copy in
// the project: nothing happens until asked; replacing rebuilds the network
// with the new copy and tells what that drops; keeping builds the device from
// the project's copy.
#include "core/network/description_replace.h"
#include "core/network/network_edit.h"
#include "core/network/sample_device.h"
#include "core/shell/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace cfq::network {
namespace {

using test::Read_Text;
using test::Temp_Folder;
using test::Write_Text;

class Description_Copy : public ::testing::Test {
protected:
    void SetUp() override
    {
        newer = old_copy;
        const std::string offered = R"(ModuleItemTarget="MOD_DO8" AllowedInSlots="1..5")";
        const auto at = newer.find(offered);
        ASSERT_NE(at, std::string::npos);
        newer.replace(at, offered.size(), R"(ModuleItemTarget="MOD_DO8" AllowedInSlots="1..2")");
        std::filesystem::create_directories(source.parent_path());
        Write_Text(source, newer);
        Write_Text(old_source, old_copy);
        // A device of the old copy with DO 8 in slot 5, which the newer one no longer offers there.
        ASSERT_EQ(Add_Device_From_Description(devices, old_source, gsdml, "", "", "DAP_KIO_M8"), TAdd_Outcome::Added);
        auto& slot5 = devices[0]->SlotList[5];
        ASSERT_EQ(slot5.ModulesList.at(1)->ID, "MOD_DO8");
        slot5.Select_Module(slot5.ModulesList[1]);
    }

    Temp_Folder dir;
    std::filesystem::path gsdml = dir / "P" / "GSDML";
    std::filesystem::path name = Path_From_Utf8(Sample_GSDML_File_Name());
    std::filesystem::path old_source = dir / name;
    std::filesystem::path source = dir / "catalog" / name;
    std::string old_copy{Sample_GSDML_Bytes()};
    std::string newer;
    TPROFINET_Device_List devices;
    TMessage_Catalog catalog;
};

TEST_F(Description_Copy, Adding_Asks_Replaces_Or_Keeps_As_Told)
{
    struct Case {
        TDescription_Copy copy;
        TAdd_Outcome outcome;
        const std::string* copy_after;
    };
    const Case cases[] = {
        {TDescription_Copy::Ask, TAdd_Outcome::Copy_Differs, &old_copy},
        {TDescription_Copy::Keep_Project_Copy, TAdd_Outcome::Added, &old_copy},
        {TDescription_Copy::Replace, TAdd_Outcome::Added, &newer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.copy));
        Write_Text(gsdml / name, old_copy);
        TPROFINET_Device_List list;
        EXPECT_EQ(Add_Device_From_Description(list, source, gsdml, "", "", "DAP_KIO_M8", c.copy), c.outcome);
        EXPECT_EQ(list.size(), c.outcome == TAdd_Outcome::Added ? 1u : 0u);
        EXPECT_EQ(Read_Text(gsdml / name), *c.copy_after);
    }
    // The same bytes under the same name: nothing to ask.
    Write_Text(gsdml / name, newer);
    TPROFINET_Device_List list;
    EXPECT_EQ(Add_Device_From_Description(list, source, gsdml, "", "", "DAP_KIO_M8"), TAdd_Outcome::Added);
}

TEST_F(Description_Copy, The_Preview_Rebuilds_The_Network_And_Lists_What_It_Drops)
{
    const auto replacement = Preview_Description_Replacement(devices, gsdml, source, catalog);
    ASSERT_EQ(replacement.Losses.size(), 1u);
    EXPECT_EQ(replacement.Losses[0].SlotNum, 5);
    EXPECT_NE(Loss_Lines(replacement.Losses).find(replacement.Losses[0].Text), std::string::npos);
    ASSERT_EQ(replacement.Devices.size(), 1u);
    EXPECT_EQ(replacement.Devices[0]->SlotList[5].Selected_Module, nullptr);
    // The project is left as it was.
    EXPECT_EQ(Read_Text(gsdml / name), old_copy);
    EXPECT_NE(devices[0]->SlotList[5].Selected_Module, nullptr);

    // A description that changes nothing the network uses drops nothing.
    Write_Text(source, old_copy);
    EXPECT_TRUE(Preview_Description_Replacement(devices, gsdml, source, catalog).Losses.empty());
}

}  // namespace
}  // namespace cfq::network
