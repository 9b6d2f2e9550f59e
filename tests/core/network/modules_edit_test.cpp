// The modules dialog's mark of a typed value (the catalog message and its
// values for each problem the value rules find), and what a subslot row
// takes: its flags and mnemonic only once a submodule is chosen, since the
// network file keeps them only then; the modules a slot offers, grouped by
// category and told apart by order number.
#include "core/network/modules_edit.h"

#include "core/messages/message_numbers.h"
#include "network_fixture.h"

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

// A module item with its category reference and order number (either may be empty).
std::string Categorised_Module(const std::string& id, const std::string& name_id, const std::string& category,
                               const std::string& order)
{
    std::string info = "<ModuleInfo" + (category.empty() ? std::string() : " CategoryRef=\"" + category + "\"") +
                       "><Name TextId=\"" + name_id + "\"/><InfoText TextId=\"T_Info\"/>";
    if (!order.empty()) info += "<OrderNumber Value=\"" + order + "\"/>";
    return "<ModuleItem ID=\"" + id + "\">" + info + "</ModuleInfo></ModuleItem>";
}

TEST(Module_Choices, Grouped_By_Category_In_Offer_Order_And_Told_Apart)
{
    // Two modules named "Digital" told apart by order number, two named
    // "Twin" without one told apart by ID; a category reference naming no
    // category item reads as its own text.
    struct Offered {
        const char* id;
        const char* name_id;
        const char* category;
        const char* order;
    };
    const std::vector<Offered> offered = {
        {"A", "N_Digital", "C_DI", "O-1"}, {"D", "N_Spare", "", ""}, {"B", "N_Out", "C_DO", "O-2"},
        {"C", "N_Digital", "C_DI", "O-3"}, {"E", "N_Twin", "", ""},  {"F", "N_Twin", "", ""},
        {"G", "N_Odd", "C_Unlisted", ""},
    };
    std::string refs;
    std::string modules;
    for (const auto& o : offered) {
        refs += std::string(R"(<ModuleItemRef AllowedInSlots="1" ModuleItemTarget=")") + o.id + "\"/>";
        modules += Categorised_Module(o.id, o.name_id, o.category, o.order);
    }
    auto f =
        test::Description(test::Dap(R"(ID="D" PhysicalSlots="0..1")", "<UseableModules>" + refs + "</UseableModules>"),
                          "<ModuleList>" + modules +
                              R"(</ModuleList><CategoryList><CategoryItem ID="C_DI" TextId="T_DI"/>)"
                              R"(<CategoryItem ID="C_DO" TextId="T_DO"/></CategoryList>)");
    f.texts = R"(<ExternalTextList><PrimaryLanguage><Text TextId="T_Dap" Value="Head"/>)"
              R"(<Text TextId="T_DI" Value="Digital inputs"/><Text TextId="T_DO" Value="Digital outputs"/>)"
              R"(<Text TextId="N_Digital" Value="Digital"/><Text TextId="N_Out" Value="Out"/>)"
              R"(<Text TextId="N_Spare" Value="Spare"/><Text TextId="N_Twin" Value="Twin"/>)"
              R"(<Text TextId="N_Odd" Value="Odd"/></PrimaryLanguage></ExternalTextList>)";
    const auto d = test::Build(f);
    const auto* slot = test::Slot(*d, 1);
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->ModulesList.size(), offered.size());

    using Group = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;  // texts and IDs
    std::vector<Group> groups;
    for (const auto& g : Module_Choice_Groups(*slot)) {
        auto& [category, choices] = groups.emplace_back(g.Category, std::vector<std::pair<std::string, std::string>>{});
        for (const auto& c : g.Choices)
            choices.emplace_back(c.Text, slot->ModulesList[static_cast<std::size_t>(c.Module)]->ID);
    }
    const std::vector<Group> expected = {
        {"Digital inputs", {{"Digital (O-1)", "A"}, {"Digital (O-3)", "C"}}},
        {"Digital outputs", {{"Out (O-2)", "B"}}},
        {"C_Unlisted", {{"Odd", "G"}}},
        {"", {{"Spare", "D"}, {"Twin [E]", "E"}, {"Twin [F]", "F"}}},
    };
    EXPECT_EQ(groups, expected);

    // Each choice's text finds its own module again; a bare name finds the first of that name.
    for (const auto& g : Module_Choice_Groups(*slot))
        for (const auto& c : g.Choices) {
            const auto* module = slot->ModulesList[static_cast<std::size_t>(c.Module)];
            EXPECT_EQ(Module_Choice_Index(*slot, c.Text), c.Module) << c.Text;
            EXPECT_EQ(Module_Choice_Text(*slot, *module), c.Text);
        }
    EXPECT_EQ(slot->ModulesList[static_cast<std::size_t>(Module_Choice_Index(*slot, "Digital"))]->ID, "A");
    EXPECT_EQ(Module_Choice_Index(*slot, "Digital (O-9)"), -1);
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
