// Data lengths of IO data, the submodule list with its two kinds, and the
// module and submodule lookups.
#include "core/gsdml/gsdml_model.h"

#include "core/gsdml/gsdml_fixture.h"

#include <gtest/gtest.h>

namespace cfq::gsdml::test {
namespace {

// The expected byte length of each DataType text is checked through GetLenData, and Get_Input is
// checked to be the sum of those lengths over the one Input that holds every item.
TEST(GsdmlModules, DataTypeLengths)
{
    // The last five rows give 0: the two unsized string types, a lower-case name, a name with a
    // trailing blank and an empty text. So a name must match exactly, case included, to get a
    // length.
    const std::pair<const char*, int> cases[] = {
        {"Integer8", 1},
        {"Unsigned8", 1},
        {"Boolean", 1},
        {"Unsigned8_S", 1},
        {"Integer16", 2},
        {"Unsigned8+Unsigned8", 2},
        {"N2", 2},
        {"X2", 2},
        {"Unipolar2.16", 2},
        {"OctetString2+Unsigned8", 3},
        {"Float32", 4},
        {"TimeOfDay without date indication", 4},
        {"F_MessageTrailer4Byte", 4},
        {"C4", 4},
        {"Float32+Status8", 5},
        {"Float32+Unsigned8", 5},
        {"F_MessageTrailer5Byte", 5},
        {"TimeOfDay with date indication", 6},
        {"TimeDifference with date indication", 6},
        {"Date", 7},
        {"Integer64", 8},
        {"Float64", 8},
        {"NetworkTime", 8},
        {"TimeStampDifferenceShort", 8},
        {"TimeStamp", 12},
        {"TimeStampDifference", 12},
        {"VisibleString", 0},
        {"OctetString", 0},
        {"unsigned8", 0},
        {"Unsigned8 ", 0},
        {"", 0},
    };
    std::string items;
    // One DataItem per row, in table order, so DataItemList[i] lines up with cases[i]. The row
    // text is pasted into the attribute unescaped, so a row must not contain a double quote.
    for (const auto& c : cases) items += std::string(R"(<DataItem DataType=")") + c.first + "\"/>";
    TGSDML g;
    ASSERT_TRUE(Decode(g, With_Process(R"(<SubmoduleList><SubmoduleItem ID="S"><IOData><Input>)" + items +
                                       "</Input></IOData></SubmoduleItem></SubmoduleList>")));
    const auto& read =
        As_Submodule(g.ProfileBody.ApplicationProcess.SubmoduleList->SubmoduleList.at(0))->IOData.Input->DataItemList;
    // Asserted before the loop, because the loop indexes cases with the read list's index; a
    // dropped item would shift every later comparison.
    ASSERT_EQ(read.size(), std::size(cases));
    int sum = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].GetLenData(), cases[i].second) << cases[i].first;
        // With this table the nonzero rows add up to 4·1 + 5·2 + 3 + 4·4 + 3·5 + 2·6 + 7 + 4·8 +
        // 2·12 = 123, and the zero rows add nothing.
        sum += cases[i].second;
    }
    // The submodule's input total comes from its items alone, so it must equal the running sum,
    // 123 for this table.
    EXPECT_EQ(As_Submodule(g.ProfileBody.ApplicationProcess.SubmoduleList->SubmoduleList.at(0))->IOData.Get_Input(),
              sum);
}

