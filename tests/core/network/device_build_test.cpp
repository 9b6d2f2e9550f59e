// Building a device from its description: slot and subslot list texts, the
// placement of modules and submodules, the access point's own subslots, the
// update and answer times, and the copies that slots and subslots hold.
#include "network_fixture.h"

#include "core/messages/message_numbers.h"
#include "core/network/slot_list_text.h"

#include <gtest/gtest.h>

namespace cfq::network::test {
namespace {

// ---- list texts ---------------------------------------------------------------

struct List_Case {
    // The text as it would appear in an attribute such as AllowedInSlots.
    const char* text;
    // Expected numbers in order of appearance, with each range expanded inclusively.
    std::vector<int> numbers;
};

TEST(Slot_List_Text, Reads_Every_Item_And_Range)
{
    // Whitespace, tabs included, separates items, and "a..b" expands inclusively. A backward range
    // yields nothing, and an item that doesn't read as numbers ("x", "-1..2") is skipped without
    // stopping the rest. "0x10" reads as hex 16.
    const List_Case cases[] = {
        {"0..3", {0, 1, 2, 3}},
        {"1..3 5", {1, 2, 3, 5}},
        {"3..1", {}},
        {"x 2", {2}},
        {"  7\t", {7}},
        {"-1..2 4", {4}},
        {"1 .. 2", {1, 2}},  // three items: "1", an empty range "..", "2"
        {"0x10", {16}},
        {"1 2 3", {1, 2, 3}},
        {"4 5", {4, 5}},
        {"1..2 7..8", {1, 2, 7, 8}},
        {"5", {5}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto list = Read_List_Text(c.text);
        EXPECT_EQ(list.Numbers, c.numbers) << '"' << c.text << '"';
        // None of these texts comes near the expansion cap, so Capped must stay false for all of
        // them.
        EXPECT_FALSE(list.Capped) << c.text;
    }
}

// The cap of 0x7FFF = 32767 numbers counts across all items of one text, not per range.
TEST(Slot_List_Text, Expands_At_Most_0x7FFF_Numbers_Per_Text)
{
    // Both ends fit in 32 bits, but the range would expand far past 32767 numbers, so it is
    // dropped whole and Capped is set.
    const auto huge = Read_List_Text("0..2147483647");
    EXPECT_TRUE(huge.Numbers.empty());
    EXPECT_TRUE(huge.Capped);
    // Beyond 32 bits an end is no number at all: skipped like any unreadable item.
    const auto beyond = Read_List_Text("0..4294967295");
    EXPECT_TRUE(beyond.Numbers.empty());
    // Capped stays false because the item was never read as a range, so nothing was cut.
    EXPECT_FALSE(beyond.Capped);

    // 1..32767 is exactly 32767 numbers, the cap itself, so it is kept in full.
    const auto full = Read_List_Text("1..32767");
    EXPECT_EQ(full.Numbers.size(), 32767u);
    EXPECT_FALSE(full.Capped);

    // The range that would pass the cap is left out whole; what fits stays.
    const auto over = Read_List_Text("3 0..32766 9");
    // "3" makes a count of 1, and 0..32766 would add 32767 for a total of 32768, so that range is
    // dropped. "9" still fits after it, so reading goes on past a refused range.
    EXPECT_EQ(over.Numbers, (std::vector<int>{3, 9}));
    EXPECT_TRUE(over.Capped);
}

// ---- slots and modules ------------------------------------------------------------

TEST(Device_Build, Physical_Slots_Around_The_Access_Point_Slot)
{
    // FixedInSlots="0" puts the access point's own module in slot 0, and PhysicalSlots 0..3 adds
    // empty slots 1 to 3.
    const auto d = Build(Description(Dap(R"(ID="D" PhysicalSlots="0..3" FixedInSlots="0")")));
    EXPECT_EQ(Slot_Numbers(*d), (std::vector<int>{0, 1, 2, 3}));
    ASSERT_TRUE(d->DAP_Module());
    EXPECT_TRUE(d->SlotList[0].Fixed);
    EXPECT_EQ(d->SlotList[0].Selected_Module, d->DAP_Module());
    EXPECT_EQ(d->DAP_Module()->ID, "D");
    EXPECT_EQ(d->DAP_Module()->Name, "Head");
    EXPECT_EQ(d->DAP_Module()->ModuleIdentNumber, 0u);
    // The access point's slot offers no names to choose from, because its module is fixed rather
    // than picked.
    EXPECT_TRUE(d->SlotList[0].ModNameList.empty());
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_FALSE(d->SlotList[i].Fixed);
        EXPECT_EQ(d->SlotList[i].Selected_Module, nullptr);
        EXPECT_TRUE(d->SlotList[i].ModulesList.empty());
    }
}

TEST(Device_Build, Allowed_And_Used_Slots_Offer_In_Order_And_Select_With_Subslot_Copies)
{
    // A is allowed in 1..3 and 5, while B is allowed and also used in slot 2 only. Slot 5 lies
    // outside PhysicalSlots.
    const auto d = Build(Description(
        Dap(R"(ID="D" PhysicalSlots="0..3")",
            R"(<UseableModules><ModuleItemRef ModuleItemTarget="A" AllowedInSlots="1..3 5"/>)"
            R"(<ModuleItemRef ModuleItemTarget="B" AllowedInSlots="2" UsedInSlots="2"/></UseableModules>)"),
        "<ModuleList>" + Module("A") +
            Module("B", "",
                   "<VirtualSubmoduleList>" + Submodule("VB", "<IOData/>", "", "1") + "</VirtualSubmoduleList>") +
            "</ModuleList>"));
    // The slots are the union of PhysicalSlots (0..3) and every AllowedInSlots number (which adds
    // 5), in ascending order.
    EXPECT_EQ(Slot_Numbers(*d), (std::vector<int>{0, 1, 2, 3, 5}));
    for (const int n : {1, 3, 5}) {
        const auto* s = Slot(*d, n);
        EXPECT_EQ(s->ModNameList, (std::vector<std::string>{"A"})) << n;
        EXPECT_EQ(s->Selected_Module, nullptr) << n;
    }
    const auto* s2 = Slot(*d, 2);
    // Offered names follow the order of the ModuleItemRef entries, so A comes before B.
    EXPECT_EQ(s2->ModNameList, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(s2->ModulesList.size(), 2u);
    EXPECT_EQ(s2->ModulesList[0], d->ModulesList[0].get());
    EXPECT_EQ(s2->ModulesList[1], d->ModulesList[1].get());
    // UsedInSlots="2" preselects B in slot 2, while the slots that only allow A stay unselected.
    EXPECT_EQ(s2->Selected_Module, d->ModulesList[1].get());
    ASSERT_EQ(s2->SubSlotList.size(), 1u);
    // Selecting a module copies its subslot list into the slot instead of sharing the module's
    // template. Edits in the slot therefore never reach the template.
    EXPECT_NE(&s2->SubSlotList[0], &d->ModulesList[1]->SubslotsList[0]);
    EXPECT_EQ(s2->SubSlotList[0].Selected_SubModule->ID, "VB");
    // The virtual submodule arrives already selected, and its subslot is marked fixed.
    EXPECT_TRUE(s2->SubSlotList[0].Fixed);
}

TEST(Device_Build, Backward_Ranges_Place_Nothing_And_Unreadable_Items_Are_Skipped)
{
    const auto d = Build(
        Description(Dap(R"(ID="D")", R"(<UseableModules><ModuleItemRef ModuleItemTarget="A" AllowedInSlots="3..1"/>)"
                                     R"(<ModuleItemRef ModuleItemTarget="B" AllowedInSlots="x 2"/></UseableModules>)"),
                    "<ModuleList>" + Module("A") + Module("B") + "</ModuleList>"));
    // A's "3..1" is backward, so A is placed nowhere. In B's "x 2" only "x" is skipped, leaving
    // slot 2, and slot 0 is present without any PhysicalSlots.
    EXPECT_EQ(Slot_Numbers(*d), (std::vector<int>{0, 2}));
    EXPECT_EQ(Slot(*d, 2)->ModNameList, (std::vector<std::string>{"B"}));
}

TEST(Device_Build, Fixed_Module_Replaces_What_A_Slot_Offered_And_Stays_Changeable)
{
    const auto d = Build(Description(
        Dap(R"(ID="D" PhysicalSlots="0..1")",
            R"(<UseableModules><ModuleItemRef ModuleItemTarget="A" AllowedInSlots="1"/>)"
            R"(<ModuleItemRef ModuleItemTarget="B" FixedInSlots="1 4"/><ModuleItemRef ModuleItemTarget="Z" AllowedInSlots="1"/>)"
            R"(</UseableModules>)"),
        "<ModuleList>" + Module("A") + Module("B") + "</ModuleList>"));
    // Slot 4 exists only because of FixedInSlots, since PhysicalSlots stops at 1.
    EXPECT_EQ(Slot_Numbers(*d), (std::vector<int>{0, 1, 4}));
    for (const int n : {1, 4}) {
        const auto* s = Slot(*d, n);
        // B's fixed placement leaves B as the only offered name. Neither A, listed before it, nor
        // Z, listed after it, remains.
        EXPECT_EQ(s->ModNameList, (std::vector<std::string>{"B"}));
        EXPECT_EQ(s->Selected_Module, d->ModulesList[1].get());
        // Unlike the access point slot, a slot filled by FixedInSlots is not marked Fixed, so the
        // user can still change its module.
        EXPECT_FALSE(s->Fixed);
    }
}

// ---- subslots and submodules --------------------------------------------------------

TEST(Device_Build, Physical_Subslots_Place_Every_Item)
{
    // "1 2 3" and "1..3" are the list form and the range form of the same three subslots.
    const auto d = Build(
        Description(Dap(R"(ID="D")", R"(<UseableModules><ModuleItemRef ModuleItemTarget="M3" FixedInSlots="1"/>)"
                                     R"(<ModuleItemRef ModuleItemTarget="R3" FixedInSlots="2"/></UseableModules>)"),
                    "<ModuleList>" + Module("M3", R"(PhysicalSubslots="1 2 3")") +
                        Module("R3", R"(PhysicalSubslots="1..3")") + "</ModuleList>"));
    EXPECT_EQ(Subslot_Numbers(d->ModulesList[0]->SubslotsList), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Subslot_Numbers(d->ModulesList[1]->SubslotsList), (std::vector<int>{1, 2, 3}));
    // Slot 2 selected R3, so its subslots are a copy of R3's and carry the same numbers.
    EXPECT_EQ(Subslot_Numbers(Slot(*d, 2)->SubSlotList), (std::vector<int>{1, 2, 3}));
    for (const auto& s : d->ModulesList[1]->SubslotsList) {
        // Physical subslots with no submodule reference are empty, unselected and not fixed.
        EXPECT_FALSE(s.Fixed);
        EXPECT_TRUE(s.SubmodulesList.empty());
        EXPECT_EQ(s.Selected_SubModule, nullptr);
    }
}

TEST(Device_Build, Used_In_Subslots_Applies_Every_Item)
{
    const std::string submodules = "<SubmoduleList>" + Submodule("S") + "</SubmoduleList>";
    // The module is named "R" when the used text is a range (second character '.') and "L"
    // otherwise. The two forms thus build two modules with the same submodule reference.
    const auto module = [](const char* used) {
        return Module(
            used[1] == '.' ? "R" : "L", "",
            std::string(
                R"(<UseableSubmodules><SubmoduleItemRef SubmoduleItemTarget="S" AllowedInSubslots="1..2" UsedInSubslots=")") +
                used + R"("/></UseableSubmodules>)");
    };
    const auto d = Build(
        Description(Dap(R"(ID="D")", R"(<UseableModules><ModuleItemRef ModuleItemTarget="L" FixedInSlots="1"/>)"
                                     R"(<ModuleItemRef ModuleItemTarget="R" FixedInSlots="2"/></UseableModules>)"),
                    "<ModuleList>" + module("1 2") + module("1..2") + "</ModuleList>" + submodules));
    const auto& listed = d->ModulesList[0]->SubslotsList;  // "1 2"
    const auto& ranged = d->ModulesList[1]->SubslotsList;  // "1..2"
    ASSERT_EQ(Subslot_Numbers(listed), (std::vector<int>{1, 2}));
    ASSERT_EQ(Subslot_Numbers(ranged), (std::vector<int>{1, 2}));
    // UsedInSubslots preselects S in both subslots, whether the subslots were written as a list or
    // as a range.
    EXPECT_EQ(listed[0].Selected_SubModule, d->SubmoduleList[0].get());
    EXPECT_EQ(listed[1].Selected_SubModule, d->SubmoduleList[0].get());
    EXPECT_EQ(ranged[0].Selected_SubModule, d->SubmoduleList[0].get());
    EXPECT_EQ(ranged[1].Selected_SubModule, d->SubmoduleList[0].get());
    // Preselection does not remove S from the offered names, since AllowedInSubslots still covers
    // subslot 2.
    EXPECT_EQ(listed[1].SubModNameList, (std::vector<std::string>{"S"}));
}

TEST(Device_Build, Fixed_Submodule_In_A_Physical_Subslot_Gets_Its_Parameter_Groups)
{
    const auto d = Build(Description(
        Dap(R"(ID="D")", R"(<UseableModules><ModuleItemRef ModuleItemTarget="M" FixedInSlots="1"/></UseableModules>)"),
        "<ModuleList>" +
            Module(
                "M", R"(PhysicalSubslots="1..2")",
                R"(<SubslotList><SubslotItem SubslotNumber="2" TextId="T_Two"/></SubslotList>)"
                R"(<UseableSubmodules><SubmoduleItemRef SubmoduleItemTarget="S" FixedInSubslots="2"/></UseableSubmodules>)") +
            "</ModuleList><SubmoduleList>" + Submodule("S", "<IOData/>", Record(7, {"P1", "P2"})) +
            "</SubmoduleList>"));
    const auto& subslots = Slot(*d, 1)->SubSlotList;
    ASSERT_EQ(Subslot_Numbers(subslots), (std::vector<int>{1, 2}));
    const auto& two = subslots[1];
    // The SubslotItem's TextId becomes the subslot's name.
    EXPECT_EQ(two.SubSlotName, "T_Two");
    // As with modules, a FixedInSubslots submodule is preselected, but the subslot is not marked
    // Fixed.
    EXPECT_FALSE(two.Fixed);
    EXPECT_EQ(two.SubModNameList, (std::vector<std::string>{"S"}));
    // Record 7 becomes one parameter group, copied into the subslot when S is selected.
    ASSERT_EQ(two.ParametersList.size(), 1u);
    EXPECT_EQ(two.ParametersList[0].Ind, 7);
    ASSERT_EQ(two.ParametersList[0].Parameters_List.size(), 2u);
    EXPECT_EQ(two.ParametersList[0].Parameters_List[1].Name, "P2");
    EXPECT_EQ(two.ParametersList[0].Parameters_List[1].ByteOffset, 1);
    // Subslot 1 has no submodule, so it carries no parameter groups; groups only come with a
    // selected submodule.
    EXPECT_TRUE(subslots[0].ParametersList.empty());
}

TEST(Device_Build, Access_Point_Subslots_From_Virtual_Interface_And_Port_Submodules)
{
    // Subslot 1 comes from both the virtual submodule and PhysicalSubslots, while 32768 comes from
    // the interface and 32769 from the port. Of the physical list, only 2 and 9 are new.
    const auto d = Build(Description(Dap(
        R"(ID="D" PhysicalSubslots="1 2 9")",
        R"(<SubslotList><SubslotItem SubslotNumber="1" TextId="T_One"/><SubslotItem SubslotNumber="32768" TextId="T_If"/></SubslotList>)"
        R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="V" SubmoduleIdentNumber="5" API="0x3A00" FixedInSubslots="1">)"
        R"(<IOData><Input><DataItem DataType="Unsigned16"/></Input></IOData></VirtualSubmoduleItem></VirtualSubmoduleList>)"
        R"(<SystemDefinedSubmoduleList><InterfaceSubmoduleItem ID="IF" SubslotNumber="32768" TextId="T_IfName" )"
        R"(SubmoduleIdentNumber="0x8000" ParameterizationDisallowed="true"/>)"
        R"(<PortSubmoduleItem ID="P1" SubslotNumber="32769" TextId="T_P1" SubmoduleIdentNumber="0x8001"/>)"
        R"(</SystemDefinedSubmoduleList>)")));
    const auto& subslots = d->SlotList[0].SubSlotList;
    // Virtual, interface, port, then the physical subslots not yet there.
    ASSERT_EQ(Subslot_Numbers(subslots), (std::vector<int>{1, 32768, 32769, 2, 9}));
    // The first three are defined by the access point itself. Each is fixed and holds exactly its
    // one submodule, already selected, with no names to pick from.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(subslots[i].Fixed) << i;
        ASSERT_EQ(subslots[i].SubmodulesList.size(), 1u);
        EXPECT_EQ(subslots[i].Selected_SubModule, subslots[i].SubmodulesList[0]);
        EXPECT_TRUE(subslots[i].SubModNameList.empty());
    }
    EXPECT_EQ(subslots[0].SubSlotName, "T_One");
    // One Unsigned16 input item gives 2 input bytes.
    EXPECT_EQ(subslots[0].Selected_SubModule->DataLenIn, 2);
    const auto& itf = *subslots[1].Selected_SubModule;
    // The subslot name comes from the SubslotItem numbered 32768, while the interface item's own
    // TextId becomes the submodule's Name.
    EXPECT_EQ(subslots[1].SubSlotName, "T_If");
    EXPECT_EQ(itf.ID, "IF");
    EXPECT_EQ(itf.Name, "T_IfName");
    EXPECT_EQ(itf.IdentNumber, 0x8000u);
    EXPECT_EQ(itf.API, 0x3A00u);  // the last virtual submodule's
    EXPECT_TRUE(itf.ParameterizationDisallowed);
    EXPECT_EQ(subslots[2].Selected_SubModule->ID, "P1");
    // The port takes the same API as the interface.
    EXPECT_EQ(subslots[2].Selected_SubModule->API, 0x3A00u);
    // No SubslotItem names 32769, so the port subslot's name stays empty even though the port item
    // has a TextId.
    EXPECT_EQ(subslots[2].SubSlotName, "");
    // Physical subslot 2 is left free for the user.
    EXPECT_FALSE(subslots[3].Fixed);
}

TEST(Device_Build, Parameters_With_Choices_From_The_Value_List)
{
    // The record has index 0xFFFF and length 3, with constant data at byte 1. It also holds a
    // 3-bit field at bit 2 of byte 0, whose choices come from value item VI.
    const std::string record =
        R"(<RecordDataList><ParameterRecordDataItem Index="0xFFFF" Length="3"><Name TextId="T_Rec"/>)"
        R"(<Const ByteOffset="1" Data="0x01,0x02"/><Ref ByteOffset="0" BitOffset="2" BitLength="3" DataType="BitArea" )"
        R"(DefaultValue="1" AllowedValues="0..3" ValueItemTarget="VI" TextId="T_Mode"/></ParameterRecordDataItem></RecordDataList>)";
    const auto d = Build(Description(
        Dap(R"(ID="D")", R"(<UseableModules><ModuleItemRef ModuleItemTarget="M" FixedInSlots="1"/></UseableModules>)"),
        "<ModuleList>" +
            Module("M", "",
                   "<VirtualSubmoduleList>" + Submodule("V", "<IOData/>", record, "1") + "</VirtualSubmoduleList>") +
            R"(</ModuleList><ValueList><ValueItem ID="VX"><Assignments><Assign Content="9" TextId="T_No"/></Assignments></ValueItem>)"
            R"(<ValueItem ID="VI"><Assignments><Assign Content="0" TextId="T_Off"/><Assign Content="0x1" TextId="T_On"/>)"
            R"(<Assign Content="?" TextId="T_Odd"/></Assignments></ValueItem></ValueList>)"));
    const auto& groups = Slot(*d, 1)->SubSlotList[0].ParametersList;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].GroupName, "T_Rec");
    // 0xFFFF is read as hex, giving 65535.
    EXPECT_EQ(groups[0].Ind, 65535);
    // The Const data is kept as its attribute text, not turned into bytes.
    EXPECT_EQ(groups[0].DataConst, "0x01,0x02");
    EXPECT_EQ(groups[0].DataByteOffset, 1);
    EXPECT_EQ(groups[0].Length, 3);
    const auto& p = groups[0].Parameters_List.at(0);
    EXPECT_EQ(p.BitOffset, 2);
    EXPECT_EQ(p.BitLength, 3);
    EXPECT_EQ(p.DataType, "BitArea");
    EXPECT_EQ(p.DefaultValue, "1");
    EXPECT_EQ(p.AllowedValues, "0..3");
    // Value starts empty, and DefaultValue is kept apart from it.
    EXPECT_EQ(p.Value, "");
    // Only VI's assignments are used, in document order. VX is ignored even though it comes first.
    EXPECT_EQ(p.Discrete_Texts(), (std::vector<std::string>{"T_Off", "T_On", "T_Odd"}));
    ASSERT_EQ(p.DiscreteList.size(), 3u);
    // "0x1" is read as hex 1.
    EXPECT_EQ(p.DiscreteList[1].Value, 1);
    EXPECT_EQ(p.DiscreteList[2].Value, 0);  // unreadable content reads as 0
    EXPECT_EQ(p.GetDiscreteByValue(1), "T_On");
    // A value with no assignment gives an empty text.
    EXPECT_EQ(p.GetDiscreteByValue(5), "");
    EXPECT_EQ(p.GetValueByDiscrete("T_Odd"), 0);
    // Lookup by text is case-sensitive and gives -1 when no text matches. "T_Odd" still maps to 0,
    // the value its unreadable content was read as.
    EXPECT_EQ(p.GetValueByDiscrete("t_on"), -1);
}

