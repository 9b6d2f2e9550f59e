/*
 * Checks the message catalog's built-in texts in three ways. Sampled numbers must hold exact
 * strings. Every number below kSize must hold some text, with unused numbers holding a single
 * blank. Load_Builtin must put back entries that were overwritten. Each test builds its own
 * TMessage_Catalog, so no test depends on another's changes.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/messages/message_catalog.h"

namespace cfq {
namespace {

TEST(Builtin_Texts, Dialog_Texts_Are_Exact)
{
    // Each pair is a message number and its expected text, compared byte for byte. Wording,
    // spelling and leading or trailing blanks (as in 9, 304, 306 and 2250) are all part of what is
    // pinned.
    const std::pair<int, const char*> cases[] = {
        {0, "Begin"},
        {8, "Step 8"},
        {9, "None Configuration Opened "},
        {11, "Opened Configuration of the Converter : "},
        {27, "Wait Until the Catalog is Loaded"},
        {106, "Error! Name project is not valid because directory already exists"},
        {202, "List of Avaliable Configurations"},
        {304, "Selected Language : "},
        {306, " / "},
        {318, "?"},
        {414, "Insert Third byte of SubNet Mask"},
        {455, "Error PROFINET Master!! Gateway IP 4 must be between 0 and 255"},
        {469, "Do you want to exit without saving changes?"},
        {901, "Error in the Copy values!!! Copy a valid row before Paste it"},
        {1015, "Firmware + Configuration"},
        {1037, "Error!!! Check the Ip Address"},
        {1120, "Update Time [ms]"},
        {1133, "Update Time must be major or equal to "},
        {1225, "Different Word"},
        {1307, "Insert a PROFINET Device in Catalog"},
        {1764, "CAN"},
        {1766, "Select Baudrate to use in CAN Port"},
        {2231, "Select the Type of CAN for each CAN Frame (2.0A 11 bits of CobID or 2.0B 29 bits of CobID"},
        {2240, "Insert the position of array where put the byte 6 of CAN frame"},
        {2244, "Error row "},
        {2250, " or None"},
        {2257, "!! Byte8 must be between 0 and "},
        {2308, "N"},
        {2322, "Byte7"},
        {2333, "Select the Type of CAN for each CAN Frame (2.0A 11 bits of CobID or 2.0B 29 bits of CobID"},
        {2343, "Insert the position of array to place in byte 6 of CAN frame"},
        {2349, "!! CobID must be between 0x00000000 and 0x1FFFFFFF"},
        {2354, "!! Byte2 must be between 0 and "},
        {2362, "OnCMD"},
        {2363, "Enable or Disable the possibility to send the CAN Frame by Command"},
    };
    const TMessage_Catalog catalog;
    // EXPECT rather than ASSERT reports every mismatching entry in one run, and the streamed
    // number names which entry failed.
    for (const auto& [n, text] : cases) EXPECT_EQ(catalog.Message(n), text) << "message " << n;
}

TEST(Builtin_Texts, Every_Entry_Has_A_Text_And_Unused_Ones_Are_A_Blank)
{
    const TMessage_Catalog catalog;
    // ASSERT stops at the first empty text, since later checks assume no entry below kSize is
    // empty.
    for (int n = 0; n < TMessage_Catalog::kSize; ++n) {
        ASSERT_FALSE(catalog.Message(n).empty()) << "message " << n;
    }
    // These numbers have no dialog text, yet they must hold a single space rather than an empty
    // string, which is what lets the loop above pass.
    for (const int unused : {28, 67, 111, 425, 1000, 1233, 1767, 2260, 2299, 2366, 3279}) {
        EXPECT_EQ(catalog.Message(unused), " ") << "message " << unused;
    }
}

TEST(Builtin_Texts, Load_Builtin_Restores_Every_Entry)
{
    TMessage_Catalog catalog;
    // One used entry (11) and one unused entry (3279) are overwritten, so the test shows that
    // Load_Builtin restores blanks as well as real texts.
    catalog.Set_Message(11, "changed");
    catalog.Set_Message(3279, "changed");
    catalog.Load_Builtin();
    EXPECT_EQ(catalog.Message(11), "Opened Configuration of the Converter : ");
    EXPECT_EQ(catalog.Message(3279), " ");
}

}  // namespace
}  // namespace cfq
