// The rules a device's settings must meet: the PROFINET name rules, the
// address rule, the answer time-out and the process-image positions.
#include "core/network/device_settings.h"

#include "core/messages/message_numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace cfq::network {
namespace {

// The device every problem must name; the checks below expect its number "3" and name "io-3" as a
// problem's first two arguments.
const TDevice_Ref kWho{3, "io-3"};

TEST(Station_Name, Follows_The_Profinet_Name_Rules)
{
    struct Case {
        std::string name;
        int message;  // 0: valid
    };
    // Each name is paired with the single message number expected for it. 63 letters pass and 64
    // fail, so a label holds at most 63 characters. An empty label, made by a doubled dot or a dot
    // at either end, counts as a label-length problem too.
    const Case cases[] = {
        {"io-1", 0},
        {"line-2.io-head.x1", 0},
        {"a", 0},
        {std::string(63, 'a'), 0},
        {"port-12", 0},  // "port-" needs three digits
        {"port-abc", 0},
        {"1.2.3", 0},  // three parts are no address
        {"1.2.3.4a", 0},
        {"", msg::kStation_Name_Empty},
        {"IO-1", msg::kStation_Name_Characters},
        {"io_1", msg::kStation_Name_Characters},
        {"io 1", msg::kStation_Name_Characters},
        {"m\xC3\xBCller", msg::kStation_Name_Characters},
        {std::string(64, 'a'), msg::kStation_Name_Label_Length},
        {"io..1", msg::kStation_Name_Label_Length},
        {".io", msg::kStation_Name_Label_Length},
        {"io.", msg::kStation_Name_Label_Length},
        {"-io", msg::kStation_Name_Hyphen},
        {"io-", msg::kStation_Name_Hyphen},
        {"line.-io", msg::kStation_Name_Hyphen},
        {"192.168.0.1", msg::kStation_Name_IP_Form},
        {"1.2.3.4", msg::kStation_Name_IP_Form},
        {"port-001", msg::kStation_Name_Port},
        {"port-001-00002.line", msg::kStation_Name_Port},
    };
    for (const auto& c : cases) {
        const auto problem = Station_Name_Problem(c.name, kWho);
        // A valid name yields no problem, which reads as 0 here. The quoted name in the failure
        // text makes the empty and space cases visible.
        EXPECT_EQ(problem ? problem->Number : 0, c.message) << '"' << c.name << '"';
        if (problem) {
            EXPECT_EQ(problem->Args.at(0), "3");
            EXPECT_EQ(problem->Args.at(1), "io-3");
        }
    }
}

TEST(Station_Name, Defaults_From_A_Description_Are_Made_Valid)
{
    // Each description text is paired with the name made from it. Upper case folds to lower, and a
    // run of other characters becomes one hyphen. Hyphens at the ends go, doubled dots collapse,
    // an address form is hyphenated, and a "port-" name gets "dev-" in front. The long text comes
    // out at 31 characters.
    const std::pair<const char*, const char*> cases[] = {
        {"io-head", "io-head"},
        {"ET 200SP", "et-200sp"},
        {"KIO_M8 Sample", "kio-m8-sample"},
        {"  Drive.Axis 1 ", "drive.axis-1"},
        {"-head-", "head"},
        {"a..b", "a.b"},
        {"M\xC3\xBCller", "m-ller"},
        {"192.168.0.1", "192-168-0-1"},
        {"port-001", "dev-port-001"},
        {"___", ""},
        {"a-very-long-station-name-from-a-description", "a-very-long-station-name-from-a"},
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(Valid_Station_Name(text, kMax_Station_Name_Chars), valid) << text;
        // An empty result, as "___" gives, is not checked, since an empty name is itself a
        // problem. Every other result must pass the name rules.
        if (*valid) {
            EXPECT_FALSE(Station_Name_Problem(valid, kWho)) << valid;
        }
    }
}

TEST(Device_Settings, Address_And_Answer_Time_Problems)
{
    // A leading space passes but a space inside the address does not. The refused text comes back
    // as the third argument, after the device's number and name.
    EXPECT_FALSE(IP_Address_Problem(" 10.0.0.1", kWho));
    EXPECT_EQ(IP_Address_Problem("", kWho)->Number, msg::kDevice_IP_Missing);
    EXPECT_EQ(IP_Address_Problem("192.168.1 .5", kWho)->Number, msg::kDevice_IP_Not_Valid);
    EXPECT_EQ(IP_Address_Problem("192.168.1 .5", kWho)->Args.at(2), "192.168.1 .5");

    // 64 ms per cycle: factor 30 (position 27) is 1920 ms, factor 31 is 1984 ms.
    EXPECT_EQ(Answer_Time_ms(32, 64, 27), 1920.0L);
    EXPECT_FALSE(Answer_Time_Problem(32, 64, 27, kWho));
    // One position more gives factor 31, which is 1984 ms and so past the 1920 ms that position 27
    // reaches.
    EXPECT_EQ(Answer_Time_Problem(32, 64, 28, kWho)->Number, msg::kDevice_Answer_Time_Too_Long);
    EXPECT_FALSE(Answer_Time_Problem(8, 1, 252, kWho));  // 0.25 ms x 255
    // Position 253 lies past the factor list, so it is refused as a factor rather than timed.
    EXPECT_EQ(Answer_Time_Problem(8, 1, 253, kWho)->Number, msg::kDevice_Answer_Factor_Not_Valid);

    // The same values as above: a name with upper case, no address, and answer position 28. Each
    // check gives one problem, in the order name, address, answer time.
    const auto all = Device_Settings_Problems({"IO", "", 32, 64, 28}, kWho);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Number, msg::kStation_Name_Characters);
    EXPECT_EQ(all[1].Number, msg::kDevice_IP_Missing);
    EXPECT_EQ(all[2].Number, msg::kDevice_Answer_Time_Too_Long);
}

TEST(Process_Image, Positions_Of_A_Subslot_And_The_Converter_Limits)
{
    // Data with its provider status, a consumer status for the other way.
    EXPECT_EQ(Subslot_Image_Bytes(0, 0).In, 1);
    EXPECT_EQ(Subslot_Image_Bytes(0, 0).Out, 1);
    // 8 input bytes and their provider status make 9. The output side carries only the consumer
    // status byte for those inputs.
    EXPECT_EQ(Subslot_Image_Bytes(8, 0).In, 9);
    EXPECT_EQ(Subslot_Image_Bytes(8, 0).Out, 1);
    // With data both ways, each side holds its data, its provider status and the other way's
    // consumer status: 4+1+1=6 in and 2+1+1=4 out.
    EXPECT_EQ(Subslot_Image_Bytes(4, 2).In, 6);
    EXPECT_EQ(Subslot_Image_Bytes(4, 2).Out, 4);

    // 2300 input and 1440 output bytes are accepted. One byte more on each side gives one problem
    // per side, input first, with the total and the limit as arguments.
    EXPECT_TRUE(Image_Totals_Problems({2300, 1440}).empty());
    const auto over = Image_Totals_Problems({2301, 1441});
    ASSERT_EQ(over.size(), 2u);
    EXPECT_EQ(over[0].Number, msg::kImage_Input_Too_Big);
    EXPECT_EQ(over[0].Args, (std::vector<std::string>{"2301", "2300"}));
    EXPECT_EQ(over[1].Number, msg::kImage_Output_Too_Big);
}

}  // namespace
}  // namespace cfq::network
