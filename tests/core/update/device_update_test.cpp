/*
 * Tests Perform_Update from the echo check through the job file to the updater run. The fixture
 * builds a project with a firmware image in a temporary folder, and each run installs a factory
 * that makes a scripted echo client on a fake clock. The updater itself is started for real unless
 * a case passes its own services. The checks cover the outcome, the report text from
 * Update_Report_Text, whether Ethernet_Update.xml and updater_ran.txt exist, and which request
 * values the state and the project's address file keep.
 */
#include "core/update/device_update.h"
#include "core/messages/message_numbers.h"
#include "core/shell/xml_file.h"
#include "core/update/update_address.h"
#include "core/update/update_fakes.h"
#include "core/update/update_job.h"

#include <gtest/gtest.h>

namespace cfq {
namespace {

using test::Echo_Step;
using test::Fake_Clock;
using test::Scripted_Echo;

class Device_Update_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        state.Init_Folders(tmp.path());
        state.Project_Name = "Line";
        state.Project_Folder = state.Projects_Folder / "Line";
        state.Last_IP_Address = "192.168.2.205";
        state.Update_Option_Index = 0;
        state.Update_Read_Back = true;
        state.Set_Files();
        std::filesystem::create_directories(state.Project_Folder);
        // Firmware options need this image to pass the image check; one test removes it.
        test::Write_Text(state.Master_Folder / kFirmware_Image_Name, "firmware");
    }

    // The default option 2 and read-back off differ from the SetUp values, so a successful run
    // visibly changes the state.
    TUpdate_Report Run(const std::string& ip, std::vector<Echo_Step> script, int option = 2, bool read_back = false)
    {
        // The script is captured by value because the factory stays in services after Run returns;
        // last_echo stays null whenever Perform_Update never asks for a client.
        services.make_echo = [this, script](std::string&) -> std::unique_ptr<TEcho_Client> {
            auto echo = std::make_unique<Scripted_Echo>(ping_clock, script);
            last_echo = echo.get();
            return echo;
        };
        return Perform_Update(state, TUpdate_Request{ip, option, read_back}, services);
    }

    test::Temp_Folder tmp;
    TApp_State state;
    Fake_Clock ping_clock;
    TSystem_Process_Starter starter;
    TSteady_Clock wait_clock;
    // services holds references to the clocks and starter, which are declared above it and so are
    // built before it; the empty first member is the echo factory that Run fills in.
    TUpdate_Services services{{}, ping_clock, starter, wait_clock};
    Scripted_Echo* last_echo = nullptr;
    const TMessage_Catalog catalog;
};

TEST_F(Device_Update_Test, ReachableDeviceGetsTheJobAndTheUpdaterRuns)
{
    test::Write_Test_Updater(tmp.path(), kUpdater_Program_Name);
    // A single Data step repeats, so every echo attempt is answered.
    const auto r = Run("127.0.0.1", {{Echo_Step::Data}}, 2, false);
    ASSERT_EQ(r.outcome, Update_Outcome::Updater_Ended) << r.detail;
    EXPECT_EQ(r.exit_code, 0);
    // The updater ran once, in the program folder, without arguments.
    EXPECT_EQ(test::Read_Text(tmp / "updater_ran.txt"), std::filesystem::canonical(tmp.path()).string() + " 0\n");
    pugi::xml_document doc;
    Load_Xml_File(doc, tmp / "Ethernet_Update.xml");
    EXPECT_STREQ(doc.child("Ethernet_Update").child_value("IP_Address_Dev"), "127.0.0.1");
    // Option 2 writes two operations, one for each configuration bank.
    EXPECT_EQ(std::distance(doc.child("Ethernet_Update").child("Operations").children().begin(),
                            doc.child("Ethernet_Update").child("Operations").children().end()),
              2);
    EXPECT_EQ(state.Last_IP_Address, "127.0.0.1");
    EXPECT_EQ(state.Update_Option_Index, 2);
    EXPECT_FALSE(state.Update_Read_Back);
}

// None of these cases may write the job, start the updater or change the remembered request.
TEST_F(Device_Update_Test, UnreachableDeviceWritesAndStartsNothing)
{
    test::Write_Test_Updater(tmp.path(), kUpdater_Program_Name);
    struct Case {
        std::string ip;
        std::vector<Echo_Step> script;
        Update_Outcome outcome;
    } cases[] = {
        {"127.0.0.1", {{Echo_Step::Silent}}, Update_Outcome::Device_Not_Found},
        {"127.0.0.1", {{Echo_Step::Send_Fails}}, Update_Outcome::Address_Error},
        {"127.0.0.300", {{Echo_Step::Data}}, Update_Outcome::Address_Error},
        {"", {{Echo_Step::Data}}, Update_Outcome::Address_Error},
    };
    // All cases share one temporary folder, so each check also shows that no earlier case left a
    // file behind.
    for (const auto& c : cases) {
        const auto r = Run(c.ip, c.script);
        EXPECT_EQ(r.outcome, c.outcome) << c.ip;
        EXPECT_FALSE(std::filesystem::exists(tmp / "Ethernet_Update.xml")) << c.ip;
        EXPECT_FALSE(std::filesystem::exists(tmp / "updater_ran.txt")) << c.ip;
        EXPECT_EQ(state.Last_IP_Address, "192.168.2.205");
        EXPECT_EQ(state.Update_Option_Index, 0);
        EXPECT_TRUE(state.Update_Read_Back);
    }
}

