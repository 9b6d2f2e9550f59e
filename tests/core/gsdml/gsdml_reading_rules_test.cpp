// The reading rules shared by every element reader, each shown once on a
// real element: attribute presence, the integer text rule with the row's
// fallback and the field's width, the truth text, strict numbers, single
// children, list walks and the propagation or ignoring of failures.
#include "core/gsdml/gsdml_model.h"

#include "core/gsdml/gsdml_fixture.h"

#include <gtest/gtest.h>

namespace cfq::gsdml::test {
namespace {

// The access point list is dereferenced without a check, and at(0) throws if it has no items.
// Callers assert that the decode succeeded before calling this.
const TDeviceAccessPointItem& First_Dap(const TGSDML& g)
{
    return g.ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList.at(0);
}

// An attribute that is missing leaves the constructor's value in place. An attribute that is
// present is always read, even when empty: an empty string field becomes "", and an empty integer
// text takes the row's fallback.
TEST(GsdmlReadingRules, AbsentAttributeKeepsDefaultPresentOneOverwritesEvenWhenEmpty)
{
    TGSDML absent;
    ASSERT_TRUE(Decode(absent, With_Daps("<DeviceAccessPointList>" + Dap(R"(ID="A")") + "</DeviceAccessPointList>")));
    EXPECT_EQ(First_Dap(absent).FixedInSlots, "0");
    EXPECT_EQ(First_Dap(absent).ModuleIdentNumber, 0u);  // default 0 ...

    TGSDML present;
    ASSERT_TRUE(
        Decode(present, With_Daps("<DeviceAccessPointList>" + Dap(R"(ID="A" FixedInSlots="" ModuleIdentNumber="")") +
                                  "</DeviceAccessPointList>")));
    EXPECT_EQ(First_Dap(present).FixedInSlots, "");
    EXPECT_EQ(First_Dap(present).ModuleIdentNumber, 1u);  // ... but fallback 1 for an unreadable text
}

// The lower-case "id" and the upper-case "FIXEDINSLOTS" are not recognised, so both fields keep
// their defaults.
TEST(GsdmlReadingRules, NamesAreCaseSensitive)
{
    TGSDML g;
    ASSERT_TRUE(Decode(
        g, With_Daps("<DeviceAccessPointList>" + Dap(R"(id="lower" FIXEDINSLOTS="3")") + "</DeviceAccessPointList>")));
    EXPECT_EQ(First_Dap(g).ID, "");
    EXPECT_EQ(First_Dap(g).FixedInSlots, "0");
}

// The integer text rule with the fallback of the row and the width of the field.
// The same text in two attributes of a module item.
struct Number_Case {
    // The same text is written into both attributes, so one row shows the shared parse and the two
    // widths and fallbacks.
    const char* text;
    std::uint32_t module_ident;   // cardinal, fallback 1
    std::uint16_t fieldbus_type;  // word, fallback 0
};

// googletest uses this overload to print a parameter, so a failure shows the quoted text instead
// of the struct's raw bytes.
void PrintTo(const Number_Case& c, std::ostream* out) { *out << "'" << c.text << "'"; }

class GsdmlNumberRule : public ::testing::TestWithParam<Number_Case> {};

// ModuleIdentNumber is a 32-bit field with fallback 1, and FieldbusType is a 16-bit field with
// fallback 0. A readable text is truncated to the field's width, and an unreadable one takes that
// field's fallback.
TEST_P(GsdmlNumberRule, ReadsTruncatesAndFallsBack)
{
    const auto& c = GetParam();
    TGSDML g;
    const std::string module =
        std::string(R"(<ModuleList><ModuleItem ID="M" ModuleIdentNumber=")") + c.text + R"(" FieldbusType=")" + c.text +
        R"("><ModuleInfo><Name TextId="N"/><InfoText TextId="I"/></ModuleInfo></ModuleItem></ModuleList>)";
    ASSERT_TRUE(Decode(g, With_Process(module)));
    const auto& m = g.ProfileBody.ApplicationProcess.ModuleList->ModuleItemList.at(0);
    EXPECT_EQ(m.ModuleIdentNumber, c.module_ident);
    EXPECT_EQ(m.FieldbusType, c.fieldbus_type);
}

// Worked rows: "70000" keeps 70000 − 65536 = 4464 in the word. Both "-1" and "0xFFFFFFFF" fill all
// the bits. Hex may be written with "0x", "$" or "x". The decimal 2147483648 is one past the
// largest signed 32-bit value and falls back, while the hex all-ones text is accepted as a bit
// pattern.
INSTANTIATE_TEST_SUITE_P(Texts, GsdmlNumberRule,
                         ::testing::Values(Number_Case{"0x00000020", 32, 32},
                                           Number_Case{"0xFFFFFFFF", 4294967295u, 0xFFFF},  // bit pattern, low 16 bits
                                           Number_Case{"$1F", 31, 31}, Number_Case{"x10", 16, 16},
                                           Number_Case{"  +7", 7, 7},                    // leading blanks and a sign
                                           Number_Case{"70000", 70000, 70000 & 0xFFFF},  // word keeps the low 16 bits
                                           Number_Case{"-1", 0xFFFFFFFFu, 0xFFFF},
                                           Number_Case{"42 ", 1, 0},  // trailing blank: fallback
                                           Number_Case{"", 1, 0}, Number_Case{"1..4", 1, 0},
                                           Number_Case{"2147483648", 1, 0}));  // decimal overflow: fallback

// Byte fields keep the low 8 bits of a readable number. Each field has its own fallback for
// unreadable text: 0 for NumberOfDeviceAccessAR and 1 for MaxSwitchOverTime.
TEST(GsdmlReadingRules, ByteFieldKeepsTheLowEightBitsAndOwnFallbacksApply)
{
    TGSDML g;
    ASSERT_TRUE(Decode(g, With_Daps("<DeviceAccessPointList>" +
                                    Dap(R"(ID="A" NumberOfImplicitAR="300" NumberOfDeviceAccessAR="zz")",
                                        R"(<SystemRedundancy MaxSwitchOverTime="fast" NumberOfAR_Sets="258"/>)") +
                                    "</DeviceAccessPointList>")));
    const auto& d = First_Dap(g);
    // 300 is 0x12C, so the byte keeps 0x2C = 44.
    EXPECT_EQ(d.NumberOfImplicitAR, 300 & 0xFF);
    EXPECT_EQ(d.NumberOfDeviceAccessAR, 0);
    ASSERT_TRUE(d.SystemRedundancy);
    EXPECT_EQ(d.SystemRedundancy->MaxSwitchOverTime, 1);  // fallback 1 for this row
    // 258 is 0x102, so the byte keeps 2.
    EXPECT_EQ(d.SystemRedundancy->NumberOfAR_Sets, 2);
    EXPECT_EQ(d.SystemRedundancy->MinRDHT, 1);  // absent: constructor default
}

// The truth text is trimmed and upper-cased, then compared with TRUE. Any other text, including
// "1", "yes", an empty text and a blank inside the word, reads as false.
TEST(GsdmlReadingRules, TruthTextIsTrimmedUpperCasedTrueOnly)
{
    const std::pair<const char*, bool> cases[] = {{" True ", true}, {"TRUE", true}, {"true\t", true}, {"1", false},
                                                  {"yes", false},   {"", false},    {"T RUE", false}};
    for (const auto& [text, expected] : cases) {
        // A fresh model for each row, so no value can carry over from an earlier row.
        TGSDML g;
        ASSERT_TRUE(Decode(g, With_Daps("<DeviceAccessPointList>" +
                                        Dap(std::string(R"(ID="A" MultipleWriteSupported=")") + text + "\"") +
                                        "</DeviceAccessPointList>")));
        EXPECT_EQ(First_Dap(g).MultipleWriteSupported, expected) << "'" << text << "'";
    }
}

// The delays of P1 are readable: a hex text and a decimal with leading blanks. The "1,5" of P2 is
// not a strict number. P3 is valid but comes after P2.
const char* const kPortsUnderDap =
    R"(<SystemDefinedSubmoduleList><InterfaceSubmoduleItem ID="IF" SubslotNumber="32768"/>)"
    R"(<PortSubmoduleItem ID="P1" SubslotNumber="32769" MaxPortTxDelay="0x10" MaxPortRxDelay="  12"/>)"
    R"(<PortSubmoduleItem ID="P2" SubslotNumber="32770" MaxPortTxDelay="1,5"/>)"
    R"(<PortSubmoduleItem ID="P3" SubslotNumber="32771"/></SystemDefinedSubmoduleList>)";

// P2's strict delay fails P2, and the port walk stops there. The access point ignores the failure
// of its child list, so the decode succeeds and records no failure text.
TEST(GsdmlReadingRules, StrictDelaysFailThePortWhichTheAccessPointIgnores)
{
    TGSDML g;
    ASSERT_TRUE(Decode(
        g, With_Daps("<DeviceAccessPointList>" + Dap(R"(ID="A")", kPortsUnderDap) + "</DeviceAccessPointList>")));
    const auto& ports = First_Dap(g).SystemDefinedSubmoduleList->PortSubmoduleItemList;
    ASSERT_EQ(ports.size(), 1u);  // the walk stopped at P2
    // "0x10" reads as 16, and the leading blanks of "  12" are accepted.
    EXPECT_EQ(ports[0].MaxPortTxDelay, 16);
    EXPECT_EQ(ports[0].MaxPortRxDelay, 12);
    EXPECT_EQ(g.Decode_Failure(), "");
}

// The same strict rule inside the ApplicationProcess submodule list is not ignored. The whole
// decode fails, and the failure text quotes the unreadable value.
TEST(GsdmlReadingRules, StrictDelayInTheSubmoduleListRejectsTheFile)
{
    TGSDML g;
    EXPECT_FALSE(Decode(g, With_Process(R"(<SubmoduleList><PortSubmoduleItem ID="P1" MaxPortRxDelay="abc"/>)"
                                        R"(</SubmoduleList>)")));
    EXPECT_EQ(g.Decode_Failure(),
              "ApplicationProcess/SubmoduleList/PortSubmoduleItem[1]: MaxPortRxDelay is not a number: \"abc\"");
}

// Measurement number "two" fails its item. The walk keeps only the first item and never reads item
// 3, yet the submodule and the file still decode.
TEST(GsdmlReadingRules, StrictMeasurementNumberTruncatesOnlyItsOwnList)
{
    TGSDML g;
    ASSERT_TRUE(Decode(
        g, With_Process(R"(<SubmoduleList><SubmoduleItem ID="S"><IOData/><PROFIenergy ProfileVersion="V1.2">)"
                        R"(<MeasurementList><MeasurementItem Number="1"><MeasurementValue ID="3" AccuracyDomain="1"/>)"
                        R"(</MeasurementItem><MeasurementItem Number="two"/><MeasurementItem Number="3"/>)"
                        R"(</MeasurementList></PROFIenergy></SubmoduleItem></SubmoduleList>)")));
    const auto* s = As_Submodule(g.ProfileBody.ApplicationProcess.SubmoduleList->SubmoduleList.at(0));
    ASSERT_TRUE(s && s->PROFIenergy && s->PROFIenergy->MeasurementList);
    const auto& items = s->PROFIenergy->MeasurementList->MeasurementItemList;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Number, 1);
    ASSERT_EQ(items[0].MeasurementValueList.size(), 1u);
    EXPECT_EQ(items[0].MeasurementValueList[0].ID, 3);
    // The PROFIenergy attribute is still read even though its measurement list was cut short.
    EXPECT_EQ(s->PROFIenergy->ProfileVersion, "V1.2");
}

