// Parameter records, their references and value lists, and the PROFIsafe record.
#include "core/gsdml/gsdml_model.h"

#include "core/gsdml/gsdml_fixture.h"

#include <gtest/gtest.h>

namespace cfq::gsdml::test {
namespace {

// A submodule whose record data list is `records`.
const TRecordDataList& Records_Of(TGSDML& g, const std::string& records, bool expect_ok = true)
{
    const bool ok = Decode(g, With_Process(R"(<SubmoduleList><SubmoduleItem ID="S"><IOData/><RecordDataList>)" +
                                           records + "</RecordDataList></SubmoduleItem></SubmoduleList>"));
    // On a mismatch the decode's failure text is printed, so the cause is shown.
    EXPECT_EQ(ok, expect_ok) << g.Decode_Failure();
    // The first submodule's record list is dereferenced without a check, and the returned
    // reference points into g, which must outlive it.
    return *As_Submodule(g.ProfileBody.ApplicationProcess.SubmoduleList->SubmoduleList.at(0))->RecordDataList;
}

// Of the two Const children only the first is used: data "0x01,0x02" at byte offset 4, while
// "0xFF" at offset 0 is ignored. Reference texts such as DefaultValue, AllowedValues and
// ValueItemTarget are kept raw.
TEST(GsdmlRecords, RecordKeepsTheFirstConstAndRawReferenceTexts)
{
    TGSDML g;
    const auto& list = Records_Of(
        g,
        R"(<ParameterRecordDataItem Index="0x100" Length="8" TransferSequence="2"><Name TextId="Rec"/>)"
        R"(<Const Data="0x01,0x02" ByteOffset="4"/><Const Data="0xFF" ByteOffset="0"/>)"
        R"(<Ref ID="R1" ValueItemTarget="VI" ByteOffset="1" BitOffset="3" BitLength="2" DataType="BitArea" )"
        R"(DefaultValue="0x10" AllowedValues="0..3" TextId="T_R1"/>)"
        R"(<Ref DataType="VisibleString" Length="12" Changeable="false" Visible="TRUE"/></ParameterRecordDataItem>)");
    ASSERT_EQ(list.ParameterRecordDataItemList.size(), 1u);
    const auto& rec = list.ParameterRecordDataItemList[0];
    // "0x100" reads as 256.
    EXPECT_EQ(rec.Index_, 0x100);
    EXPECT_EQ(rec.Length, 8);
    EXPECT_EQ(rec.TransferSequence, 2);
    EXPECT_EQ(rec.Name, "Rec");
    EXPECT_EQ(rec.ConstData, "0x01,0x02");
    EXPECT_EQ(rec.ByteOffset, 4);
    ASSERT_EQ(rec.RecordDataReferenceList.size(), 2u);
    const auto& r1 = rec.RecordDataReferenceList[0];
    EXPECT_EQ(r1.DefaultValue, "0x10");
    EXPECT_EQ(r1.AllowedValues, "0..3");
    EXPECT_EQ(r1.ValueItemTarget, "VI");
    EXPECT_EQ(r1.ByteOffset, 1u);
    EXPECT_EQ(r1.BitOffset, 3);
    EXPECT_EQ(r1.BitLength, 2);
    EXPECT_TRUE(r1.Changeable);  // absent: true
    EXPECT_TRUE(r1.Visible);
    const auto& r2 = rec.RecordDataReferenceList[1];
    EXPECT_FALSE(r2.Changeable);
    // "TRUE" passes the truth rule, and r2 sets no bit fields, only its Length.
    EXPECT_TRUE(r2.Visible);
    EXPECT_EQ(r2.Length, 12);
}

// A ValueItem without Assignments still reads, with an empty assignment list.
TEST(GsdmlRecords, ValueItemsWithAndWithoutAssignments)
{
    TGSDML g;
    ASSERT_TRUE(Decode(g, With_Process(R"(<ValueList><ValueItem ID="VI"><Help TextId="H"/><Assignments>)"
                                       R"(<Assign Content="0" TextId="Off"/><Assign Content="0x1" TextId="On"/>)"
                                       R"(</Assignments></ValueItem><ValueItem ID="Empty"/></ValueList>)")));
    const auto& items = g.ProfileBody.ApplicationProcess.ValueList->ValueItemList;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Help, "H");
    ASSERT_EQ(items[0].AssignmentsList.size(), 2u);
    // Content is kept as raw text; "0x1" is not turned into a number.
    EXPECT_EQ(items[0].AssignmentsList[1].Content, "0x1");
    EXPECT_EQ(items[0].AssignmentsList[1].TextId, "On");
    EXPECT_TRUE(items[1].AssignmentsList.empty());
}

// These are given in the order the safety record reads its parameters, since the reading stops at
// the first one it cannot find.
const char* const kSafetyParameters[] = {
    R"(<F_Check_iPar DefaultValue="Check" Changeable="true"/>)",
    R"(<F_SIL DefaultValue="SIL3" AllowedValues="SIL1 SIL2 SIL3"/>)",
    R"(<F_CRC_Length DefaultValue="3-Byte-CRC"/>)",
    R"(<F_CRC_Seed DefaultValue="CRC-Seed32"/>)",
    R"(<F_Block_ID DefaultValue="1"/>)",
    R"(<F_Par_Version DefaultValue="1"/>)",
    R"(<F_Source_Add DefaultValue="0x1234"/>)",
    R"(<F_Dest_Add DefaultValue="7" Visible="false"/>)",
    R"(<F_WD_Time DefaultValue="150"/>)",
    R"(<F_Par_CRC DefaultValue="0xFFFF1"/>)",
    R"(<F_iPar_CRC DefaultValue="0xFFFFFFFF"/>)",
};

// Drops every entry whose text contains left_out as a substring; nullptr keeps them all. The
// attributes of the wrapping element are always written.
std::string Safety_Record(const char* left_out)
{
    std::string s = R"(<F_ParameterRecordDataItem F_ParamDescCRC="0xBEEF" Index="0x200">)";
    for (const char* p : kSafetyParameters)
        if (!left_out || std::string(p).find(left_out) == std::string::npos) s += p;
    return s + "</F_ParameterRecordDataItem>";
}

TEST(GsdmlRecords, CompleteSafetyRecord)
{
    TGSDML g;
    const auto& f = *Records_Of(g, Safety_Record(nullptr)).F_ParameterRecordDataItem;
    EXPECT_EQ(f.F_ParamDescCRC, 0xBEEF);
    EXPECT_EQ(f.Index, 0x200);
    EXPECT_EQ(f.F_Check_iPar.DefaultValue, "Check");
    EXPECT_TRUE(f.F_Check_iPar.Changeable);
    // F_Check_iPar has no Visible attribute, and it reads as false here.
    EXPECT_FALSE(f.F_Check_iPar.Visible);
    EXPECT_EQ(f.F_SIL.AllowedValues, "SIL1 SIL2 SIL3");
    EXPECT_EQ(f.F_Block_ID.DefaultValue, 1);
    EXPECT_EQ(f.F_Source_Add.DefaultValue, 0x1234);
    EXPECT_FALSE(f.F_Dest_Add.Visible);
    EXPECT_EQ(f.F_Par_CRC.DefaultValue, 0xFFF1);  // a word keeps the low 16 bits
    ASSERT_TRUE(f.F_iPar_CRC);
    // The optional F_iPar_CRC is present and keeps all 32 bits.
    EXPECT_EQ(f.F_iPar_CRC->DefaultValue, 0xFFFFFFFFu);
    ASSERT_TRUE(f.F_CRC_Seed);
    // F_Passivation is not in the table, so it stays empty.
    EXPECT_FALSE(f.F_Passivation);
}

// A missing parameter stops the safety record, and everything after it keeps its defaults. The
// list and the decode still succeed, with no failure text.
TEST(GsdmlRecords, SafetyRecordStopsAtAMissingParameterAndTheListStillSucceeds)
{
    {
        TGSDML g;
        const auto& f = *Records_Of(g, Safety_Record("F_Check_iPar")).F_ParameterRecordDataItem;
        EXPECT_EQ(f.F_ParamDescCRC, 0xBEEF);  // attributes were read
        // F_Check_iPar is the first parameter, so leaving it out means nothing after it is read,
        // including F_SIL.
        EXPECT_EQ(f.F_SIL.DefaultValue, "");
        EXPECT_TRUE(f.F_SIL.Changeable);  // constructor defaults
        EXPECT_EQ(f.F_Source_Add.DefaultValue, 0);
        EXPECT_FALSE(f.F_CRC_Seed);
        EXPECT_FALSE(f.F_Passivation);
        EXPECT_FALSE(f.F_iPar_CRC);
        EXPECT_EQ(g.Decode_Failure(), "");
    }
    {
        TGSDML g;
        // With F_Block_ID left out, the parameters before it in the table are read and those after
        // it are not.
        const auto& f = *Records_Of(g, Safety_Record("F_Block_ID")).F_ParameterRecordDataItem;
        EXPECT_EQ(f.F_CRC_Length.DefaultValue, "3-Byte-CRC");  // read before the gap
        ASSERT_TRUE(f.F_CRC_Seed);
        EXPECT_EQ(f.F_Par_Version.DefaultValue, 0);  // after the gap: defaults
        EXPECT_EQ(f.F_WD_Time.DefaultValue, 0);
        EXPECT_FALSE(f.F_iPar_CRC);
    }
}

}  // namespace
}  // namespace cfq::gsdml::test
