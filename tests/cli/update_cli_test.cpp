// The update command end to end: a copy of the tool in its own program
// folder, a test updater beside it, the device on the loopback address.
#include "cli/cli_run_support.h"
#include "core/shell/xml_file.h"
#include "core/update/ping_test.h"
#include "core/update/update_address.h"
#include "core/update/update_fakes.h"
#include "core/update/update_job.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace cfq {
namespace {

namespace fs = std::filesystem;

// Fixture that places a copy of the built CLI in tmp/prog, with a MASTER folder holding the
// firmware image. The tool then finds the image and the updater next to itself. The project lives
// in tmp/PROJECTS/Line, and each test writes whichever updater it needs.
class Update_Cli_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(program);
        fs::create_directories(project);
        fs::copy_file(CFQ_CLI_PATH, program / cli_name);
        fs::create_directories(program / "MASTER");
        test::Write_Text(program / "MASTER" / kFirmware_Image_Name, "firmware");
    }

    // Runs the tool with `args` (no quoting needed in the temporary paths),
    // optionally inside `wrapper`; returns the exit status.
    int Run(const std::string& args, const std::string& wrapper = "")
    {
        // An empty wrapper only adds a leading space. stdout and stderr are redirected into files
        // in tmp, and each run overwrites them.
        const std::string command = wrapper + " " + (program / cli_name).string() + " " + args + " >" +
                                    (tmp / "out.txt").string() + " 2>" + (tmp / "err.txt").string();
        // std::system returns a raw wait status. Exit_Status_Of turns it into the tool's exit
        // code.
        const int status = std::system(command.c_str());
        out = test::Console_Lines(test::Read_Text(tmp / "out.txt"));
        err = test::Console_Lines(test::Read_Text(tmp / "err.txt"));
        return test::Exit_Status_Of(status);
    }

    // The project path goes in unquoted, which the temporary paths allow.
    std::string Update_Args(const std::string& more) const { return "update " + project.string() + " " + more; }

    // The copy keeps the built executable's file name.
    const fs::path cli_name = fs::u8path(CFQ_CLI_PATH).filename();
    test::Temp_Folder tmp;
    fs::path program = tmp / "prog";
    fs::path project = tmp / "PROJECTS" / "Line";
    std::string out, err;
};

// Exit status that every device-reaching test takes to mean no echo method is open to this user;
// such tests skip instead of failing.
constexpr int kNo_Echo_Method = 6;

TEST_F(Update_Cli_Test, CompilesTestsWritesTheJobAndRunsTheUpdater)
{
    test::Write_Test_Updater(program, kUpdater_Program_Name);
    // --option configuration sends the two banks. --no-read-back must show up as Ope_Read_Back "0"
    // in every operation.
    const int status = Run(Update_Args("--ip 127.0.0.1 --option configuration --no-read-back"));
    if (status == kNo_Echo_Method) GTEST_SKIP() << "no echo method is available to this user: " << err;
    ASSERT_EQ(status, 0) << out << err;
    EXPECT_TRUE(fs::exists(project / "bin" / "bank1.bin"));
    EXPECT_TRUE(fs::exists(project / "bin" / "bank2.bin"));
    // What the tool says, step by step.
    EXPECT_TRUE(out.starts_with("Compiled " + (project / "bin" / "bank1.bin").string() + " and " +
                                (project / "bin" / "bank2.bin").string() + "\nTesting 127.0.0.1 (up to " +
                                std::to_string(kPing_Overall_Limit_Ms / 1000) + " s)...\nWrote "))
        << out;
    EXPECT_NE(out.find("Ethernet_Update.xml; the updater "), std::string::npos) << out;
    EXPECT_TRUE(out.ends_with(std::string(kUpdater_Program_Name) + " ended with status 0.\n")) << out;
    // The test updater records the folder it ran in, which must be the canonical program folder.
    EXPECT_EQ(test::Read_Text(program / "updater_ran.txt"), fs::canonical(program).string() + " 0\n");

    pugi::xml_document doc;
    Load_Xml_File(doc, program / "Ethernet_Update.xml");
    const auto root = doc.child("Ethernet_Update");
    EXPECT_STREQ(root.child_value("IP_Address_Dev"), "127.0.0.1");
    std::vector<std::string> files;
    // Collects the file name of every operation in order. The expected order is bank1, then bank2.
    for (auto op : root.child("Operations").children("Operation")) {
        files.push_back(op.child_value("Ope_FileName"));
        EXPECT_STREQ(op.child_value("Ope_Read_Back"), "0");
    }
    EXPECT_EQ(files, (std::vector<std::string>{(project / "bin" / "bank1.bin").string(),
                                               (project / "bin" / "bank2.bin").string()}));
}