// Floating-point values are decimal numbers (point or comma); anything else,
// including the words for infinity and not-a-number, reads as 0.
TEST(GsdmlReadingRules, FloatingPointValuesAreDecimalNumbersOrZero)
{
    // " 2,25 " shows that trimming and a comma as the decimal mark are allowed. "1.5x" shows that
    // trailing characters make the whole text read as 0, and "+-1" shows that only one sign is
    // accepted.
    const std::pair<const char*, float> cases[] = {
        {"1.5", 1.5f},  {" 2,25 ", 2.25f}, {"-0.5", -0.5f}, {"+3", 3.0f},        {"", 0.0f},    {"abc", 0.0f},
        {"1.5x", 0.0f}, {"NaN", 0.0f},     {"inf", 0.0f},   {"-INFINITY", 0.0f}, {"+-1", 0.0f},
    };
    std::string items;
    // One item per row in table order, so read[i] matches cases[i].
    for (const auto& c : cases)
        items += std::string(R"(<EnergySavingModeItem PowerConsumption=")") + c.first + R"("/>)";
    TGSDML g;
    ASSERT_TRUE(
        Decode(g, With_Process(R"(<SubmoduleList><SubmoduleItem ID="S"><IOData/><PROFIenergy>)"
                               R"(<EnergySavingModeList>)" +
                               items + "</EnergySavingModeList></PROFIenergy></SubmoduleItem></SubmoduleList>")));
    const auto* s = As_Submodule(g.ProfileBody.ApplicationProcess.SubmoduleList->SubmoduleList.at(0));
    const auto& read = s->PROFIenergy->EnergySavingModeList->EnergySavingModeItemList;
    ASSERT_EQ(read.size(), std::size(cases));
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(read[i].PowerConsumption, cases[i].second) << "'" << cases[i].first << "'";
}

// The list walk keeps only CategoryItem elements, in file order. It passes over the comment, the
// Unknown element and the bare text between items.
TEST(GsdmlReadingRules, ListWalkSkipsCommentsAndOtherNamesAndKeepsOrder)
{
    TGSDML g;
    ASSERT_TRUE(Decode(g, With_Process(R"(<CategoryList><CategoryItem ID="C1" TextId="T1"/><!-- a remark -->)"
                                       R"(<Unknown ID="X"/>text<CategoryItem ID="C2" TextId="T2">)"
                                       R"(<InfoText TextId="I2"/></CategoryItem></CategoryList>)")));
    const auto& list = g.ProfileBody.ApplicationProcess.CategoryList->CategoryList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].ID, "C1");
    EXPECT_EQ(list[1].ID, "C2");
    // The InfoText child's TextId is stored directly in the string field.
    EXPECT_EQ(list[1].InfoText, "I2");
}

