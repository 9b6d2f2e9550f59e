/*
 * Tests writing the updater's job: Build_Update_Job fills a pugixml document from a TUpdate_Job,
 * and Compile_XML_Parameter writes it to a file named by Update_Job_File. For each option and
 * read-back setting, the parameterised test rebuilds the expected element names and texts of the
 * head and of each Operation and compares them in order. Option 0 writes firmware and both banks,
 * option 1 firmware only, and option 2 both banks.
 */
#include "core/update/update_job.h"
#include "core/shell/atomic_file.h"
#include "core/shell/xml_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace cfq {
namespace {

using Elements = std::vector<std::pair<std::string, std::string>>;

// Element names and texts of the children of `node`, in document order.
Elements Children_Of(const pugi::xml_node& node)
{
    Elements out;
    for (auto child : node.children()) {
        // A non-element child fails the test but is still recorded, so the list comparison shows
        // it too.
        EXPECT_EQ(child.type(), pugi::node_element) << "only elements expected below " << node.name();
        out.emplace_back(child.name(), child.text().get());
    }
    return out;
}

enum class Op { Firmware, Bank1, Bank2 };

// The firmware operation starts at 0x8000 in bank type 1 and writes at 0x78100; bank operations
// start at 0x68000 for bank 1 or 0x50000 for bank 2, use type 2, and add four internal-data
// elements.
Elements Expected_Operation(Op op, bool read_back, bool firmware_alone, const std::string& file)
{
    const bool fw = op == Op::Firmware;
    Elements e = {
        {"Ope_Protection_Enabled", ""},
        {"Ope_GoToBoot_Before", "0"},
        {"Ope_GoToApp_Before", "0"},
        {"Ope_IP_Address", ""},
        {"Ope_Port", "2008"},
        {"Ope_Port_Sec", "2007"},
        {"Ope_Erase_Memory", "0"},
        {"Ope_FileName", file},
        {"Ope_Start_Address", fw                ? "0x8000"
                              : op == Op::Bank1 ? "0x68000"
                                                : "0x50000"},
        {"Ope_Memory_Type", "0"},
        {"Ope_Bank_Type", fw ? "1" : "2"},
        {"Ope_Read_Back", read_back ? "1" : "0"},
        {"Ope_Write_CSS", fw ? "1" : "0"},
        {"Ope_Address_CSS", fw ? "0x78100" : "0x50100"},
        {"Ope_Command_CSS", "0x0B"},
    };
    if (!fw) {
        e.push_back({"Ope_Write_Internal_Data", "0"});
        e.push_back({"Ope_WID_Address", "0x78200"});
        e.push_back({"Ope_WID_Command", "0x0B"});
        e.push_back({"Ope_WID_Data", "0x00, 0x00, 0x00, 0x01"});
    }
    // Only the final operation returns to the application: bank 2, or the firmware when it is
    // alone. For option 0 this gives 0, 0, 1.
    const bool last = op == Op::Bank2 || (fw && firmware_alone);
    e.push_back({"Ope_GoToApp_After", last ? "1" : "0"});
    return e;
}

struct Job_Case {
    int option;
    bool read_back;
    std::vector<Op> operations;
};

class Update_Job_File_Test : public ::testing::TestWithParam<Job_Case> {};

TEST_P(Update_Job_File_Test, WritesEveryElementInOrder)
{
    const Job_Case& c = GetParam();
    test::Temp_Folder tmp;
    TUpdate_Job job;
    job.ip_address = "10.0.0.7";
    job.option_index = c.option;
    job.read_back = c.read_back;
    job.master_folder = tmp / "MASTER";
    // The project folder name holds a space, which must reach the file names unchanged.
    job.project_folder = tmp / "PROJECTS" / "Line 1";
    const auto file = Update_Job_File(tmp.path());
    Compile_XML_Parameter(job, file);

    const std::string text = test::Read_Text(file);
    EXPECT_EQ(text.rfind("<Ethernet_Update", 0), 0u) << "nothing may precede the root: " << text.substr(0, 40);
    pugi::xml_document doc;
    // The file is loaded again to compare its elements.
    Load_Xml_File(doc, file, true);
    const auto root = doc.document_element();
    ASSERT_STREQ(root.name(), "Ethernet_Update");

    const Elements head = {{"Version", "1000"},
                           {"Title", "Kelvaro - CFQ4410 Ethernet Update"},
                           {"IP_Address_Dev", "10.0.0.7"},
                           {"Application_Port", "5000"},
                           {"Boot_Port", "2008"},
                           {"Boot_Port_Sec", "2007"},
                           {"Address_Protection", "0x78000"},
                           {"Protections", ""},
                           {"Operations", ""}};
    EXPECT_EQ(Children_Of(root), head);
    EXPECT_EQ(Children_Of(root.child("Protections")), (Elements{{"Protection", "0x23A"}}));

    const auto bin = tmp / "PROJECTS" / "Line 1" / "bin";
    std::vector<Elements> expected;
    for (Op op : c.operations) {
        // The firmware image comes from the master folder, and the bank images from the project's
        // bin folder.
        const std::string name = op == Op::Firmware ? (tmp / "MASTER" / "SimQ4410.sim").string()
                                 : op == Op::Bank1  ? (bin / "bank1.bin").string()
                                                    : (bin / "bank2.bin").string();
        // Option 1 is the only one where the firmware operation stands alone.
        expected.push_back(Expected_Operation(op, c.read_back, c.option == 1, name));
    }
    std::vector<Elements> actual;
    for (auto op : root.child("Operations").children()) {
        EXPECT_STREQ(op.name(), "Operation");
        actual.push_back(Children_Of(op));
    }
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(actual[i], expected[i]) << "operation " << i;
}

INSTANTIATE_TEST_SUITE_P(AllOptions, Update_Job_File_Test,
                         ::testing::Values(Job_Case{0, true, {Op::Firmware, Op::Bank1, Op::Bank2}},
                                           Job_Case{0, false, {Op::Firmware, Op::Bank1, Op::Bank2}},
                                           Job_Case{1, true, {Op::Firmware}}, Job_Case{1, false, {Op::Firmware}},
                                           Job_Case{2, true, {Op::Bank1, Op::Bank2}},
                                           Job_Case{2, false, {Op::Bank1, Op::Bank2}}),
                         [](const auto& param_info) {
                             return "Option" + std::to_string(param_info.param.option) +
                                    (param_info.param.read_back ? "_Read_Back" : "_No_Read_Back");
                         });

// Empty values must produce elements with no text node, and the address is written as typed,
// leading zeros included.
TEST(Update_Job, EmptyValuesAreEmptyElementsAndTheAddressIsKeptAsTyped)
{
    TUpdate_Job job;
    job.ip_address = "192.168.002.7";
    pugi::xml_document doc;
    Build_Update_Job(job, doc);
    auto op = doc.child("Ethernet_Update").child("Operations").child("Operation");
    EXPECT_FALSE(op.child("Ope_Protection_Enabled").first_child()) << "no text node in an empty value";
    EXPECT_STREQ(doc.child("Ethernet_Update").child_value("IP_Address_Dev"), "192.168.002.7");
}

TEST(Update_Job, RejectsAnUnknownOptionAndKeepsTheOldFile)
{
    test::Temp_Folder tmp;
    const auto file = Update_Job_File(tmp.path());
    test::Write_Text(file, "old");
    TUpdate_Job job;
    job.option_index = 3;
    // Option 3 is rejected with std::invalid_argument before the file is touched, so its old
    // content stays.
    EXPECT_THROW(Compile_XML_Parameter(job, file), std::invalid_argument);
    EXPECT_EQ(test::Read_Text(file), "old");
}

TEST(Update_Job, UnwritableFolderIsReportedWithTheFileName)
{
    test::Temp_Folder tmp;
    const auto file = Update_Job_File(tmp / "missing");
    try {
        // The job file's folder does not exist, so writing fails with File_Write_Error, whose
        // message must name the file.
        Compile_XML_Parameter(TUpdate_Job{}, file);
        FAIL() << "expected File_Write_Error";
    } catch (const File_Write_Error& e) {
        EXPECT_NE(std::string(e.what()).find("Ethernet_Update.xml"), std::string::npos) << e.what();
    }
}

TEST(Update_Job, UpdaterNameFollowsThePlatform)
{
#if defined(_WIN32)
    // The updater carries ".exe" only on Windows, while the job file name is the same on every
    // platform.
    EXPECT_EQ(Updater_Program("C:/P").filename(), "Ethernet_Update.exe");
#else
    EXPECT_EQ(Updater_Program("/opt/p").filename(), "Ethernet_Update");
#endif
    EXPECT_EQ(Update_Job_File("/opt/p"), std::filesystem::path("/opt/p/Ethernet_Update.xml"));
}

}  // namespace
}  // namespace cfq