TEST_F(Update_Cli_Test, FirmwareImageIsNamedInTheToolsOwnMasterFolder)
{
    test::Write_Test_Updater(program, kUpdater_Program_Name);
    // With --option firmware, the operation names the image under the tool's own MASTER folder,
    // not anything from the project.
    const int status = Run(Update_Args("--ip 127.0.0.1 --option firmware"));
    if (status == kNo_Echo_Method) GTEST_SKIP() << "no echo method is available to this user: " << err;
    ASSERT_EQ(status, 0) << out << err;
    pugi::xml_document doc;
    Load_Xml_File(doc, program / "Ethernet_Update.xml");
    EXPECT_EQ(
        std::string(doc.child("Ethernet_Update").child("Operations").child("Operation").child_value("Ope_FileName")),
        (program / "MASTER" / "SimQ4410.sim").string());
}

TEST_F(Update_Cli_Test, UpdaterEndingWithAnotherStatusThanZeroHasItsOwnStatus)
{
    // The updater is made to end with 3. The tool reports that on stderr and exits with its own
    // status 7.
    test::Write_Test_Updater(program, kUpdater_Program_Name, 3);
    const int status = Run(Update_Args("--ip 127.0.0.1"));
    if (status == kNo_Echo_Method) GTEST_SKIP() << "no echo method is available to this user: " << err;
    EXPECT_EQ(status, 7) << out << err;
    EXPECT_NE(err.find("The updater ended with status 3."), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(program / "updater_ran.txt"));
}

TEST_F(Update_Cli_Test, ProgramFolderOptionNamesWhereTheJobAndTheUpdaterAre)
{
    const fs::path named = tmp / "named";
    fs::create_directories(named);
    test::Write_Test_Updater(named, kUpdater_Program_Name);
    // --program-folder comes before the subcommand. The job and the updater are then looked for in
    // named, a PROJECTS folder is created there, and prog gets no job file.
    const int status = Run("--program-folder " + named.string() + " " + Update_Args("--ip 127.0.0.1"));
    if (status == kNo_Echo_Method) GTEST_SKIP() << "no echo method is available to this user: " << err;
    ASSERT_EQ(status, 0) << out << err;
    EXPECT_TRUE(fs::exists(named / "Ethernet_Update.xml"));
    EXPECT_TRUE(fs::is_directory(named / "PROJECTS"));
    EXPECT_FALSE(fs::exists(program / "Ethernet_Update.xml"));

    // The option without a value is a usage error with status 2, and the message names the option.
    EXPECT_EQ(Run("update --program-folder"), 2);
    EXPECT_NE(err.find("--program-folder"), std::string::npos) << err;
}

TEST_F(Update_Cli_Test, MissingUpdaterHasItsOwnStatus)
{
    // No updater was written, so starting it fails with status 5. The message names the path where
    // it was expected.
    const int status = Run(Update_Args("--ip 127.0.0.1"));
    if (status == kNo_Echo_Method) GTEST_SKIP() << "no echo method is available to this user: " << err;
    EXPECT_EQ(status, 5) << out << err;
    EXPECT_NE(err.find("could not be started"), std::string::npos) << err;
    EXPECT_NE(err.find((program / kUpdater_Program_Name).string()), std::string::npos) << err;
}

