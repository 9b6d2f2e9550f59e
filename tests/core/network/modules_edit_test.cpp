// What the modules dialog lets a subslot row take: its flags and mnemonic
// only once a submodule is chosen, since the network file keeps them only then.
#include "core/network/modules_edit.h"

#include <gtest/gtest.h>

namespace cfq::network {
namespace {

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
