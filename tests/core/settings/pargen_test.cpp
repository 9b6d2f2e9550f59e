/*
 * Exercises reading, writing and checking of the ParGen settings file through Read_ParGen_File,
 * Write_ParGen_File and Controllo_Dati. The twelve address fields are the IP in slots 0–3, the
 * subnet mask in slots 4–7 and the gateway in slots 8–11. Reading keeps element text exactly as
 * written and falls back to the dialog defaults for a missing file or a missing element. Writing
 * emits the root element and then a version comment. The check stops at the first bad field in
 * index order, and it looks at gateway fields only when the gateway is enabled. Each test works in
 * its own temporary folder.
 */
#include "core/settings/pargen.h"

#include "core/shell/atomic_file.h"
#include "core/shell/version.h"
#include "core/shell/xml_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <array>
#include <string>
#include <vector>

namespace cfq {
namespace {

using test::Read_Text;
using test::Temp_Folder;
using test::Write_Text;

// Entries are filled in list order, and any slot past the end of the list stays an empty string.
std::array<std::string, 12> Addresses(std::initializer_list<const char*> texts)
{
    std::array<std::string, 12> a;
    std::size_t i = 0;
    for (const char* t : texts) a[i++] = t;
    return a;
}

TEST(ParGenFile, MissingFileGivesTheDialogDefaults)
{
    Temp_Folder dir;
    const TParGen p = Read_ParGen_File(dir / "ParGen.xml");
    EXPECT_EQ(p.Address, Addresses({"192", "168", "0", "10", "255", "255", "255", "0", "192", "168", "0", "1"}));
    EXPECT_FALSE(p.Gateway_Enabled);
    EXPECT_EQ(p.Station_Name, "devicename1");
    EXPECT_EQ(p.Baudrate_Index, 9);
}

TEST(ParGenFile, ElementsAreTakenAsTheyStandAndMissingOnesDefault)
{
    Temp_Folder dir;
    // IP2 and SM3 missing, IP3 empty, texts not numbers kept as they are.
    Write_Text(dir / "ParGen.xml",
               "<Par_Gen>"
               "<PROFINET_Master_IP1> 010</PROFINET_Master_IP1>"
               "<PROFINET_Master_IP3></PROFINET_Master_IP3>"
               "<PROFINET_Master_IP4>abc</PROFINET_Master_IP4>"
               "<PROFINET_Master_SM1>0xFF</PROFINET_Master_SM1>"
               "<PROFINET_Master_SM2>  </PROFINET_Master_SM2>"
               "<PROFINET_Master_SM4>0</PROFINET_Master_SM4>"
               "<PROFINET_Master_GAT1>300</PROFINET_Master_GAT1>"
               "<PROFINET_Master_GAT2>1</PROFINET_Master_GAT2>"
               "<PROFINET_Master_GAT3>2</PROFINET_Master_GAT3>"
               "<PROFINET_Master_GAT4>3</PROFINET_Master_GAT4>"
               "<PROFINET_Master_EN_GAT>1</PROFINET_Master_EN_GAT>"
               "<PROFINET_Master_NAME_STA>A Station Name Of 25 Chrs</PROFINET_Master_NAME_STA>"
               "<CAN_BAUDRATE>3</CAN_BAUDRATE>"
               "</Par_Gen><!--SW_VERSION = 1.005-->");
    const TParGen p = Read_ParGen_File(dir / "ParGen.xml");
    // IP2 and SM3 are missing, so they take their defaults of 168 and 255. Leading blanks, the
    // empty IP3, "abc" and "0xFF" are kept verbatim, and the comment after the root is ignored.
    EXPECT_EQ(p.Address, Addresses({" 010", "168", "", "abc", "0xFF", "  ", "255", "0", "300", "1", "2", "3"}));
    EXPECT_TRUE(p.Gateway_Enabled);
    EXPECT_EQ(p.Station_Name, "A Station Name Of 25 Chrs");
    EXPECT_EQ(p.Baudrate_Index, 3);
}

TEST(ParGenFile, GatewaySwitchAndBitRateReadings)
{
    struct Case {
        const char* body;
        bool gateway;
        int baudrate;
    };
    // Only the exact text "1" turns the gateway on, so " 1" and "true" leave it off. An unreadable
    // bit rate falls back to 9, while 12 and -1 are taken with no range check, and "$0" is read as
    // 0.
    const Case cases[] = {
        {"<PROFINET_Master_EN_GAT>0</PROFINET_Master_EN_GAT>", false, 9},
        {"<PROFINET_Master_EN_GAT> 1</PROFINET_Master_EN_GAT>", false, 9},
        {"<PROFINET_Master_EN_GAT>true</PROFINET_Master_EN_GAT><CAN_BAUDRATE>x</CAN_BAUDRATE>", false, 9},
        {"<PROFINET_Master_EN_GAT>1</PROFINET_Master_EN_GAT><CAN_BAUDRATE>12</CAN_BAUDRATE>", true, 12},
        {"<CAN_BAUDRATE>-1</CAN_BAUDRATE>", false, -1},
        {"<CAN_BAUDRATE>$0</CAN_BAUDRATE>", false, 0},
    };
    for (const auto& c : cases) {
        Temp_Folder dir;
        Write_Text(dir / "ParGen.xml", std::string("<Par_Gen>") + c.body + "</Par_Gen>");
        const TParGen p = Read_ParGen_File(dir / "ParGen.xml");
        EXPECT_EQ(p.Gateway_Enabled, c.gateway) << c.body;
        EXPECT_EQ(p.Baudrate_Index, c.baudrate) << c.body;
    }
}

TEST(ParGenFile, MalformedFileRaisesTheParserError)
{
    Temp_Folder dir;
    // The IP1 element is never closed, so the parse fails.
    Write_Text(dir / "ParGen.xml", "<Par_Gen><PROFINET_Master_IP1>1</Par_Gen>");
    EXPECT_THROW(Read_ParGen_File(dir / "ParGen.xml"), Xml_Error);
}

TEST(ParGenFile, WritesRootFirstThenTheCommentAndEveryElementInOrder)
{
    Temp_Folder dir;
    TParGen p;
    p.Address = Addresses({"010", "1", "2", "3", "255", "255", "255", "0", "300", "", " 7 ", "x"});
    p.Station_Name = "plc<&>";
    p.Baudrate_Index = -1;
    Write_ParGen_File(dir / "ParGen.xml", p);

    pugi::xml_document doc;
    // The comment flag is needed to see the version comment as a node. The whitespace flag keeps
    // blank-only element text as a value.
    ASSERT_TRUE(doc.load_file((dir / "ParGen.xml").c_str(),
                              pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata_single));
    const pugi::xml_node root = doc.first_child();
    ASSERT_EQ(root.type(), pugi::node_element);
    EXPECT_STREQ(root.name(), "Par_Gen");
    EXPECT_EQ(root.attributes().begin(), root.attributes().end());
    ASSERT_EQ(root.next_sibling().type(), pugi::node_comment);
    EXPECT_EQ(root.next_sibling().value(), std::string("SW_VERSION = ") + kSoftwareVersion);
    EXPECT_FALSE(root.next_sibling().next_sibling());

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"PROFINET_Master_IP1", "010"},  {"PROFINET_Master_IP2", "1"},           {"PROFINET_Master_IP3", "2"},
        {"PROFINET_Master_IP4", "3"},    {"PROFINET_Master_SM1", "255"},         {"PROFINET_Master_SM2", "255"},
        {"PROFINET_Master_SM3", "255"},  {"PROFINET_Master_SM4", "0"},           {"PROFINET_Master_GAT1", "300"},
        {"PROFINET_Master_GAT2", ""},    {"PROFINET_Master_GAT3", " 7 "},        {"PROFINET_Master_GAT4", "x"},
        {"PROFINET_Master_EN_GAT", "0"}, {"PROFINET_Master_NAME_STA", "plc<&>"}, {"CAN_BAUDRATE", "-1"},
    };
    std::vector<std::pair<std::string, std::string>> written;
    for (const pugi::xml_node e : root.children()) written.emplace_back(e.name(), e.child_value());
    EXPECT_EQ(written, expected);