TEST_F(Update_Cli_Test, CompileFailureStopsBeforeTheDevice)
{
    test::Write_Test_Updater(program, kUpdater_Program_Name);
    // Malformed XML makes compiling fail with status 3. That happens before the device is tested,
    // so no echo skip is needed and no job or updater run takes place.
    test::Write_Text(project / "ParGen.xml", "<ParGen><unclosed>");
    EXPECT_EQ(Run(Update_Args("--ip 127.0.0.1")), 3) << out << err;
    EXPECT_NE(err.find("ParGen.xml"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(program / "Ethernet_Update.xml"));
    EXPECT_FALSE(fs::exists(program / "updater_ran.txt"));
}

TEST_F(Update_Cli_Test, NoAnswerHasItsOwnStatus)
{
    // A network namespace of its own, where even the loopback link is down.
    if (std::system("unshare -rn true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no network namespace available";
    test::Write_Test_Updater(program, kUpdater_Program_Name);
    const int status = Run(Update_Args("--ip 127.0.0.1"), "unshare -rn");
    if (status == kNo_Echo_Method) GTEST_SKIP() << "no echo method is available to this user: " << err;
    EXPECT_EQ(status, 4) << out << err;
    EXPECT_NE(err.find("No answer from 127.0.0.1"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(program / "Ethernet_Update.xml"));
    EXPECT_FALSE(fs::exists(program / "updater_ran.txt"));
}

TEST_F(Update_Cli_Test, UsageErrors)
{
    // Usage cases, in order: no address and none remembered, an octet above 255, a host name, an
    // unknown option value, no project path, and a project folder that does not exist.
    for (const std::string& args : {Update_Args(""), Update_Args("--ip 127.0.0.256"), Update_Args("--ip localhost"),
                                    Update_Args("--ip 127.0.0.1 --option all"), std::string("update --ip 127.0.0.1"),
                                    "update " + (tmp / "missing").string() + " --ip 127.0.0.1"}) {
        EXPECT_EQ(Run(args), 2) << args << "\n" << err;
        EXPECT_FALSE(err.empty()) << args;
    }
    // bin is never created, so every usage error is rejected before compiling.
    EXPECT_FALSE(fs::exists(project / "bin")) << "nothing is compiled on a usage error";
}

TEST_F(Update_Cli_Test, AMissingFirmwareImageStopsBeforeAnythingIsWrittenOrSent)
{
    test::Write_Test_Updater(program, kUpdater_Program_Name);
    fs::remove(program / "MASTER" / kFirmware_Image_Name);
    // Both options that include the firmware need the image. Nothing is written on either pass, so
    // the second pass starts from the same state as the first.
    for (const char* option : {"both", "firmware"}) {
        EXPECT_EQ(Run(Update_Args(std::string("--ip 127.0.0.1 --option ") + option)), 8) << out << err;
        EXPECT_NE(err.find((program / "MASTER" / kFirmware_Image_Name).string()), std::string::npos) << err;
        EXPECT_EQ(out.find("Testing"), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(project / "bin" / "bank1.bin"));
        EXPECT_FALSE(fs::exists(program / "Ethernet_Update.xml"));
    }
}

TEST_F(Update_Cli_Test, WithoutAnAddressTheOneRememberedForTheProjectIsUsed)
{
    test::Write_Test_Updater(program, kUpdater_Program_Name);
    // The remembered address file stands in for --ip. The tool must say where the address came
    // from and still write it into the job.
    test::Write_Text(project / kUpdate_Address_File_Name, R"(<Update_Address IP_Address="127.0.0.1"/>)");
    const int status = Run(Update_Args("--option firmware"));
    if (status == kNo_Echo_Method) GTEST_SKIP() << "no echo method is available to this user: " << err;
    ASSERT_EQ(status, 0) << out << err;
    EXPECT_NE(out.find("Device address 127.0.0.1 (last used for this project)"), std::string::npos) << out;
    pugi::xml_document doc;
    Load_Xml_File(doc, program / "Ethernet_Update.xml");
    EXPECT_STREQ(doc.child("Ethernet_Update").child_value("IP_Address_Dev"), "127.0.0.1");
}

}  // namespace
}  // namespace cfq