// No updater is written here, so starting it fails after the job file already exists.
TEST_F(Device_Update_Test, MissingUpdaterIsAFailureNotAFinishedUpdate)
{
    const auto r = Run("127.0.0.1", {{Echo_Step::Data}});
    EXPECT_EQ(r.outcome, Update_Outcome::Updater_Not_Started);
    const std::string text = Update_Report_Text(r, catalog);
    // rfind with position 0 is a starts-with test: the report opens with the message followed by
    // the updater path.
    EXPECT_EQ(text.rfind(catalog.Message(msg::kUpdater_Not_Started) + Updater_Program(tmp.path()).string(), 0), 0u)
        << text;
    EXPECT_FALSE(r.detail.empty()) << "the system's reason";
    EXPECT_NE(text.find(r.detail), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(tmp / "Ethernet_Update.xml")) << "the job is written before the start";
}

TEST_F(Device_Update_Test, UnwritableJobFileStopsBeforeTheUpdater)
{
    test::Write_Test_Updater(tmp.path(), kUpdater_Program_Name);
    // A folder at the job file's path makes the write fail.
    std::filesystem::create_directory(tmp / "Ethernet_Update.xml");  // a folder in the way
    const auto r = Run("127.0.0.1", {{Echo_Step::Data}});
    EXPECT_EQ(r.outcome, Update_Outcome::Job_Not_Written);
    EXPECT_EQ(Update_Report_Text(r, catalog)
                  .rfind(catalog.Message(msg::kJob_Not_Written) + (tmp / "Ethernet_Update.xml").string(), 0),
              0u)
        << Update_Report_Text(r, catalog);
    EXPECT_FALSE(std::filesystem::exists(tmp / "updater_ran.txt"));
}

TEST_F(Device_Update_Test, NoEchoMethodIsSaidSo)
{
    // A factory that returns null must explain why, and the report is the message followed by
    // exactly that reason.
    services.make_echo = [](std::string& why) -> std::unique_ptr<TEcho_Client> {
        why = "raw ICMP socket: Operation not permitted";
        return nullptr;
    };
    const auto r = Perform_Update(state, TUpdate_Request{"127.0.0.1", 0, true}, services);
    EXPECT_EQ(r.outcome, Update_Outcome::No_Echo_Method);
    EXPECT_EQ(Update_Report_Text(r, catalog),
              catalog.Message(msg::kNo_Echo_Method) + "raw ICMP socket: Operation not permitted");
}

TEST_F(Device_Update_Test, TheWaitIsReportedAndHowTheUpdaterEndedIsSaid)
{
    const struct {
        int polls;  // status reads before the end; -1: never ends
        int status;
        Update_Outcome outcome;
        std::string text;
    } cases[] = {
        {3, 0, Update_Outcome::Updater_Ended, "The updater ended with status 0 (no error)."},
        {0, 3, Update_Outcome::Updater_Ended,
         "The updater ended with status 3. The update may not be complete: check the device and its updater's report."},
        {-1, 0, Update_Outcome::Updater_Still_Running,
         "The updater is still running after 150 s. The configurator no longer waits for it: check the updater's "
         "window for the result."},
    };
    for (const auto& c : cases) {
        // This starter runs no program: its process reports no status for `polls` reads, then
        // `status`, or never ends when `polls` is negative.
        test::Scripted_Process_Starter updater(c.polls, c.status);
        Fake_Clock clock;
        std::vector<std::int64_t> waits;
        // The last member receives the elapsed milliseconds of the wait each time it is reported.
        TUpdate_Services fake{{}, ping_clock, updater, clock, [&](std::int64_t ms) { waits.push_back(ms); }};
        fake.make_echo = [this](std::string&) -> std::unique_ptr<TEcho_Client> {
            return std::make_unique<Scripted_Echo>(ping_clock, std::vector<Echo_Step>{{Echo_Step::Data}});
        };
        const auto r = Perform_Update(state, TUpdate_Request{"127.0.0.1", 2, true}, fake);
        EXPECT_EQ(r.outcome, c.outcome) << c.text;
        EXPECT_EQ(Update_Report_Text(r, catalog), c.text);
        ASSERT_EQ(updater.started, (std::vector<std::filesystem::path>{Updater_Program(tmp.path())}));
        // Told at the start and after every 10 ms step of the wait.
        const std::size_t steps = c.polls >= 0 ? static_cast<std::size_t>(c.polls) : 15000u;
        ASSERT_EQ(waits.size(), steps + 1) << c.text;
        EXPECT_EQ(waits.front(), 0);
        EXPECT_EQ(waits.back(), static_cast<std::int64_t>(steps) * 10);
    }
}

