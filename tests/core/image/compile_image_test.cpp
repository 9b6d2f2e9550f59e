/*
 * Checks Compile_Image and Compile_And_Write_Banks end to end. Each test builds a project in a
 * temporary folder from the XML helpers below, compiles it, and compares the bank images byte for
 * byte with those from test::Expected_Bank1 and test::Expected_Bank2_Without_Devices. Bank 1 cases
 * follow the settings read from ParGen.xml. CAN cases follow the table entries built from the
 * receive and send frame files, and device cases follow the network file with its description
 * copies under GSDML. The write tests go through the bin folder and check that a failed compile or
 * write leaves the earlier banks alone and names the file.
 */
#include "core/image/compile_image.h"

#include "core/image/expected_banks.h"
#include "core/messages/message_numbers.h"
#include "core/shell/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace cfq {
namespace {

using test::Bytes;
using test::Expected_Bank1;
using test::Expected_Bank2_Without_Devices;
using test::Expected_Settings;
using test::Read_Text;
using test::Temp_Folder;
using test::Write_Text;

Bytes To_Bytes(const Byte_Buffer& b) { return b.bytes(); }
// Reads the whole file as text and copies its characters into bytes for comparison with an
// expected image.
Bytes File_Bytes(const std::filesystem::path& f)
{
    const std::string s = Read_Text(f);
    return Bytes(s.begin(), s.end());
}

// On a failed compile the failure is recorded and empty images are returned, so the caller's byte
// comparisons fail instead of reading an absent Banks.
TBank_Images Compile_Ok(const Temp_Folder& project)
{
    const TCompile_Result r = Compile_Image(TCompile_Input::For_Project(project.path()));
    EXPECT_TRUE(r.Ok()) << r.Error;
    return r.Ok() ? *r.Banks : TBank_Images{};
}

// Expects a failed compile with a non-empty error and returns the text so callers can look for the
// file, value or limit it names.
std::string Compile_Error_Text(const Temp_Folder& project)
{
    const TCompile_Result r = Compile_Image(TCompile_Input::For_Project(project.path()));
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.Error.empty());
    return r.Error;
}

// Wraps the elements in a Par_Gen root followed by a version comment after the root element.
std::string ParGen(const std::string& body) { return "<Par_Gen>" + body + "</Par_Gen><!--SW_VERSION = 1.005-->"; }

// Builds <name>text</name> with no escaping, so text must not hold markup characters.
std::string El(const char* name, const std::string& text)
{
    return std::string("<") + name + ">" + text + "</" + name + ">";
}

// ---------------------------------------------------------------- bank 1

struct Bank1_Case {
    const char* what;
    std::optional<std::string> pargen;  // no file when empty
    Expected_Settings expected;
};

// Settings expected when ParGen.xml exists but lacks an element. They differ from
// Expected_Settings{}, which is what a project with no ParGen.xml gives, in bit rate, address and
// name.
Expected_Settings Element_Defaults()
{
    Expected_Settings s;
    s.baudrate = 1000000;
    s.ip = {192, 168, 0, 10};
    s.name = "devicename1";
    return s;
}