// Submodule S reads 6 input bytes: Float32+Status8 gives 5 and Unsigned8 gives 1. The Channel and
// the BitDataItem add nothing. Submodule T shows that Length="4" replaces the 2 bytes of
// Unsigned16.
TEST(GsdmlModules, LengthAttributeWinsAndSumsIgnoreChannelsAndBits)
{
    TGSDML g;
    ASSERT_TRUE(Decode(
        g,
        With_Process(
            R"(<SubmoduleList><SubmoduleItem ID="S" SubmoduleIdentNumber="0x10" API="0x3A00">)"
            R"(<IOData F_IO_StructureDescCRC="0xDEADBEEF"><Input Consistency="All items consistency">)"
            R"(<DataItem DataType="Float32+Status8" TextId="T1"/><Channel Number="1"><Data BitOffset="0" )"
            R"(BitLength="8"/><Quality Format="Qualifier"/></Channel><DataItem DataType="Unsigned8" UseAsBits="true">)"
            R"(<BitDataItem BitOffset="3" TextId="B3"/></DataItem></Input></IOData></SubmoduleItem>)"
            R"(<SubmoduleItem ID="T"><IOData><Output><DataItem DataType="Unsigned16" Length="4"/>)"
            R"(<DataItem DataType="VisibleString"/></Output></IOData></SubmoduleItem></SubmoduleList>)")));
    const auto& list = g.ProfileBody.ApplicationProcess.SubmoduleList->SubmoduleList;
    const auto& s = *As_Submodule(list[0]);
    EXPECT_EQ(s.SubmoduleIdentNumber, 0x10u);
    EXPECT_EQ(s.API, 0x3A00u);
    EXPECT_EQ(s.IOData.F_IO_StructureDescCRC, 0xDEADBEEFu);
    // 5 + 1 = 6. The Channel's BitLength of 8 is not counted a second time.
    EXPECT_EQ(s.IOData.Get_Input(), 6);
    EXPECT_EQ(s.IOData.Get_Output(), 0);  // no "Output"
    ASSERT_EQ(s.IOData.Input->ChannelList.size(), 1u);
    EXPECT_EQ(s.IOData.Input->ChannelList[0].Data.BitLength, 8);
    // Quality is optional and is present only because the Channel has a Quality child.
    ASSERT_TRUE(s.IOData.Input->ChannelList[0].Quality);
    // Index 1 is the Unsigned8 item with UseAsBits, and its bit items are kept as children of that
    // data item.
    EXPECT_EQ(s.IOData.Input->DataItemList[1].BitDataItemList.at(0).TextId, "B3");
    const auto& t = *As_Submodule(list[1]);
    // The Length of 4 plus 0 for VisibleString gives 4.
    EXPECT_EQ(t.IOData.Get_Output(), 4);
    // T has no Input element, so its input total is 0.
    EXPECT_EQ(t.IOData.Get_Input(), 0);
}

// A Channel without a Data child makes the whole decode fail, not just the channel.
TEST(GsdmlModules, ChannelWithoutDataFailsItsSubmodule)
{
    TGSDML g;
    EXPECT_FALSE(Decode(g, With_Process(R"(<SubmoduleList><SubmoduleItem ID="S"><IOData><Input>)"
                                        R"(<Channel Number="1"/></Input></IOData></SubmoduleItem></SubmoduleList>)")));
    // The failure text is the element path joined by '/', with each list item's position in
    // brackets starting at 1, then ": " and the reason.
    EXPECT_EQ(g.Decode_Failure(), "ApplicationProcess/SubmoduleList/SubmoduleItem[1]/IOData/Input/Channel[1]: no Data");
}

// Submodule and port items are kept in one list in file order, and a repeated ID is kept rather
// than rejected. Lookup by ID covers both kinds and returns the first match.
TEST(GsdmlModules, SubmoduleListKeepsBothKindsInOrderAndLooksUpEither)
{
    TGSDML g;
    ASSERT_TRUE(Decode(g, With_Process(R"(<SubmoduleList><SubmoduleItem ID="S1" RequiredSchemaVersion="V2.35">)"
                                       R"(<IOData/></SubmoduleItem><PortSubmoduleItem ID="P" SubslotNumber="32769" )"
                                       R"(TextId="Port 1" SubmoduleIdentNumber="0x8001"/><SubmoduleItem ID="S1">)"
                                       R"(<IOData/></SubmoduleItem></SubmoduleList>)")));
    const auto& list = *g.ProfileBody.ApplicationProcess.SubmoduleList;
    ASSERT_EQ(list.SubmoduleList.size(), 3u);
    // Is_Port tells the two kinds apart by position here: submodule, port, submodule.
    EXPECT_FALSE(Is_Port(list.SubmoduleList[0]));
    EXPECT_TRUE(Is_Port(list.SubmoduleList[1]));
    EXPECT_FALSE(Is_Port(list.SubmoduleList[2]));
    EXPECT_EQ(As_Port(list.SubmoduleList[1])->SubslotNumber, 32769);
    // A port with no RecordDataList element still reads as an empty parameter list rather than
    // failing.
    EXPECT_TRUE(As_Port(list.SubmoduleList[1])->RecordDataList.ParameterRecordDataItemList.empty());

    // The repeated S1 at index 2 does not replace the first one.
    EXPECT_EQ(list.Get_SubmoduleItem("S1"), &list.SubmoduleList[0]);  // the first of two
    EXPECT_EQ(list.Get_SubmoduleItem("P"), &list.SubmoduleList[1]);
    // The ID comparison is case-sensitive.
    EXPECT_EQ(list.Get_SubmoduleItem("s1"), nullptr);
    EXPECT_EQ(As_Submodule(list.SubmoduleList[0])->RequiredSchemaVersion, "V2.35");
}