TEST(GsdmlReadingRules, FailingItemStopsTheWalkAndPropagatesWithItsPath)
{
    const std::string good =
        R"(<ModuleItem ID="M%"><ModuleInfo><Name TextId="N"/><InfoText TextId="I"/></ModuleInfo></ModuleItem>)";
    // Replaces the single '%' in the template with n, giving IDs M1, M2 and M4.
    auto module = [&](char n) {
        std::string s = good;
        s.replace(s.find('%'), 1, 1, n);
        return s;
    };
    TGSDML g;
    // M3 has no Name, so its ModuleInfo fails. That failure ends the module walk and the whole
    // decode.
    EXPECT_FALSE(
        Decode(g, With_Process("<ModuleList>" + module('1') + module('2') +
                               R"(<ModuleItem ID="M3"><ModuleInfo><InfoText TextId="I"/></ModuleInfo></ModuleItem>)" +
                               module('4') + "</ModuleList>")));
    // The bracketed 3 is the failing item's position among the ModuleItem elements, counted from
    // 1.
    EXPECT_EQ(g.Decode_Failure(), "ApplicationProcess/ModuleList/ModuleItem[3]/ModuleInfo: no Name");
    const auto& items = g.ProfileBody.ApplicationProcess.ModuleList->ModuleItemList;
    ASSERT_EQ(items.size(), 2u);  // the failing item is discarded, the rest not read
    EXPECT_EQ(items[1].ID, "M2");
    EXPECT_FALSE(g.ProfileBody.ApplicationProcess.ExternalTextList);  // nothing after the failure is read
}

