// The sample device that comes with the program decodes and builds the
// slots and defaults it was designed for, and lands in an empty catalog.
#include "core/network/sample_device.h"
#include "core/network/network_model.h"
#include "core/shell/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace cfq::network::test {
namespace {

// Decodes the bundled sample with its own file name and builds the device from its single access
// point, passing an empty access point ID so the builder has to match on name and category
// instead.
std::unique_ptr<TPROFINET_Device> Sample_Device()
{
    auto g = std::make_unique<gsdml::TGSDML>();
    EXPECT_TRUE(g->Decode_GSDML_Bytes(std::string(Sample_GSDML_Bytes()), std::string(Sample_GSDML_File_Name())))
        << g->Decode_Failure();
    // The sample is expected to hold exactly one access point; if it held none, at(0) below would
    // throw std::out_of_range rather than read past the list.
    const auto& daps = g->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList;
    EXPECT_EQ(daps.size(), 1u);
    // Found by name and category, as a file without the access point's ID finds it.
    auto name = g->GetString_ExternalTextList(daps.at(0).ModuleInfo.Name);
    auto category = g->GetString_ExternalTextList(daps.at(0).ModuleInfo.CategoryRef);
    return Build_PROFINET_Device(std::move(g), std::move(name), std::move(category), {});
}

// Renders each subslot as "number name: selected submodule", with "-" when none is selected; an
// empty subslot name gives "1 : KIO-M8 Head", with a space before the colon.
std::vector<std::string> Subslot_Texts(const TPROFINET_Slot& slot)
{
    std::vector<std::string> out;
    for (const auto& s : slot.SubSlotList)
        out.push_back(std::to_string(s.SubslotNum) + " " + s.SubSlotName + ": " +
                      (s.Selected_SubModule ? s.Selected_SubModule->Name : "-"));
    return out;
}

TEST(Sample_Device, Decodes_And_Builds_The_Designed_Slots_And_Defaults)
{
    const auto d = Sample_Device();
    EXPECT_EQ(d->DeviceName, "KIO-M8 Head");
    EXPECT_EQ(d->DAP_ID, "DAP_KIO_M8");
    EXPECT_EQ(d->NameOfStation, "kio-m8-sample");
    EXPECT_EQ(d->MinDevInterval, 32);
    EXPECT_EQ(d->UpdateTimeVal, (std::vector<std::string>{"1", "2", "4", "8", "16", "32", "64", "128", "256", "512"}));
    EXPECT_TRUE(d->Warnings.empty());
    ASSERT_EQ(d->SlotList.size(), 6u);
    // Slots must be numbered 0 to 5 in list order, so the SlotList indexes used below equal slot
    // numbers.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d->SlotList[static_cast<std::size_t>(i)].SlotNum, i);

    const auto& head = d->SlotList[0];
    EXPECT_TRUE(head.Fixed);
    // Slot 0 carries the access point in subslot 1 and the interface and its two ports in subslots
    // 32768 to 32770.
    EXPECT_EQ(Subslot_Texts(head), (std::vector<std::string>{"1 : KIO-M8 Head", "32768 Interface: X1",
                                                             "32769 Port 1: X1 P1", "32770 Port 2: X1 P2"}));
    // The interface submodule's ident number 0x8000 equals its subslot number, 32768.
    EXPECT_EQ(head.SubSlotList[1].Selected_SubModule->IdentNumber, 0x8000u);

    const std::vector<std::string> modules{"DI 8 x 24 V DC", "DO 8 x 24 V DC / 0.5 A", "AI 2 x U/I",
                                           "DIO 4/4 x 24 V DC"};
    // Slots 1 to 5 all offer the same four modules; slots 1 to 4 preselect them in that order, and
    // slot 5 starts with nothing selected.
    for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(d->SlotList[i].ModNameList, modules) << i;
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(d->SlotList[i].Selected_Module->Name, modules[i - 1]);
    EXPECT_EQ(d->SlotList[5].Selected_Module, nullptr);
    EXPECT_EQ(d->SlotList[4].Selected_Module->ModuleIdentNumber, 0x400u);

    const auto& di8 = *d->SlotList[1].SubSlotList.at(0).Selected_SubModule;
    EXPECT_EQ(di8.DataLenIn, 1);
    EXPECT_EQ(di8.DataLenOut, 0);
    const auto& do8 = *d->SlotList[2].SubSlotList.at(0).Selected_SubModule;
    EXPECT_EQ(do8.DataLenOut, 1);
    EXPECT_EQ(do8.IdentNumber, 0x201u);

    // The analog module: two Integer16 inputs and one record with choices,
    // bit fields, an Unsigned16 and a VisibleString.
    const auto& ai = d->SlotList[3].SubSlotList.at(0);
    // Two Integer16 inputs give 2 × 2 = 4 bytes of input data.
    EXPECT_EQ(ai.Selected_SubModule->DataLenIn, 4);
    ASSERT_EQ(ai.ParametersList.size(), 1u);
    const auto& record = ai.ParametersList[0];
    EXPECT_EQ(record.GroupName, "Analog input settings");
    EXPECT_EQ(record.Ind, 128);
    EXPECT_EQ(record.Length, 14);
    ASSERT_EQ(record.Parameters_List.size(), 6u);
    const auto& range = record.Parameters_List[0];
    EXPECT_EQ(range.Name, "Measuring range");
    EXPECT_EQ(range.DefaultValue, "1");
    EXPECT_EQ(range.Discrete_Texts(), (std::vector<std::string>{"-10..+10 V", "0..10 V", "4..20 mA", "0..20 mA"}));
    // In this list, value 2 picks the third choice text.
    EXPECT_EQ(range.GetDiscreteByValue(2), "4..20 mA");
    EXPECT_EQ(record.Parameters_List[1].DataType, "Bit");
    EXPECT_EQ(record.Parameters_List[2].BitOffset, 1);
    EXPECT_EQ(record.Parameters_List[3].BitLength, 3);
    EXPECT_EQ(record.Parameters_List[3].DiscreteList.size(), 4u);
    EXPECT_EQ(record.Parameters_List[4].DataType, "Unsigned16");
    EXPECT_EQ(record.Parameters_List[4].DefaultValue, "50");
    EXPECT_EQ(record.Parameters_List[5].DataType, "VisibleString");
    EXPECT_EQ(record.Parameters_List[5].Length, 8);

    // The module with two subslots: a fixed input submodule, and outputs
    // with a choice of two.
    const auto& dio = d->SlotList[4];
    // Each subslot of a multi-subslot module keeps its own name and its own selection.
    EXPECT_EQ(Subslot_Texts(dio), (std::vector<std::string>{"1 Inputs: DI 4", "2 Outputs: DO 4"}));
    EXPECT_EQ(dio.SubSlotList[0].SubModNameList, (std::vector<std::string>{"DI 4"}));
    EXPECT_EQ(dio.SubSlotList[1].SubModNameList, (std::vector<std::string>{"DO 4", "DO 4 pulse"}));
    // SubmodulesList follows the order of SubModNameList, so index 1 is "DO 4 pulse", which has
    // both inputs and outputs and one parameter record.
    const auto* pulse = dio.SubSlotList[1].SubmodulesList[1];
    EXPECT_EQ(pulse->DataLenIn, 1);
    EXPECT_EQ(pulse->DataLenOut, 3);
    EXPECT_EQ(pulse->ParametersList.size(), 1u);
}

// Provide_Sample_Device reports true only when it writes the sample. It declines when the folder
// is missing, when the sample is already there, or when any other description is present.
TEST(Sample_Device, Is_Written_Into_A_Catalog_Without_Descriptions_Only)
{
    cfq::test::Temp_Folder dir;
    const auto catalog = dir / "PROFINET_Catalog";
    EXPECT_FALSE(Provide_Sample_Device(catalog));  // no folder
    std::filesystem::create_directory(catalog);
    // A file that is not a description does not stop the sample from being written.
    cfq::test::Write_Text(catalog / "notes.txt", "not a description");
    ASSERT_TRUE(Provide_Sample_Device(catalog));
    const auto written = catalog / Path_From_Utf8(Sample_GSDML_File_Name());
    EXPECT_EQ(cfq::test::Read_Text(written), Sample_GSDML_Bytes());
    EXPECT_FALSE(Provide_Sample_Device(catalog));  // it is there now

    // With the sample removed, the other description alone must block the write. An uppercase .XML
    // name still counts as a description.
    std::filesystem::remove(written);
    cfq::test::Write_Text(catalog / "OTHER.XML", "<x/>");
    EXPECT_FALSE(Provide_Sample_Device(catalog));
    EXPECT_FALSE(std::filesystem::exists(written));
}

}  // namespace
}  // namespace cfq::network::test