TEST(Device_Build, Range_Beyond_The_Cap_Is_Named_In_A_Warning)
{
    const auto d = Build(Description(
        Dap(R"(ID="D")",
            R"(<UseableModules><ModuleItemRef ModuleItemTarget="A" AllowedInSlots="0..2147483647 3"/></UseableModules>)"),
        "<ModuleList>" + Module("A") + "</ModuleList>"));
    // The capped range adds nothing, but "3" after it is still placed.
    EXPECT_EQ(Slot_Numbers(*d), (std::vector<int>{0, 3}));
    ASSERT_EQ(d->Warnings.size(), 1u);
    EXPECT_EQ(d->Warnings[0].Message, msg::kNet_Range_Not_Expanded);
    // The warning subject holds the whole attribute text and the module ID, so the item can be
    // found in the description.
    EXPECT_NE(d->Warnings[0].Subject.find(R"(AllowedInSlots="0..2147483647 3")"), std::string::npos);
    EXPECT_NE(d->Warnings[0].Subject.find("A"), std::string::npos);
}

// ---- finding the access point ------------------------------------------------------

// Two access points with the same name text and category, told apart by ID only.
const std::string kTwin_Daps = Dap(R"(ID="First" PhysicalSlots="0..1" DNS_CompatibleName="first")", "", "T_Dap", "C") +
                               Dap(R"(ID="Second" PhysicalSlots="0..2" DNS_CompatibleName="second")", "", "T_Dap", "C");