std::vector<Bank1_Case> Bank1_Cases()
{
    std::vector<Bank1_Case> cases;
    cases.push_back({"no ParGen.xml: the block's own defaults", std::nullopt, Expected_Settings{}});
    cases.push_back({"ParGen.xml without elements", "<Par_Gen/>", Element_Defaults()});

    // Every address element plus the name and a bit rate index of 3, which selects 62500 from the
    // rate table below.
    const std::string addresses =
        El("PROFINET_Master_IP1", "10") + El("PROFINET_Master_IP2", "1") + El("PROFINET_Master_IP3", "2") +
        El("PROFINET_Master_IP4", "3") + El("PROFINET_Master_SM1", "255") + El("PROFINET_Master_SM2", "255") +
        El("PROFINET_Master_SM3", "0") + El("PROFINET_Master_SM4", "0") + El("PROFINET_Master_GAT1", "10") +
        El("PROFINET_Master_GAT2", "0") + El("PROFINET_Master_GAT3", "0") + El("PROFINET_Master_GAT4", "1") +
        El("PROFINET_Master_NAME_STA", "plc") + El("CAN_BAUDRATE", "3");
    // With the gateway off or its switch missing, the gateway stays at its default even though all
    // four GAT elements are present.
    Expected_Settings off;
    off.baudrate = 62500;
    off.ip = {10, 1, 2, 3};
    off.mask = {255, 255, 0, 0};
    off.name = "plc";
    cases.push_back({"gateway off", ParGen(addresses + El("PROFINET_Master_EN_GAT", "0")), off});
    cases.push_back({"gateway switch missing", ParGen(addresses), off});
    Expected_Settings on = off;
    on.gateway = {10, 0, 0, 1};
    cases.push_back({"gateway on", ParGen(addresses + El("PROFINET_Master_EN_GAT", "1")), on});

    // Octets keep their low byte: 256 becomes 0 and -1 becomes 255. "abc" gives IP3's default 0,
    // "0x0A" is 10, and "$80" is read as hexadecimal 0x80.
    Expected_Settings octets = Element_Defaults();
    octets.ip = {0, 255, 0, 10};
    octets.mask = {255, 255, 255, 0x80};
    cases.push_back(
        {"octets 256, -1, not a number, hexadecimal",
         ParGen(El("PROFINET_Master_IP1", "256") + El("PROFINET_Master_IP2", "-1") + El("PROFINET_Master_IP3", "abc") +
                El("PROFINET_Master_IP4", "0x0A") + El("PROFINET_Master_SM4", "$80")),
         octets});

    // Element defaults that differ from 0 and from the block's own defaults.
    Expected_Settings not_numbers = Element_Defaults();
    // The switch is on and every GAT text fails to parse, so each octet falls back to its default
    // gateway value. Even "10 " with a trailing space counts as not a number here, leaving the
    // mask octet at its default.
    not_numbers.gateway = {192, 168, 0, 1};
    cases.push_back(
        {"texts that are not numbers give each element's own default",
         ParGen(El("PROFINET_Master_IP1", "abc") + El("PROFINET_Master_IP2", "") + El("PROFINET_Master_IP3", "1.5") +
                El("PROFINET_Master_IP4", " ") + El("PROFINET_Master_SM1", "0x") + El("PROFINET_Master_SM2", "10 ") +
                El("PROFINET_Master_SM3", "-") + El("PROFINET_Master_SM4", "x1G") + El("PROFINET_Master_GAT1", "$") +
                El("PROFINET_Master_GAT2", "one") + El("PROFINET_Master_GAT3", "+") + El("PROFINET_Master_GAT4", "") +
                El("PROFINET_Master_EN_GAT", "1")),
         not_numbers});

    // An empty name is accepted and gives an empty name field.
    Expected_Settings empty_name = Element_Defaults();
    empty_name.name = "";
    cases.push_back({"empty station name", ParGen(El("PROFINET_Master_NAME_STA", "")), empty_name});
    // Sixteen characters are the most the field takes; seventeen are refused in the test below.
    Expected_Settings full_name = Element_Defaults();
    full_name.name = "abcdefghijklmnop";
    cases.push_back(
        {"16 characters fill the field", ParGen(El("PROFINET_Master_NAME_STA", "abcdefghijklmnop")), full_name});
    Expected_Settings latin = Element_Defaults();
    latin.name = "r\xE9s";  // low byte of U+00E9
    // The UTF-8 pair C3 A9 in the file becomes the single byte E9 in the bank.
    cases.push_back({"name with a non-ASCII letter", ParGen(El("PROFINET_Master_NAME_STA", "r\xC3\xA9s")), latin});

    // CAN_BAUDRATE is an index into these rates, e.g. index 3 gives 62500 and index 9 gives
    // 1000000.
    const std::uint32_t rates[] = {10000, 20000, 50000, 62500, 100000, 125000, 250000, 500000, 800000, 1000000};
    for (int i = 0; i < 10; ++i) {
        Expected_Settings s = Element_Defaults();
        s.baudrate = rates[i];
        cases.push_back({"bit rate index", ParGen(El("CAN_BAUDRATE", std::to_string(i))), s});
    }
    // An index below 0, above 9 or not a number leaves the element default of 1000000.
    for (const char* out_of_range : {"-1", "10", "255", "x"}) {
        Expected_Settings s = Element_Defaults();
        cases.push_back({"bit rate index out of range", ParGen(El("CAN_BAUDRATE", out_of_range)), s});
    }
    return cases;
}

