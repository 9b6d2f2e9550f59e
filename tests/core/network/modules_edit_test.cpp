// The modules dialog's mark of a typed value (the catalog message and its
// values for each problem the value rules find), and what a subslot row
// takes: its flags and mnemonic only once a submodule is chosen, since the
// network file keeps them only then.
#include "core/network/modules_edit.h"

#include "core/messages/message_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cfq::network {
namespace {

TEST(Param_Value_Problem, EachProblemGivesItsMessage)
{
    struct Case {
        const char* type;
        const char* value;
        const char* allowed;
        int length;
        int number;  // 0: no mark
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"Float32", "1e39", "", 0, msg::kMod_Value_Not_Number, {"Float32"}},
        {"Integer16", "40000", "", 0, msg::kMod_Value_Out_Of_Type, {"Integer16", "-32768", "32767"}},
        {"Unsigned64", "-1", "", 0, msg::kMod_Value_Out_Of_Type, {"Unsigned64", "0", "18446744073709551615"}},
        {"Unsigned8", "11", "1..10 20", 0, msg::kMod_Value_Not_Allowed, {"1..10 20"}},
        {"VisibleString", "A\xC3\xA9xy", "", 3, msg::kMod_Value_Too_Long, {"4", "3"}},
        {"UnicodeString8", "\xE2\x82\xAC", "", 0, msg::kMod_Value_Not_Byte_Character, {"UnicodeString8"}},
        {"Float32", "1,5", "", 0, 0, {}},
        {"Unsigned64", "0xFFFFFFFFFFFFFFFF", "", 0, 0, {}},
        {"Unsigned8", "", "1..10", 0, 0, {}},  // empty: the default applies
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        TParam p;
        p.DataType = c.type;
        p.Value = c.value;
        p.AllowedValues = c.allowed;
        p.Length = c.length;
        p.DefaultValue = "300";
        const auto problem = Param_Value_Problem(p);
        ASSERT_EQ(problem.has_value(), c.number != 0);
        if (problem) {
            EXPECT_EQ(problem->Number, c.number);
            EXPECT_EQ(problem->Args, c.args);
        }
    }
}

TEST(Slot_Rows, Every_Slot_Has_A_Row_Even_When_Its_Module_Has_No_Subslot)
{
    TPROFINET_Module bare;  // a module without subslots
    TPROFINET_Module two;
    two.SubslotsList.resize(2);
    std::vector<TPROFINET_Slot> slots(3);
    slots[0].Select_Module(&bare);
    slots[1].Select_Module(&two);
    // slots[2]: no module
    const auto rows = Slot_Rows(slots);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ((std::pair{rows[0].Slot, rows[0].Subslot}), (std::pair{0, -1}));
    EXPECT_EQ((std::pair{rows[1].Slot, rows[1].Subslot}), (std::pair{1, 0}));
    EXPECT_EQ((std::pair{rows[2].Slot, rows[2].Subslot}), (std::pair{1, 1}));
    EXPECT_EQ((std::pair{rows[3].Slot, rows[3].Subslot}), (std::pair{2, -1}));
}

TEST(Slot_Rows, Descriptions_Are_Shown_Once_Per_Slot_And_Run)
{
    TPROFINET_Submodule channel;
    channel.Info = "Digital input, one channel";
    TPROFINET_Submodule diagnosis;
    diagnosis.Info = "Diagnosis of the module";
    TPROFINET_Module head;
    head.Info = "Eight digital inputs with diagnosis";
    head.SubslotsList.resize(4);
    std::vector<TPROFINET_Slot> slots(3);
    slots[0].Select_Module(&head);
    slots[1].Select_Module(&head);  // the same module again: its description again on its first row
    for (auto* slot : {&slots[0], &slots[1]}) {
        slot->SubSlotList[0].Select_Submodule(&channel);
        slot->SubSlotList[1].Select_Submodule(&channel);
        slot->SubSlotList[2].Select_Submodule(&diagnosis);
        slot->SubSlotList[3].Select_Submodule(&channel);
    }
    slots[1].SubSlotList[1].Select_Submodule(nullptr);  // a gap ends the run
    // slots[2]: no module
    const auto rows = Slot_Rows(slots);
    const auto shown = Slot_Row_Descriptions(slots, rows);
    ASSERT_EQ(shown.size(), rows.size());
    const std::string m = head.Info, c = channel.Info, d = diagnosis.Info;
    const std::vector<std::pair<std::string, std::string>> expected = {{m, c},   {"", ""}, {"", d}, {"", c}, {m, c},
                                                                       {"", ""}, {"", d},  {"", c}, {"", ""}};
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t r = 0; r < shown.size(); ++r) {
        EXPECT_EQ((std::pair{shown[r].Module, shown[r].Submodule}), expected[r]) << "row " << r;
        // The full texts stay at hand for every row.
        const auto full = Slot_Row_Full_Descriptions(slots, rows[r]);
        EXPECT_EQ(full.Module, rows[r].Slot < 2 ? m : "") << "row " << r;
        if (!shown[r].Submodule.empty()) {
            EXPECT_EQ(full.Submodule, shown[r].Submodule);
        }
    }
}

TEST(Subslot_Settings, Only_A_Subslot_With_A_Submodule_Takes_Flags_And_Mnemonic)
{
    TPROFINET_Submodule submodule;
    submodule.ID = "S1";
    TPROFINET_Subslot subslot;
    subslot.SubmodulesList = {&submodule};

    EXPECT_FALSE(Subslot_Settings_Editable(nullptr));  // a slot row without subslot
    EXPECT_FALSE(Subslot_Settings_Editable(&subslot));
    subslot.Select_Submodule(&submodule);
    EXPECT_TRUE(Subslot_Settings_Editable(&subslot));
    subslot.Select_Submodule(nullptr);
    EXPECT_FALSE(Subslot_Settings_Editable(&subslot));
}

}  // namespace
}  // namespace cfq::network