TEST(Device_Build, The_Access_Point_ID_Finds_The_Second_Of_Two_Twins)
{
    // The fourth argument, an access point ID, picks Second even though First also matches the
    // name and category and comes earlier.
    const auto by_id = Build(Description(kTwin_Daps), "Head", "C", "Second");
    ASSERT_TRUE(by_id->DAP());
    EXPECT_EQ(by_id->DAP()->ID, "Second");
    EXPECT_EQ(Slot_Numbers(*by_id), (std::vector<int>{0, 1, 2}));
    // The station name comes from the chosen access point's DNS_CompatibleName.
    EXPECT_EQ(by_id->NameOfStation, "second");
    EXPECT_TRUE(by_id->Warnings.empty());

    // Without the ID (an older file): the first of that name, whose ID is then kept.
    const auto by_name = Build(Description(kTwin_Daps), "Head", "C");
    EXPECT_EQ(by_name->DAP()->ID, "First");
    // The ID found by name lookup is stored in DAP_ID.
    EXPECT_EQ(by_name->DAP_ID, "First");
    EXPECT_EQ(Slot_Numbers(*by_name), (std::vector<int>{0, 1}));
    EXPECT_EQ(by_name->NameOfStation, "second");  // the last access point of that name gives the default

    // An ID the description no longer holds: found by name, with a warning.
    const auto gone = Build(Description(kTwin_Daps), "Head", "C", "Third");
    EXPECT_EQ(gone->DAP()->ID, "First");
    ASSERT_EQ(gone->Warnings.size(), 1u);
    // The unknown ID falls back to name lookup, which again finds First, and the warning
    // kNet_DAP_ID_Not_Found is added.
    EXPECT_EQ(gone->Warnings[0].Message, msg::kNet_DAP_ID_Not_Found);
}

