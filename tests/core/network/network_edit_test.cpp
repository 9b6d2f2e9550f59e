// Adding a device as Add From Catalog does: the device runs at the update
// time the panel shows, the first offered time it supports. What the network
// dialog marks on each device: clashes and the problems of its settings.
#include "core/network/network_edit.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/network/sample_device.h"
#include "core/shell/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace cfq::network {
namespace {

using test::Temp_Folder;
using test::Write_Text;

TEST(Add_Device, The_Send_Clock_And_Ratio_Are_Those_Of_The_Update_Time_Shown)
{
    Temp_Folder dir;
    const auto sample = dir / Path_From_Utf8(Sample_GSDML_File_Name());
    Write_Text(sample, std::string(Sample_GSDML_Bytes()));
    const struct {
        const char* file;
        const char* dap_id;
    } corpus[] = {{"GSDML-V2.4-RT-Labs-P-Net-Sample-App-20230424.xml", "IDD_1"},
                  {"GSDML-V2.2-Advantech-ADAM6100-20111216.xml", "ID_DAP1"}};

    TPROFINET_Device_List devices;
    ASSERT_EQ(Add_Device_From_Description(devices, sample, dir / "GSDML", "", "", "DAP_KIO_M8"), TAdd_Outcome::Added);
    for (const auto& c : corpus) {
        const auto source = std::filesystem::path(CFQ_CORPUS_DIR) / c.file;
        ASSERT_EQ(Add_Device_From_Description(devices, source, dir / "GSDML", "", "", c.dap_id), TAdd_Outcome::Added)
            << c.file;
    }
    for (const auto& d : devices) {
        SCOPED_TRACE(d->GSDML_FileName());
        ASSERT_FALSE(d->UpdateTimeVal.empty());
        // What the converter gets (send clock x ratio, in 31.25 us units) is what the panel shows.
        EXPECT_EQ(static_cast<long double>(d->SendClock) * d->ReductionRadio / 32, Update_Time_ms(*d));
        EXPECT_GE(d->SendClock * d->ReductionRadio, d->MinDevInterval);
    }
}

TEST(Mark_Devices, Each_Device_Carries_Its_Own_Clashes_And_Problems)
{
    Temp_Folder dir;
    const auto sample = dir / Path_From_Utf8(Sample_GSDML_File_Name());
    Write_Text(sample, std::string(Sample_GSDML_Bytes()));
    const TConverter_Identity converter{"10.0.0.99", "plc"};
    const struct {
        const char* ip;
        const char* station;
        bool ip_clash;
        bool station_clash;
        int problem;  // the one problem of its settings, 0 for none
    } cases[] = {
        // The address of the next one, compared by value.
        {"10.0.0.5", "one", true, false, 0},
        // The station name of the next one, whatever the case.
        {" 10.0.0.5", "Two", true, true, msg::kStation_Name_Characters},
        // The converter's address.
        {"10.0.0.99", "two", true, true, 0},
        // The converter's station name.
        {"10.0.0.7", "PLC", false, true, msg::kStation_Name_Characters},
        // Empty texts clash with nothing.
        {"", "", false, false, msg::kStation_Name_Empty},
        {"10.0.0.8", "eight", false, false, 0},
    };
    TPROFINET_Device_List devices;
    for (const auto& c : cases) {
        ASSERT_EQ(Add_Device_From_Description(devices, sample, dir / "GSDML", "", "", "DAP_KIO_M8"),
                  TAdd_Outcome::Added);
        devices.back()->IPAddress = c.ip;
        devices.back()->NameOfStation = c.station;
    }
    const auto marks = Mark_Devices(devices, converter);
    ASSERT_EQ(marks.size(), std::size(cases));
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(marks[i].Clash.IP, c.ip_clash);
        EXPECT_EQ(marks[i].Clash.Station, c.station_clash);
        if (c.problem == 0) {
            EXPECT_TRUE(marks[i].Problems.empty());
        } else {
            ASSERT_FALSE(marks[i].Problems.empty());
            EXPECT_EQ(marks[i].Problems.front().Number, c.problem);
            // The problem names the device by its own number in the list.
            EXPECT_EQ(marks[i].Problems.front().Args.at(0), std::to_string(i + 1));
        }
    }
}

TEST(Timing_Texts, Times_And_The_Answer_Time_Limit_Show_Their_Unit)
{
    TMessage_Catalog catalog;
    EXPECT_EQ(Message_Text(catalog, Time_Ms_Text(1984.0L)), "1984 ms");
    EXPECT_EQ(Message_Text(catalog, Time_Ms_Text(0.25L)), "0.25 ms");
    // The limit keeps the catalog's words, in any language, with the unit after it ...
    for (const int n : {msg::kNet_Answer_Time_Too_Big, msg::kNet_Answer_Time_Too_Big_2})
        EXPECT_EQ(Answer_Limit_Text(catalog, n), catalog.Message(n) + " ms");
    catalog.Set_Message(msg::kNet_Answer_Time_Too_Big, "Antwortzeit hoechstens 1920");
    catalog.Set_Message(msg::kNet_Time_Ms, "%1 Millisekunden");
    EXPECT_EQ(Answer_Limit_Text(catalog, msg::kNet_Answer_Time_Too_Big), "Antwortzeit hoechstens 1920 Millisekunden");
    // ... and a text that already ends with its unit is left alone.
    catalog.Set_Message(msg::kNet_Answer_Time_Too_Big_2, "At most 1920 ms.");
    EXPECT_EQ(Answer_Limit_Text(catalog, msg::kNet_Answer_Time_Too_Big_2), "At most 1920 ms.");
}

}  // namespace
}  // namespace cfq::network
