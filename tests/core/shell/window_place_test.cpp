/*
 * Saves window places into the settings file, reads them back, and checks the rules that place a
 * window on screen. Saving writes the places as the last group and leaves the group out when there
 * are none. Reading replaces the whole map and skips incomplete or unusable entries.
 * Place_Is_On_Screens decides whether a stored place is still usable, Fit_On_Screen centres a new
 * window in a screen's available area, and Keep_Within moves a stored place so its bottom stays in
 * that area.
 */
#include "core/shell/window_place.h"
#include "core/shell/settings_file.h"
#include "core/shell/xml_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cfq {
namespace {

using test::Temp_Folder;
using test::Write_Text;

TEST(Window_Places, Are_Stored_After_The_Other_Groups_And_Read_Back)
{
    Temp_Folder dir;
    TApp_State s;
    s.Project_Name = "P";
    // A place is keyed by window name and holds left, top, width and height in that order.
    s.Window_Places["TFOrvaneleFirmWare"] = {120, 80, 640, 480};
    s.Window_Places["FReceiveCAN"] = {-1200, 5, 900, 700};  // a screen left of the main one
    Save_Setting(s, dir / "Orvanel.xml");

    pugi::xml_document doc;
    Load_Xml_File(doc, dir / "Orvanel.xml");
    std::vector<std::string> groups;
    for (auto g : doc.document_element().children()) groups.emplace_back(g.name());
    EXPECT_EQ(groups, (std::vector<std::string>{"lastproj", "lastipadd", "lastlang", "lastinternet", "lastwindows"}));
    const auto main = doc.document_element().child("lastwindows").child("TFOrvaneleFirmWare");
    EXPECT_STREQ(main.child_value("left"), "120");
    EXPECT_STREQ(main.child_value("top"), "80");
    EXPECT_STREQ(main.child_value("width"), "640");
    EXPECT_STREQ(main.child_value("height"), "480");

    TApp_State r;
    Read_Settings(r, dir / "Orvanel.xml");
    // Reading back gives the same map, the negative left included.
    EXPECT_EQ(r.Window_Places, s.Window_Places);
    EXPECT_EQ(r.Project_Name, "P");
}

TEST(Window_Places, Older_Files_And_Broken_Entries_Give_No_Place)
{
    Temp_Folder dir;
    TApp_State s;
    s.Window_Places["Stale"] = {1, 2, 3, 4};
    Write_Text(dir / "Orvanel.xml", "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>");
    // A file without the window group empties the places already in the state instead of keeping
    // them.
    Read_Settings(s, dir / "Orvanel.xml");
    EXPECT_TRUE(s.Window_Places.empty());
    EXPECT_EQ(s.Project_Name, "P");

    Write_Text(dir / "Orvanel.xml",
               "<Conf_Settings><lastwindows>"
               "<A><left>1</left><top>2</top><width>300</width><height>200</height></A>"
               "<NoHeight><left>1</left><top>2</top><width>300</width></NoHeight>"
               "<Words><left>one</left><top>2</top><width>300</width><height>200</height></Words>"
               "<Empty><left>1</left><top>2</top><width>0</width><height>200</height></Empty>"
               "</lastwindows></Conf_Settings>");
    Read_Settings(s, dir / "Orvanel.xml");
    // Entries missing a value, holding a non-number or having a zero width are dropped, so only A
    // survives.
    ASSERT_EQ(s.Window_Places.size(), 1u);
    EXPECT_EQ(s.Window_Places["A"], (TWindow_Place{1, 2, 300, 200}));

    // Without places nothing is added to the file.
    TApp_State none;
    Save_Setting(none, dir / "Orvanel.xml");
    pugi::xml_document doc;
    Load_Xml_File(doc, dir / "Orvanel.xml");
    EXPECT_FALSE(doc.document_element().child("lastwindows"));
}

TEST(Window_Places, Only_A_Place_A_Screen_Shows_Is_Used)
{
    // A 1920 x 1080 main screen and a second screen to its right, spanning x 1920 to 3200.
    const std::vector<TWindow_Place> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    const struct {
        TWindow_Place place;
        bool used;
    } cases[] = {
        {{100, 100, 800, 600}, true},
        {{2000, 900, 800, 600}, true},               // on the second screen
        {{-5000, -5000, 800, 600}, false},           // off every screen
        {{3200, 100, 800, 600}, false},              // right of the second screen
        {{1920 + 1280 - 63, 100, 800, 600}, false},  // only 63 pixels of it on a screen
        {{1920 + 1280 - 64, 100, 800, 600}, true},
        {{100, 1080 - 31, 800, 600}, false},  // title bar below the first screen's end
        {{100, -20, 800, 600}, false},        // title bar above the top
        {{100, 100, 0, 600}, false},          // no size
        {{2147483000, 2147483000, 2147483647, 2147483647}, false},
    };
    // With the second screen ending at x 3200, a left edge of 3137 leaves 63 pixels on it and is
    // refused, while 3136 leaves 64 and is used. The last case has edges past the int range and
    // must still be refused.
    for (const auto& c : cases)
        EXPECT_EQ(Place_Is_On_Screens(c.place, screens), c.used)
            << c.place.left << "," << c.place.top << " " << c.place.width << "x" << c.place.height;
    // With no screens, no place is used.
    EXPECT_FALSE(Place_Is_On_Screens({0, 0, 100, 100}, {}));
}

TEST(Window_Places, A_Window_Opens_With_Its_Whole_Frame_On_The_Available_Area)
{
    // A 1366 x 768 screen with a 40 pixel task bar at the bottom, and one to
    // the left of the main screen; a frame of 16 x 39 pixels.
    const TWindow_Place laptop{0, 0, 1366, 728};
    const TWindow_Place left{-1280, 0, 1280, 1024};
    struct Case {
        const char* what;
        int width, height;
        TWindow_Place area;
        TWindow_Place expected;
    };
    const Case cases[] = {
        {"fits", 1000, 600, laptop, {175, 44, 1000, 600}},
        {"too tall", 1200, 734, laptop, {75, 0, 1200, 689}},
        {"too wide and tall", 2000, 900, laptop, {0, 0, 1350, 689}},
        {"exactly fits", 1350, 689, laptop, {0, 0, 1350, 689}},
        {"screen left of the main one", 800, 600, left, {-1048, 192, 800, 600}},
    };
    // The outer size is the client size plus the frame, centred in the area with integer halves:
    // for fits, (1366 - 1016) / 2 = 175 and (728 - 639) / 2 = 44. A side that is too big is cut to
    // the area minus the frame, 728 - 39 = 689 high, and starts at the area's edge. On the left
    // screen, -1280 + (1280 - 816) / 2 = -1048.
    for (const auto& c : cases) EXPECT_EQ(Fit_On_Screen(c.width, c.height, 16, 39, c.area), c.expected) << c.what;
}

TEST(Window_Places, A_Stored_Place_Is_Kept_Unless_Its_Bottom_Would_Leave_The_Available_Area)
{
    const TWindow_Place laptop{0, 0, 1366, 728};
    const TWindow_Place left{-1280, 0, 1280, 1024};
    struct Case {
        const char* what;
        TWindow_Place stored;
        TWindow_Place area;
        TWindow_Place expected;
    };
    const Case cases[] = {
        {"within", {100, 50, 900, 600}, laptop, {100, 50, 900, 600}},
        {"bottom under the task bar", {100, 200, 900, 600}, laptop, {100, 89, 900, 600}},
        {"as tall as the whole screen", {100, 0, 1200, 768}, laptop, {100, 0, 1200, 689}},
        {"past the right edge: the title bar is still in reach", {1000, 10, 600, 400}, laptop, {1000, 10, 600, 400}},
        {"above the top", {-20, -30, 400, 300}, laptop, {-20, 0, 400, 300}},
        {"on the screen to the left", {-700, 900, 800, 600}, left, {-700, 385, 800, 600}},
    };
    // Only the vertical is changed. A top above the area goes to the area's top; when top plus
    // height plus the 39-pixel frame passes the bottom, the window moves up to 728 - 639 = 89; a
    // height taller than the area minus the frame is cut to 689 at top 0.
    for (const auto& c : cases) EXPECT_EQ(Keep_Within(c.stored, 39, c.area), c.expected) << c.what;
}

}  // namespace
}  // namespace cfq