TEST(Device_Build, No_Access_Point_Gives_No_Slots_And_No_Update_Times)
{
    // "Other" matches no access point's name.
    const auto d = Build(Description(kTwin_Daps), "Other");
    EXPECT_EQ(d->DAP(), nullptr);
    EXPECT_TRUE(d->SlotList.empty());
    EXPECT_TRUE(d->UpdateTimeVal.empty());
    // SendClock and ReductionRadio keep 32 and 2 here, yet UpdateTimeVal stays empty instead of
    // getting the "2" fallback that an access point without timing gets.
    EXPECT_EQ(d->SendClock, 32);
    EXPECT_EQ(d->ReductionRadio, 2);
    ASSERT_EQ(d->Warnings.size(), 1u);
    EXPECT_EQ(d->Warnings[0].Message, msg::kNet_DAP_Not_Found);
}

// ---- timing ---------------------------------------------------------------------

std::string Timed_Dap(const std::string& timing, const std::string& attributes = R"(ID="D")")
{
    // TimingProperties is placed under the interface submodule's ApplicationRelations, where the
    // build reads it.
    return Dap(attributes, R"(<SystemDefinedSubmoduleList><InterfaceSubmoduleItem ID="IF" SubslotNumber="32768">)"
                           R"(<ApplicationRelations>)" +
                               timing +
                               R"(</ApplicationRelations></InterfaceSubmoduleItem></SystemDefinedSubmoduleList>)");
}