// With no CAN or network files, bank 2 is always the device-free image of 33904 bytes, with no CAN
// entries and no devices, whatever ParGen.xml holds.
TEST(CompileImage, Bank1FromParGenAndBank2WithoutCanFilesOrNetwork)
{
    for (const Bank1_Case& c : Bank1_Cases()) {
        SCOPED_TRACE(c.what + std::string(" ") + c.pargen.value_or(""));
        Temp_Folder project;
        if (c.pargen) Write_Text(project / "ParGen.xml", *c.pargen);
        const TBank_Images banks = Compile_Ok(project);
        EXPECT_TRUE(test::Same_Bytes(To_Bytes(banks.Bank1), Expected_Bank1(c.expected)));
        EXPECT_TRUE(test::Same_Bytes(To_Bytes(banks.Bank2), Expected_Bank2_Without_Devices()));
        EXPECT_EQ(banks.Bank2.size(), 33904u);
        EXPECT_EQ(banks.CAN_Entries, 0u);
        EXPECT_EQ(banks.Devices, 0u);
    }
}

TEST(CompileImage, StationNameLongerThanTheFieldIsRefused)
{
    Temp_Folder project;
    Write_Text(project / "ParGen.xml", ParGen(El("PROFINET_Master_NAME_STA", "abcdefghijklmnopq")));
    // The error must name the file, the refused text and the 16-character limit.
    const std::string error = Compile_Error_Text(project);
    EXPECT_NE(error.find("ParGen.xml"), std::string::npos) << error;
    EXPECT_NE(error.find("abcdefghijklmnopq"), std::string::npos) << error;
    EXPECT_NE(error.find("16"), std::string::npos) << error;
}

TEST(CompileImage, MalformedInputFileStopsTheCompileNamingFileAndParserText)
{
    // The row element is never closed, so the document does not parse.
    const char* broken = "<Root><row Enable=\"Y\"></Root>";
    pugi::xml_document probe;
    // The expected parser text comes from pugixml parsing the same string, so the test follows
    // whatever description pugixml gives.
    const std::string parser_text = probe.load_string(broken).description();
    // Each of the four input files is broken on its own, in a fresh project, so the error must
    // name that file.
    for (const char* file :
         {"ParGen.xml", "PROFINET_Master_Network.xml", "CAN_Rec_Frames.xml", "CAN_Send_Frames.xml"}) {
        Temp_Folder project;
        Write_Text(project / file, broken);
        const std::string error = Compile_Error_Text(project);
        EXPECT_NE(error.find((project / file).string()), std::string::npos) << error;
        EXPECT_NE(error.find(parser_text), std::string::npos) << error;
    }
}

// ---------------------------------------------------------------- bank files

TEST(CompileImage, BankFilesAreWrittenIntoANewBinFolderAndTwiceGiveTheSameBytes)
{
    Temp_Folder project;
    Write_Text(project / "ParGen.xml", ParGen(El("PROFINET_Master_NAME_STA", "plc")));
    const auto input = TCompile_Input::For_Project(project.path());
    // The bin folder must not exist yet, so the write has to create it.
    ASSERT_FALSE(std::filesystem::exists(project / "bin"));

    const TCompile_Result first = Compile_And_Write_Banks(input);
    ASSERT_TRUE(first.Ok()) << first.Error;
    Expected_Settings s = Element_Defaults();
    s.name = "plc";
    EXPECT_TRUE(test::Same_Bytes(File_Bytes(project / "bin" / "bank1.bin"), Expected_Bank1(s)));
    EXPECT_TRUE(test::Same_Bytes(File_Bytes(project / "bin" / "bank2.bin"), Expected_Bank2_Without_Devices()));

    const std::string bank1 = Read_Text(project / "bin" / "bank1.bin");
    const std::string bank2 = Read_Text(project / "bin" / "bank2.bin");
    // A second compile of the same project must write identical bytes.
    ASSERT_TRUE(Compile_And_Write_Banks(input).Ok());
    EXPECT_EQ(Read_Text(project / "bin" / "bank1.bin"), bank1);
    EXPECT_EQ(Read_Text(project / "bin" / "bank2.bin"), bank2);
    // Nothing else is left in the folder (no temporary files).
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(project / "bin"), {}), 2);
}