TEST(Updater_Running_Text, CountsWholeSeconds)
{
    const TMessage_Catalog catalog;
    EXPECT_EQ(Updater_Running_Text(0, catalog), "The updater is running: 0 s (the configurator waits at most 150 s)");
    // 12990 ms is shown as 12 s: seconds are rounded down.
    EXPECT_EQ(Updater_Running_Text(12990, catalog),
              "The updater is running: 12 s (the configurator waits at most 150 s)");
}

TEST_F(Device_Update_Test, AMissingFirmwareImageStopsBeforeTheEcho)
{
    test::Write_Test_Updater(tmp.path(), kUpdater_Program_Name);
    std::filesystem::remove(state.Master_Folder / kFirmware_Image_Name);
    // Both options that include firmware must fail before an echo client is even made, so no job
    // file and no address file are written.
    for (const int option : {kUpdate_Firmware_And_Configuration, kUpdate_Firmware}) {
        last_echo = nullptr;
        const auto r = Run("127.0.0.1", {{Echo_Step::Data}}, option);
        EXPECT_EQ(r.outcome, Update_Outcome::Firmware_Missing) << option;
        EXPECT_EQ(last_echo, nullptr) << "nothing is sent";
        EXPECT_EQ(Update_Report_Text(r, catalog),
                  Fill_Message(catalog.Message(msg::kUpdate_Firmware_Missing),
                               {(state.Master_Folder / kFirmware_Image_Name).string()}));
        EXPECT_FALSE(std::filesystem::exists(tmp / "Ethernet_Update.xml"));
        EXPECT_FALSE(std::filesystem::exists(state.Project_Folder / kUpdate_Address_File_Name));
    }
    // The configuration alone names no firmware image.
    EXPECT_EQ(Run("127.0.0.1", {{Echo_Step::Data}}, kUpdate_Configuration).outcome, Update_Outcome::Updater_Ended);
}

TEST_F(Device_Update_Test, TheProjectRemembersWhereItsConverterAnswers)
{
    test::Write_Test_Updater(tmp.path(), kUpdater_Program_Name);
    test::Write_Text(state.Files.ParGen_File,
                     "<Par_Gen><PROFINET_Master_IP1>127</PROFINET_Master_IP1><PROFINET_Master_IP2>0"
                     "</PROFINET_Master_IP2><PROFINET_Master_IP3>0</PROFINET_Master_IP3><PROFINET_Master_IP4>9"
                     "</PROFINET_Master_IP4></Par_Gen>");
    // Before any update the project has no remembered address, so the factory address is proposed.
    EXPECT_EQ(Read_Update_Addresses(state.Project_Folder).Proposed_Source(), TAddress_Source::Factory);
    const struct {
        int option;
        const char* remembered;  // after the update
    } cases[] = {
        {kUpdate_Firmware, "127.0.0.1"},       // the converter stays where it answered
        {kUpdate_Configuration, "127.0.0.9"},  // it takes the project's address
        {kUpdate_Firmware_And_Configuration, "127.0.0.9"},
    };
    // The cases run one after another on the same project, each overwriting the remembered
    // address.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const auto r = Run("127.0.0.1", {{Echo_Step::Data}}, c.option);
        ASSERT_EQ(r.outcome, Update_Outcome::Updater_Ended) << r.detail;
        EXPECT_FALSE(r.address_not_kept);
        const auto a = Read_Update_Addresses(state.Project_Folder);
        EXPECT_EQ(a.Proposed_Source(), TAddress_Source::Last_Used);
        EXPECT_EQ(a.last_used, c.remembered);
        EXPECT_EQ(a.converter, "127.0.0.9");
        // When the remembered address equals the converter address it counts as last used;
        // otherwise it is named as the project's converter.
        EXPECT_EQ(a.Source_Of("127.0.0.9"),
                  c.remembered == a.converter ? TAddress_Source::Last_Used : TAddress_Source::Project_Converter);
        EXPECT_EQ(a.Source_Of(kDefaultDeviceAddress), TAddress_Source::Factory);
        EXPECT_EQ(a.Source_Of("127.0.0.77"), std::nullopt);
    }
    // A device that does not answer changes nothing; a place that cannot be written is told.
    EXPECT_EQ(Run("127.0.0.2", {{Echo_Step::Silent}}).outcome, Update_Outcome::Device_Not_Found);
    EXPECT_EQ(Read_Update_Addresses(state.Project_Folder).last_used, "127.0.0.9");
    std::filesystem::remove(state.Project_Folder / kUpdate_Address_File_Name);
    // A folder in place of the address file makes the save fail; the update still ends, but
    // address_not_kept carries the message number with the file path as its first argument.
    std::filesystem::create_directory(state.Project_Folder / kUpdate_Address_File_Name);
    const auto r = Run("127.0.0.1", {{Echo_Step::Data}}, kUpdate_Firmware);
    EXPECT_EQ(r.outcome, Update_Outcome::Updater_Ended);
    ASSERT_TRUE(r.address_not_kept);
    EXPECT_EQ(r.address_not_kept->Number, msg::kUpdate_Address_Not_Kept);
    EXPECT_NE(r.address_not_kept->Args.at(0).find(kUpdate_Address_File_Name), std::string::npos);
}

}  // namespace
}  // namespace cfq