TEST(Device_Timing, Update_Times_Per_Send_Clock_And_Ratio)
{
    auto d = Build(Description(Timed_Dap(R"(<TimingProperties SendClock="8 16 32" ReductionRatio="1 2"/>)")));
    // Update times are listed by send clock, then by ratio, as clock × ratio / 32 ms. For example,
    // 8×1 gives 0.25, 16×1 gives 0.5 and 32×2 gives 2. Equal times are kept as separate entries.
    EXPECT_EQ(d->UpdateTimeVal, (std::vector<std::string>{"0.25", "0.5", "0.5", "1", "1", "2"}));
    EXPECT_EQ(d->SendClock, 32);  // untouched until an update time is chosen
    EXPECT_EQ(d->ReductionRadio, 2);
    // Index 3 is 16×2, or 1 ms, and choosing it is what sets SendClock and ReductionRadio.
    ASSERT_TRUE(d->CheckUpdateTime(3));
    EXPECT_EQ(d->SendClock, 16);
    EXPECT_EQ(d->ReductionRadio, 2);
    d->UpdateTime = 3;
    long double ms = 0;
    EXPECT_TRUE(d->CheckAnswerTime(0, ms));
    // The answer time is the update time times (index + 3), so index 0 at 1 ms gives 3 ms.
    EXPECT_EQ(ms, 3.0L);
}