TEST(CompileImage, FailedCompileLeavesTheEarlierBanksAsTheyWere)
{
    Temp_Folder project;
    const auto input = TCompile_Input::For_Project(project.path());
    ASSERT_TRUE(Compile_And_Write_Banks(input).Ok());
    const std::string bank1 = Read_Text(project / "bin" / "bank1.bin");
    const std::string bank2 = Read_Text(project / "bin" / "bank2.bin");

    // The IP1 element is never closed, so ParGen.xml does not parse and the compile fails before
    // anything is written.
    Write_Text(project / "ParGen.xml", "<Par_Gen><PROFINET_Master_IP1>10</Par_Gen>");
    const TCompile_Result r = Compile_And_Write_Banks(input);
    EXPECT_FALSE(r.Ok());
    EXPECT_NE(r.Error.find("ParGen.xml"), std::string::npos);
    EXPECT_EQ(Read_Text(project / "bin" / "bank1.bin"), bank1);
    EXPECT_EQ(Read_Text(project / "bin" / "bank2.bin"), bank2);
}

TEST(CompileImage, BankFileThatCannotBeWrittenIsReportedByName)
{
    {
        Temp_Folder project;
        // A file named bin stands where the folder must go, so the first bank, bank1.bin, cannot
        // be written.
        Write_Text(project / "bin", "a file where the folder should be");
        const TCompile_Result r = Compile_And_Write_Banks(TCompile_Input::For_Project(project.path()));
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.Error.find("bank1.bin"), std::string::npos) << r.Error;
    }
    {
        Temp_Folder project;
        std::filesystem::create_directories(project / "bin" / "bank2.bin");  // a folder cannot be replaced
        const TCompile_Result r = Compile_And_Write_Banks(TCompile_Input::For_Project(project.path()));
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.Error.find("bank2.bin"), std::string::npos) << r.Error;
    }
}

// ---------------------------------------------------------------- CAN table

std::string Receive_File(const std::string& rows)
{
    // Wraps rows in the receive file's root, followed by a version comment.
    return "<Receive_Frames>" + rows + "</Receive_Frames><!--SW_VERSION = 1.005-->";
}
std::string Send_File(const std::string& rows)
{
    return "<Transmit_Frames>" + rows + "</Transmit_Frames><!--SW_VERSION = 1.005-->";
}