// Three module items are decoded, including a second M1 and an M2 with an unreadable ident number.
// The test checks that lookup returns the first match and that the module's fields hold the
// expected values.
TEST(GsdmlModules, ModuleLookupAndModuleFields)
{
    TGSDML g;
    ASSERT_TRUE(Decode(
        g,
        With_Process(R"(<ModuleList><ModuleItem ID="M1" ModuleIdentNumber="0x00000020" PhysicalSubslots="1..4 7">)"
                     R"(<ModuleInfo CategoryRef="CAT" SubCategory1Ref="SUB"><Name TextId="N1"/><InfoText TextId="I1"/>)"
                     R"(<VendorName Value="Acme"/><OrderNumber Value="6ES7"/><Family MainFamily="I/O"/></ModuleInfo>)"
                     R"(<SubslotList><SubslotItem SubslotNumber="1" TextId="SS1"/></SubslotList>)"
                     R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="V1" FixedInSubslots="2" API="7"><IOData>)"
                     R"(<Input><DataItem DataType="Unsigned32"/></Input></IOData></VirtualSubmoduleItem>)"
                     R"(</VirtualSubmoduleList><UseableSubmodules><SubmoduleItemRef SubmoduleItemTarget="S1" )"
                     R"(AllowedInSubslots="2..3"/></UseableSubmodules></ModuleItem><ModuleItem ID="M2" )"
                     R"(ModuleIdentNumber="nope"><ModuleInfo><Name TextId="N2"/><InfoText TextId="I2"/></ModuleInfo>)"
                     R"(</ModuleItem><ModuleItem ID="M1"><ModuleInfo><Name TextId="dup"/><InfoText TextId="I"/>)"
                     R"(</ModuleInfo></ModuleItem></ModuleList>)")));
    const auto& list = *g.ProfileBody.ApplicationProcess.ModuleList;
    const auto* m1 = list.Get_ModuleItem("M1");
    // The first M1 is returned, not the later item with the same ID.
    ASSERT_EQ(m1, &list.ModuleItemList[0]);
    // The hex text "0x00000020" reads as 32.
    EXPECT_EQ(m1->ModuleIdentNumber, 32u);
    // The subslot ranges are kept as raw text and are not expanded into numbers.
    EXPECT_EQ(m1->PhysicalSubslots, "1..4 7");
    EXPECT_EQ(m1->ModuleInfo.CategoryRef, "CAT");
    EXPECT_EQ(m1->ModuleInfo.OrderNumber, "6ES7");
    ASSERT_TRUE(m1->ModuleInfo.Family);
    EXPECT_EQ(m1->ModuleInfo.Family->MainFamily, "I/O");
    const auto& v = m1->VirtualSubmoduleList->VirtualSubmoduleItelList.at(0);
    // FixedInSubslots is stored as text, as written.
    EXPECT_EQ(v.FixedInSubslots, "2");
    EXPECT_EQ(v.API, 7u);
    // Unsigned32 gives 4 input bytes.
    EXPECT_EQ(v.IOData.Get_Input(), 4);
    EXPECT_EQ(m1->UseableSubmodules->SubmoduleItemRefList.at(0).AllowedInSubslots, "2..3");
    EXPECT_EQ(list.Get_ModuleItem("M2")->ModuleIdentNumber, 1u);  // unreadable: 1
    // The ID lookup is case-sensitive, and both this lower-case ID and the absent M3 give nullptr.
    EXPECT_EQ(list.Get_ModuleItem("m2"), nullptr);
    EXPECT_EQ(list.Get_ModuleItem("M3"), nullptr);
}

}  // namespace
}  // namespace cfq::gsdml::test