TEST(Device_Timing, Update_Times_That_Share_A_Time_Name_Their_Send_Clock_And_Ratio)
{
    auto d = Build(Description(Timed_Dap(R"(<TimingProperties SendClock="8 16 32" ReductionRatio="1 2"/>)")));
    // A time that appears once gets a plain label. Times that appear twice are told apart by send
    // clock and ratio.
    const auto labels = d->Update_Time_Labels();
    std::vector<std::string> shown;
    for (const auto& label : labels) shown.push_back(English_Text(label));
    EXPECT_EQ(shown,
              (std::vector<std::string>{"0.25 ms", "0.5 ms (send clock 8, ratio 2)", "0.5 ms (send clock 16, ratio 1)",
                                        "1 ms (send clock 16, ratio 2)", "1 ms (send clock 32, ratio 1)", "2 ms"}));
    // Each entry is still the UpdateTime index of the pair it names.
    ASSERT_EQ(labels.size(), d->UpdateTimeVal.size());
    for (int k = 0; k < static_cast<int>(labels.size()); ++k) {
        const auto& label = labels[static_cast<std::size_t>(k)];
        ASSERT_TRUE(d->CheckUpdateTime(k)) << k;
        EXPECT_EQ(label.Args.at(0), d->UpdateTimeVal[static_cast<std::size_t>(k)]);
        // Only pair labels carry the clock and ratio as arguments 1 and 2.
        if (label.Number != msg::kNet_Update_Time_Pair) continue;
        EXPECT_EQ(label.Args.at(1), std::to_string(d->SendClock)) << k;
        EXPECT_EQ(label.Args.at(2), std::to_string(d->ReductionRadio)) << k;
    }
}