// V2 has no IOData, which fails that item. V3 would be valid but comes after the gap.
const char* const kVirtualListWithGap =
    R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="V1"><IOData/></VirtualSubmoduleItem>)"
    R"(<VirtualSubmoduleItem ID="V2"/><VirtualSubmoduleItem ID="V3"><IOData/></VirtualSubmoduleItem>)"
    R"(</VirtualSubmoduleList>)";

// Under an access point the failing virtual submodule list is ignored. Only V1 is kept, and V3 is
// never read.
TEST(GsdmlReadingRules, AccessPointIgnoresAFailingChildAndKeepsWhatWasRead)
{
    TGSDML g;
    ASSERT_TRUE(Decode(
        g, With_Daps("<DeviceAccessPointList>" + Dap(R"(ID="A")", kVirtualListWithGap) + "</DeviceAccessPointList>")));
    const auto& list = First_Dap(g).VirtualSubmoduleList->VirtualSubmoduleItelList;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].ID, "V1");
    // FixedInSubslots is absent on V1, so it keeps its constructor default of "1".
    EXPECT_EQ(list[0].FixedInSubslots, "1");
}

// Under a ModuleItem the same list fails the decode, and the path runs down to the item at
// position 2.
TEST(GsdmlReadingRules, ModuleItemPropagatesTheSameFailure)
{
    TGSDML g;
    EXPECT_FALSE(Decode(g, With_Process(std::string(R"(<ModuleList><ModuleItem ID="M"><ModuleInfo><Name TextId="N"/>)"
                                                    R"(<InfoText TextId="I"/></ModuleInfo>)") +
                                        kVirtualListWithGap + "</ModuleItem></ModuleList>")));
    EXPECT_EQ(g.Decode_Failure(),
              "ApplicationProcess/ModuleList/ModuleItem[1]/VirtualSubmoduleList/VirtualSubmoduleItem[2]: no IOData");
}

// A single child is taken from the first element with its name, so the second SubslotList is never
// read.
TEST(GsdmlReadingRules, SingleChildIsTheFirstOfItsName)
{
    TGSDML g;
    ASSERT_TRUE(Decode(g, With_Daps("<DeviceAccessPointList>" +
                                    Dap(R"(ID="A")", R"(<SubslotList><SubslotItem SubslotNumber="1" TextId="S1"/>)"
                                                     R"(</SubslotList><SubslotList><SubslotItem SubslotNumber="1" )"
                                                     R"(TextId="second"/></SubslotList>)") +
                                    "</DeviceAccessPointList>")));
    EXPECT_EQ(First_Dap(g).Get_SubslotName(1), "S1");
}

}  // namespace
}  // namespace cfq::gsdml::test