    // Read back exactly as written, blanks and all.
    const TParGen back = Read_ParGen_File(dir / "ParGen.xml");
    EXPECT_EQ(back.Address, p.Address);
    EXPECT_EQ(back.Station_Name, p.Station_Name);
    EXPECT_EQ(back.Baudrate_Index, -1);
    EXPECT_FALSE(back.Gateway_Enabled);
}

TEST(ParGenFile, FailedWriteNamesTheFile)
{
    Temp_Folder dir;
    // The parent folder does not exist, so the write has to fail, and the error text must name the
    // file.
    const auto file = dir / "missing_folder" / "ParGen.xml";
    try {
        Write_ParGen_File(file, TParGen{});
        FAIL() << "the write should fail";
    } catch (const File_Write_Error& e) {
        EXPECT_NE(std::string(e.what()).find("ParGen.xml"), std::string::npos);
    }
}

TEST(ParGenCheck, FirstFailingFieldAndItsMessage)
{
    // Each address field made invalid on its own, with the gateway on.
    for (int f = 0; f < 12; ++f) {
        // The bad values are out of range, negative, empty, not a number and a decimal. The
        // message number is 444 plus the field, so field 0 gives 444 and field 11 gives 455.
        for (const char* bad : {"256", "-1", "", "abc", "1.5"}) {
            TParGen p;
            p.Gateway_Enabled = true;
            p.Address[static_cast<std::size_t>(f)] = bad;
            const TParGen_Check c = Controllo_Dati(p);
            EXPECT_FALSE(c.ok);
            EXPECT_EQ(c.field, f) << bad;
            EXPECT_EQ(c.message, 444 + f) << bad;
        }
    }
    // Several failures: the first in field order wins.
    TParGen p;
    p.Gateway_Enabled = true;
    p.Address[9] = "999";
    p.Address[5] = "";
    p.Address[6] = "-3";
    // Field 5 is checked before fields 6 and 9, so the message is 444 + 5 = 449.
    EXPECT_EQ(Controllo_Dati(p).message, 449);
}

TEST(ParGenCheck, GatewayFieldsAreCheckedOnlyWhenEnabled)
{
    TParGen p;
    p.Address = Addresses({"0", "0x10", " 7", "$FF", "255", "255", "255", "0", "300", "", "abc", "-1"});
    p.Gateway_Enabled = false;
    // With the gateway off, fields 0–7 pass even in the forms "0x10", " 7" and "$FF", and the
    // invalid gateway fields 8–11 are not looked at.
    EXPECT_TRUE(Controllo_Dati(p).ok);
    p.Gateway_Enabled = true;
    const TParGen_Check c = Controllo_Dati(p);
    EXPECT_EQ(c.field, 8);
    EXPECT_EQ(c.message, 452);
    p.Address[8] = "1";
    p.Address[9] = "1";
    p.Address[10] = "1";
    // Once fields 8–10 are valid, field 11 ("-1") is the first failure, giving 444 + 11 = 455.
    EXPECT_EQ(Controllo_Dati(p).message, 455);
}

}  // namespace
}  // namespace cfq