TEST(Device_Timing, Answer_Time_Up_To_1920_ms_Passes)
{
    auto d = Build(Description(Timed_Dap(R"(<TimingProperties SendClock="32" ReductionRatio="1 64"/>)")));
    // 32×1/32 is 1 ms and 32×64/32 is 64 ms.
    EXPECT_EQ(d->UpdateTimeVal, (std::vector<std::string>{"1", "64"}));
    d->UpdateTime = 1;  // 64 ms
    long double ms = 0;
    EXPECT_TRUE(d->CheckAnswerTime(27, ms));  // factor 30
    EXPECT_EQ(ms, 1920.0L);
    // Index 28 gives 64 × 31 = 1984 ms, over the limit, and ms is still filled in when the check
    // fails.
    EXPECT_FALSE(d->CheckAnswerTime(28, ms));
    EXPECT_EQ(ms, 1984.0L);
    // A whole number is written without a fraction.
    EXPECT_EQ(Time_Text(ms), "1984");
}

TEST(Device_Timing, Access_Point_Without_Timing_Offers_Two_ms)
{
    const auto d = Build(Description(Dap(R"(ID="D")")));
    // Without TimingProperties, the defaults of clock 32 and ratio 2 give 32×2/32 = 2 ms.
    EXPECT_EQ(d->UpdateTimeVal, (std::vector<std::string>{"2"}));
    EXPECT_EQ(d->Values_SendClock, (std::vector<int>{32}));
    EXPECT_EQ(d->Values_ReductionRadio, (std::vector<int>{2}));
}

TEST(Device_Timing, Unreadable_Lists_Fall_Back_With_A_Warning)
{
    // Neither list yields a value, so both fall back to 32 and 2, each with its own warning, send
    // clock first.
    const auto d = Build(Description(Timed_Dap(R"(<TimingProperties SendClock="x" ReductionRatio="1..4 -2"/>)")));
    EXPECT_EQ(d->Values_SendClock, (std::vector<int>{32}));
    EXPECT_EQ(d->Values_ReductionRadio, (std::vector<int>{2}));
    EXPECT_EQ(d->UpdateTimeVal, (std::vector<std::string>{"2"}));
    ASSERT_EQ(d->Warnings.size(), 2u);
    EXPECT_EQ(d->Warnings[0].Message, msg::kNet_No_Send_Clock);
    EXPECT_EQ(d->Warnings[1].Message, msg::kNet_No_Reduction_Ratio);
    long double ms = 0;
    EXPECT_TRUE(d->CheckAnswerTime(0, ms));
    // 2 ms × 3 gives 6 ms.
    EXPECT_EQ(ms, 6.0L);
}

TEST(Device_Timing, Minimum_Device_Interval_Refuses_And_Keeps_The_Previous_Pair)
{
    auto d = Build(Description(Timed_Dap(R"(<TimingProperties SendClock="8 16 32" ReductionRatio="1 2"/>)",
                                         R"(ID="D" MinDeviceInterval="32")")));
    // MinDeviceInterval is compared with clock × ratio.
    EXPECT_EQ(d->MinDevInterval, 32);
    ASSERT_TRUE(d->CheckUpdateTime(3));   // 16 x 2 = 32: exactly the minimum
    EXPECT_FALSE(d->CheckUpdateTime(0));  // 8 x 1 = 8: faster than the device can
    // A refused choice leaves the pair chosen before it in place.
    EXPECT_EQ(d->SendClock, 16);
    EXPECT_EQ(d->ReductionRadio, 2);
    // Index 6 is one past the six entries and is refused in the same way.
    EXPECT_FALSE(d->CheckUpdateTime(6));  // outside the list
    EXPECT_EQ(d->SendClock, 16);
    // Index 5 is 32×2 = 64, which is not below 32, so it is accepted.
    EXPECT_TRUE(d->CheckUpdateTime(5));
    EXPECT_EQ(d->SendClock, 32);
}

// ---- copies -----------------------------------------------------------------------