// Enabled receive rows take entries first, in file order, then enabled send rows. Each entry is 32
// bytes: COBID at 0x00, period at 0x04 and timeout at 0x08, all little-endian, then direction at
// 0x0D, data length at 0x0E, and eight 16-bit byte positions from 0x10, where 0xFFFF is unused.
TEST(CompileImage, CanTableEntriesFromBothFiles)
{
    Temp_Folder project;
    Write_Text(project / "CAN_Rec_Frames.xml",
               Receive_File(
                   // disabled: takes no entry
                   "<row Enable=\"N\" COBID=\"0x7FF\" CAN_Type=\"2.0A (11 bits)\" Dim=\"8\" TimeOut=\"0\"/>"
                   // entry 0
                   "<row Enable=\"Y\" COBID=\"0x181\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" TimeOut=\"500\" "
                   "Byte1=\"0\" Byte2=\"1\" Byte3=\"None\" Byte4=\"None\" Byte5=\"\" Byte6=\"\" Byte7=\"\" "
                   "Byte8=\"\" Mnemonic=\"m\"/>"
                   // entry 1: no Enable, 29-bit (type trimmed), no Dim (8), Byte3 only
                   "<row COBID=\"x1FFFFFFF\" CAN_Type=\" 2.0B (29 bits) \" Byte3=\"5\"/>"
                   // entry 2: Dim 2 hides Byte3; 64-bit CobID keeps its low 32 bits
                   "<row Enable=\"Y\" COBID=\"0x123456789\" CAN_Type=\"2.0A (11 bits)\" Dim=\"2\" TimeOut=\"abc\" "
                   "Byte1=\"1439\" Byte2=\"x\" Byte3=\"5\"/>"));
    Write_Text(project / "CAN_Send_Frames.xml",
               Send_File(
                   // entry 3
                   "<row Enable=\"Y\" COBID=\"0x100\" CAN_Type=\"2.0B (29 bits)\" Dim=\"1\" OnChange=\"N\" "
                   "OnCMD=\"Y\" OnTimer=\"Y\" Time=\"100\" Byte1=\"10\" Byte2=\"11\"/>"
                   "<row Enable=\"N\" COBID=\"0x200\"/>"
                   // entry 4: no triggers named, no Time
                   "<row Enable=\"Y\" COBID=\"2047\" CAN_Type=\"2.0A (11 bits)\" Dim=\"3\" OnChange=\"Y\" "
                   "Byte1=\"2299\" Byte2=\"0\" Byte3=\"None\"/>"));

    const Bytes FF2 = {0xFF, 0xFF};
    std::vector<Bytes> entries;
    // Entry 0: COBID 0x181 as 81 01, timeout 500 = 0x1F4 as F4 01, length 2, positions 0 and 1,
    // then six unused positions.
    entries.push_back({0x81, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF4, 0x01, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00,
                       0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // Entry 1: 29 bits sets the top bit, so 0x1FFFFFFF is written FF FF FF 9F. Length 8 is the
    // default, and Byte3 = 5 sits at offset 0x14.
    entries.push_back({0xFF, 0xFF, 0xFF, 0x9F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00,
                       0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // Entry 2: the low 32 bits 0x23456789 are written 89 67 45 23. "abc" gives timeout 0, Byte1
    // 1439 = 0x59F is written 9F 05, and Byte2 "x" is unused.
    entries.push_back({0x89, 0x67, 0x45, 0x23, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00,
                       0x9F, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // Entry 3: 0x100 with the 29-bit flag is 00 01 00 80, and period 100 is 0x64. The direction
    // byte 0x0D is sent (0x01) plus timer (0x04) plus command (0x08).
    entries.push_back({0x00, 0x01, 0x00, 0x80, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0D, 0x01, 0x00,
                       0x0A, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    // Entry 4: 2047 is FF 07, and direction 0x03 is sent plus on-change (0x02). Byte1 2299 = 0x8FB
    // is written FB 08, Byte2 is 0, and "None" leaves Byte3 unused.
    entries.push_back({0xFF, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x03, 0x00,
                       0xFB, 0x08, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});

    const TBank_Images banks = Compile_Ok(project);
    EXPECT_TRUE(test::Same_Bytes(To_Bytes(banks.Bank2), Expected_Bank2_Without_Devices(entries)));
    Expected_Settings s;
    s.can_entries = 5;
    // Bank 1 records the number of table entries.
    EXPECT_TRUE(test::Same_Bytes(To_Bytes(banks.Bank1), Expected_Bank1(s)));
    EXPECT_EQ(banks.CAN_Entries, 5u);
}

// One entry written out field by field from the layout.
Bytes Layout_Entry(std::uint32_t cobid, std::uint32_t period, std::uint32_t timeout, std::uint8_t direction,
                   std::uint8_t dim, const std::array<std::uint16_t, 8>& positions)
{
    // Starts from 32 zero bytes, so the bytes at 0x0C and 0x0F, which no field sets, stay zero.
    Bytes e(32, 0);
    test::Le32(e, 0x00, cobid);
    test::Le32(e, 0x04, period);
    test::Le32(e, 0x08, timeout);
    e[0x0D] = direction;
    e[0x0E] = dim;
    for (std::size_t n = 0; n < 8; ++n) test::Le16(e, 0x10 + 2 * n, positions[n]);
    return e;
}

// A position whose text is "None", missing or not a number, or that lies beyond the data length,
// ends up as this value.
constexpr std::uint16_t U = 0xFFFF;  // byte not used

TEST(CompileImage, CanRuleConversionsOfTheCompileStep)
{
    struct Case {
        const char* what;
        std::string receive_rows;
        std::string send_rows;
        std::vector<Bytes> entries;
    };
    // The first case gives direction bits 0x02 on change, 0x04 on timer and 0x08 on command. "y",
    // " Y" and "Yes" count as not set, and no Time gives period 0. Dim 264 keeps its low byte, 264
    // & 0xFF = 8, and Byte1 65537 keeps 65537 & 0xFFFF = 1.
    const Case cases[] = {
        {"each send trigger sets its own bit; only the exact text Y counts",
         "",
         "<row COBID=\"1\" Dim=\"1\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" Time=\"10\" Byte1=\"1\"/>"
         "<row COBID=\"2\" Dim=\"1\" OnChange=\"N\" OnCMD=\"N\" OnTimer=\"Y\" Time=\"20\" Byte1=\"2\"/>"
         "<row COBID=\"3\" Dim=\"1\" OnChange=\"N\" OnCMD=\"Y\" OnTimer=\"N\" Time=\"30\" Byte1=\"3\"/>"
         "<row COBID=\"4\" Dim=\"1\" OnChange=\"y\" OnCMD=\" Y\" OnTimer=\"Yes\" Byte1=\"4\"/>",
         {Layout_Entry(1, 10, 0, 0x03, 1, {1, U, U, U, U, U, U, U}),
          Layout_Entry(2, 20, 0, 0x05, 1, {2, U, U, U, U, U, U, U}),
          Layout_Entry(3, 30, 0, 0x09, 1, {3, U, U, U, U, U, U, U}),
          Layout_Entry(4, 0, 0, 0x01, 1, {4, U, U, U, U, U, U, U})}},
        {"received frames read TimeOut only, sent frames Time only",
         "<row COBID=\"5\" Dim=\"1\" Time=\"88\" TimeOut=\"6\" Byte1=\"5\"/>",
         "<row COBID=\"6\" Dim=\"1\" Time=\"7\" TimeOut=\"99\" Byte1=\"6\"/>",
         {Layout_Entry(5, 0, 6, 0x00, 1, {5, U, U, U, U, U, U, U}),
          Layout_Entry(6, 7, 0, 0x01, 1, {6, U, U, U, U, U, U, U})}},
        {"a rule takes an entry only when Enable is exactly Y or absent",
         "<row Enable=\"y\" COBID=\"1\"/><row Enable=\" Y\" COBID=\"2\"/><row Enable=\"\" COBID=\"3\"/>"
         "<row Enable=\"Y\" COBID=\"7\" Dim=\"1\" Byte1=\"7\"/>",
         "<row Enable=\"N\" COBID=\"4\"/><row COBID=\"8\" Dim=\"1\" Byte1=\"8\"/>",
         {Layout_Entry(7, 0, 0, 0x00, 1, {7, U, U, U, U, U, U, U}),
          Layout_Entry(8, 0, 0, 0x01, 1, {8, U, U, U, U, U, U, U})}},
        {"every element of the root is a rule whatever its name; comments and text between them are not",
         "<!-- kept by hand -->stray<item COBID=\"11\" Dim=\"1\" Byte1=\"1\"/>text<row COBID=\"12\" Dim=\"1\"/>",
         "<Frame COBID=\"13\" Dim=\"1\" OnTimer=\"Y\" Time=\"5\"/><!-- end -->",
         {Layout_Entry(11, 0, 0, 0x00, 1, {1, U, U, U, U, U, U, U}),
          Layout_Entry(12, 0, 0, 0x00, 1, {U, U, U, U, U, U, U, U}),
          Layout_Entry(13, 5, 0, 0x05, 1, {U, U, U, U, U, U, U, U})}},
        {"data length and positions keep their low 8 and 16 bits; length 0 uses no byte",
         "<row COBID=\"9\" Dim=\"0\" Byte1=\"1\"/>"
         "<row COBID=\"10\" Dim=\"264\" Byte1=\"65537\" Byte8=\"8\"/>",
         "",
         {Layout_Entry(9, 0, 0, 0x00, 0, {U, U, U, U, U, U, U, U}),
          Layout_Entry(10, 0, 0, 0x00, 8, {1, U, U, U, U, U, U, 8})}},
    };
    // Each case gets its own project, and an empty row text writes no file at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Temp_Folder project;
        if (!c.receive_rows.empty()) Write_Text(project / "CAN_Rec_Frames.xml", Receive_File(c.receive_rows));
        if (!c.send_rows.empty()) Write_Text(project / "CAN_Send_Frames.xml", Send_File(c.send_rows));
        const TBank_Images banks = Compile_Ok(project);
        EXPECT_TRUE(test::Same_Bytes(To_Bytes(banks.Bank2), Expected_Bank2_Without_Devices(c.entries)));
        Expected_Settings s;
        s.can_entries = static_cast<std::uint32_t>(c.entries.size());
        EXPECT_TRUE(test::Same_Bytes(To_Bytes(banks.Bank1), Expected_Bank1(s)));
    }
}

// Builds n enabled 11-bit rows with consecutive COBIDs from first_cobid, length 1 and Byte1 = i.
// Both TimeOut and Time are 0, so the same rows serve either file.
std::string Many_Rows(int n, int first_cobid)
{
    std::string rows;
    for (int i = 0; i < n; ++i)
        rows += "<row Enable=\"Y\" COBID=\"" + std::to_string(first_cobid + i) +
                "\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\" Time=\"0\" Byte1=\"" + std::to_string(i) +
                "\"/>";
    return rows;
}

// Sets the COBID, direction, a length of 1 and the first position on top of test::Empty_CAN_Entry.
Bytes Entry(std::uint32_t cobid, std::uint8_t direction, std::uint16_t byte1)
{
    Bytes e = test::Empty_CAN_Entry();
    test::Le32(e, 0, cobid);
    e[0x0D] = direction;
    e[0x0E] = 1;
    test::Le16(e, 0x10, byte1);
    return e;
}

TEST(CompileImage, TheTableHolds1024EnabledRulesAndRefusesOneMore)
{
    Temp_Folder project;
    // The disabled row first takes no entry, so 512 + 512 = 1024 entries exactly fill the table.
    Write_Text(project / "CAN_Rec_Frames.xml", Receive_File("<row Enable=\"N\" COBID=\"1\"/>" + Many_Rows(512, 0)));
    Write_Text(project / "CAN_Send_Frames.xml", Send_File(Many_Rows(512, 1000)));
    const TBank_Images banks = Compile_Ok(project);
    std::vector<Bytes> entries;
    for (int i = 0; i < 512; ++i)
        entries.push_back(Entry(static_cast<std::uint32_t>(i), 0x00, static_cast<std::uint16_t>(i)));
    for (int i = 0; i < 512; ++i)
        entries.push_back(Entry(static_cast<std::uint32_t>(1000 + i), 0x01, static_cast<std::uint16_t>(i)));
    EXPECT_TRUE(test::Same_Bytes(To_Bytes(banks.Bank2), Expected_Bank2_Without_Devices(entries)));
    EXPECT_EQ(banks.CAN_Entries, 1024u);
    // Bank 1 holds the entry count little-endian at 0x70: 1024 = 0x0400 is written 00 04.
    EXPECT_EQ(To_Bytes(banks.Bank1)[0x70], 0x00);
    EXPECT_EQ(To_Bytes(banks.Bank1)[0x71], 0x04);

    // One more enabled rule (a row without Enable counts as enabled).
    Write_Text(project / "CAN_Send_Frames.xml", Send_File(Many_Rows(512, 1000) + "<row COBID=\"5\"/>"));
    const std::string error = Compile_Error_Text(project);
    EXPECT_NE(error.find("CAN_Send_Frames.xml"), std::string::npos) << error;
    EXPECT_NE(error.find("1024"), std::string::npos) << error;
    // The row number counts within the named file, from 1: the new row is the send file's 513th,
    // and rule 1025 overall.
    EXPECT_NE(error.find("row 513"), std::string::npos) << error;

    // The message comes from the catalog the caller gives (its language).
    TMessage_Catalog catalog;
    // %1 is the row, %2 the file, %3 the rule number and %4 the limit, as the expected text below
    // shows.
    catalog.Set_Message(msg::kToo_Many_CAN_Frames, "Tabelle voll: Zeile %1 in %2, Regel %3 von %4");
    // The error is formatted with the caller's catalog, and the file path is written as UTF-8
    // through Utf8_From_Path.
    EXPECT_EQ(
        Compile_Image(TCompile_Input::For_Project(project.path())).Error_Message(catalog),
        "Tabelle voll: Zeile 513 in " + Utf8_From_Path(project / "CAN_Send_Frames.xml") + ", Regel 1025 von 1024");
}

// ---------------------------------------------------------------- devices

TEST(CompileImage, NetworkDevicesWithoutDescriptionCopiesLeaveTheSectionEmpty)
{
    Temp_Folder project;
    std::filesystem::create_directories(project / "GSDML");
    Write_Text(project / "outside.xml", "<ISO15745Profile/>");
    // A missing copy, a path that leaves the GSDML folder and an empty name each give no device,
    // and the compile still succeeds. outside.xml exists at the project root but is not taken.
    Write_Text(project / "PROFINET_Master_Network.xml",
               "<PROFINET_Master_Network><Network>"
               "<Device GSDML_FileName=\"missing.xml\" DeviceName=\"dev1\"/>"
               "<Device GSDML_FileName=\"../outside.xml\" DeviceName=\"dev2\"/>"
               "<Device GSDML_FileName=\"\" DeviceName=\"dev3\"/>"
               "</Network></PROFINET_Master_Network><!--SW_VERSION = 1.005-->");
    const TBank_Images banks = Compile_Ok(project);
    EXPECT_EQ(banks.Devices, 0u);
    EXPECT_TRUE(test::Same_Bytes(To_Bytes(banks.Bank2), Expected_Bank2_Without_Devices()));
    // With no ParGen.xml, bank 1 is the block's own defaults with no CAN entries or devices.
    EXPECT_TRUE(test::Same_Bytes(To_Bytes(banks.Bank1), Expected_Bank1(Expected_Settings{})));
}

TEST(CompileImage, DeviceWhoseDescriptionDoesNotDecodeIsLeftOutWithAWarning)
{
    Temp_Folder project;
    std::filesystem::create_directories(project / "GSDML");
    // The copy parses as XML but holds nothing to decode, so the device is left out with a warning
    // instead of a failed compile.
    Write_Text(project / "GSDML" / "dev.xml", "<ISO15745Profile/>");
    Write_Text(project / "PROFINET_Master_Network.xml",
               "<PROFINET_Master_Network><Network>"
               "<Device GSDML_FileName=\"dev.xml\" DeviceName=\"io-device\"/>"
               "</Network></PROFINET_Master_Network>");
    const TCompile_Result r = Compile_Image(TCompile_Input::For_Project(project.path()));
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Banks->Devices, 0u);
    EXPECT_TRUE(test::Same_Bytes(To_Bytes(r.Banks->Bank2), Expected_Bank2_Without_Devices()));
    ASSERT_EQ(r.Warnings.size(), 1u);
    EXPECT_EQ(r.Warnings[0].Number, msg::kDevice_Copy_Not_Decoded);
    // The warning is formatted with a default catalog and must name both the device and its copy.
    const std::string text = r.Warning_Messages(TMessage_Catalog{}).at(0);
    EXPECT_NE(text.find("io-device"), std::string::npos) << text;
    EXPECT_NE(text.find("dev.xml"), std::string::npos) << text;
}

TEST(CompileImage, CopyThatIsNotXmlStopsTheCompile)
{
    Temp_Folder project;
    std::filesystem::create_directories(project / "GSDML");
    // The root is never closed, so this copy is not XML, and unlike the empty profile above it
    // stops the compile.
    Write_Text(project / "GSDML" / "dev.xml", "<ISO15745Profile>");
    Write_Text(project / "PROFINET_Master_Network.xml",
               "<PROFINET_Master_Network><Network>"
               "<Device GSDML_FileName=\"dev.xml\" DeviceName=\"io-device\"/>"
               "</Network></PROFINET_Master_Network>");
    const std::string error = Compile_Error_Text(project);
    EXPECT_NE(error.find("dev.xml"), std::string::npos) << error;
}

TEST(CompileImage, AnEleventhDeviceRefusesTheCompileByName)
{
    Temp_Folder project;
    std::string devices;
    // The none.xml copies do not exist, which alone would only leave each device out; the eleventh
    // listed device is refused anyway, by its name and its position.
    for (int i = 1; i <= 11; ++i)
        devices += "<Device GSDML_FileName=\"none.xml\" DeviceName=\"dev" + std::to_string(i) + "\"/>";
    Write_Text(project / "PROFINET_Master_Network.xml",
               "<PROFINET_Master_Network><Network>" + devices + "</Network></PROFINET_Master_Network>");
    const std::string error = Compile_Error_Text(project);
    EXPECT_NE(error.find("dev11"), std::string::npos) << error;
    EXPECT_NE(error.find("position 11"), std::string::npos) << error;
}

}  // namespace
}  // namespace cfq