TEST(Device_Copies, Subslot_Copies_Share_References_And_Own_Their_Values)
{
    const auto d = Build(Description(
        Dap(R"(ID="D")", R"(<UseableModules><ModuleItemRef ModuleItemTarget="M" FixedInSlots="1"/></UseableModules>)"),
        "<ModuleList>" +
            Module("M", "",
                   "<VirtualSubmoduleList>" + Submodule("V", "<IOData/>", Record(1, {"P"}), "1") +
                       "</VirtualSubmoduleList>") +
            "</ModuleList>"));
    // A value copy of the device's slot 1, which the edits below change.
    auto slot = *Slot(*d, 1);
    slot.SubSlotList[0].Mnemonic = "m";
    slot.SubSlotList[0].ParametersList[0].Parameters_List[0].Value = "5";
    TPROFINET_Slot other;
    // Copy_SubSlot_List keeps the submodule pointers pointing at the device's submodules, while
    // Mnemonic and parameter values are copied.
    other.Copy_SubSlot_List(slot.SubSlotList);
    ASSERT_EQ(other.SubSlotList.size(), 1u);
    EXPECT_EQ(other.SubSlotList[0].Selected_SubModule, slot.SubSlotList[0].Selected_SubModule);
    EXPECT_EQ(other.SubSlotList[0].SubmodulesList, slot.SubSlotList[0].SubmodulesList);
    EXPECT_EQ(other.SubSlotList[0].Mnemonic, "m");
    EXPECT_EQ(other.SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "5");
    other.SubSlotList[0].ParametersList[0].Parameters_List[0].Value = "6";
    // Editing the copy's value leaves the source subslot's value unchanged.
    EXPECT_EQ(slot.SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "5");
    // The templates never change.
    EXPECT_EQ(d->ModulesList[0]->SubslotsList[0].ParametersList[0].Parameters_List[0].Value, "");
    // Editing the value copy did not reach the device's own slot.
    EXPECT_EQ(Slot(*d, 1)->SubSlotList[0].Mnemonic, "");
}

TEST(Device_Copies, Slot_Choices_Of_A_Working_Copy_Come_Back_As_The_Devices_Own_Templates)
{
    auto d = Build(Description(
        Dap(R"(ID="D")", R"(<UseableModules><ModuleItemRef ModuleItemTarget="A" AllowedInSlots="1" UsedInSlots="1"/>)"
                         R"(<ModuleItemRef ModuleItemTarget="B" AllowedInSlots="1"/></UseableModules>)"),
        "<ModuleList>" + Module("A") +
            Module("B", "",
                   "<VirtualSubmoduleList>" + Submodule("VB", "<IOData/>", Record(2, {"P"}), "1") +
                       "</VirtualSubmoduleList>") +
            "</ModuleList>"));
    {
        // A working copy as the modules dialog makes one: module copies.
        std::vector<std::unique_ptr<TPROFINET_Module>> copies;
        // Working slots are value copies. Their ModulesList pointers are then switched to heap
        // copies that die at the closing brace.
        std::vector<TPROFINET_Slot> working = d->SlotList;
        for (auto& slot : working) {
            std::vector<const TPROFINET_Module*> offered;
            for (const auto* m : slot.ModulesList) {
                copies.push_back(std::make_unique<TPROFINET_Module>(*m));
                offered.push_back(copies.back().get());
            }
            slot.ModulesList = offered;
        }
        // Index 1 of slot 1 is B's copy, so the slot's subslots are filled from that copy's
        // templates.
        working[1].Select_Module(working[1].ModulesList[1]);  // B, by its copy
        working[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value = "7";
        // Slot 0 loses its subslots, yet it must still come back with the access point's own
        // module.
        working[0].SubSlotList.clear();
        ASSERT_TRUE(d->Take_Slot_Choices(working));
        // An empty list is refused, and the checks below show the choices taken just before it
        // stay in place.
        ASSERT_FALSE(d->Take_Slot_Choices({}));
    }
    // The copies are gone; the device refers to its own templates only.
    EXPECT_EQ(d->SlotList[0].Selected_Module, d->DAP_Module());
    // The selection of B's copy maps back to the device's own B, so no pointer is left to the
    // destroyed copies.
    EXPECT_EQ(d->SlotList[1].Selected_Module, d->ModulesList[1].get());
    ASSERT_EQ(d->SlotList[1].SubSlotList.size(), 1u);
    EXPECT_EQ(d->SlotList[1].SubSlotList[0].Selected_SubModule->ID, "VB");
    // The parameter value edited in the working copy is carried over.
    EXPECT_EQ(d->SlotList[1].SubSlotList[0].ParametersList[0].Parameters_List[0].Value, "7");
}

TEST(Device_Copies, Selecting_No_Module_Or_Submodule_Clears_What_Lies_Below)
{
    TPROFINET_Submodule s;
    s.ParametersList.resize(2);
    TPROFINET_Subslot subslot;
    // Selecting a submodule copies its parameter groups into the subslot.
    subslot.Select_Submodule(&s);
    EXPECT_EQ(subslot.ParametersList.size(), 2u);
    subslot.Select_Submodule(nullptr);
    EXPECT_TRUE(subslot.ParametersList.empty());
    TPROFINET_Module m;
    // A module template with two subslots, each a copy of the subslot above.
    m.SubslotsList = {subslot, subslot};
    TPROFINET_Slot slot;
    slot.Select_Module(&m);
    EXPECT_EQ(slot.SubSlotList.size(), 2u);
    slot.Select_Module(nullptr);
    // Selecting no module empties the slot's subslots in the same way that selecting no submodule
    // empties a subslot's parameter groups.
    EXPECT_TRUE(slot.SubSlotList.empty());
}

}  // namespace
}  // namespace cfq::network::test
