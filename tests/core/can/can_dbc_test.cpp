/*
 * Tests the DBC reader and writer: Parse_DBC turns DBC text into a TDBC_File, Read_DBC_File does
 * the same from disk, and Format_DBC writes a TDBC_File back as windows-1252 text with CRLF lines.
 * A single text that mixes many statement kinds is checked against a hand-built expected file,
 * both as LF text and as CRLF text. Further tests pin down attribute defaults and enumerations,
 * duplicate identifiers, the line and column of syntax errors, identifier cleaning, and whether
 * written text parses back to the same file. The writer tests build their input with
 * Written_Sample.
 */
#include "core/can/can_dbc.h"

#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_encoding.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cfq {
namespace {

// Puts a '\r' before every '\n', so "a\nb" becomes "a\r\nb". This lets the same expectation be
// checked against CRLF input.
std::string With_CRLF(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Makes an unsigned eight-bit signal whose maximum is 255 and leaves every other field at
// TDBC_Signal's defaults, so tests only spell out what differs.
TDBC_Signal Byte_Signal(std::string name, int start_bit, std::vector<std::string> receivers = {})
{
    TDBC_Signal s;
    s.name = std::move(name);
    s.start_bit = start_bit;
    s.size = 8;
    s.maximum = 255;
    s.receivers = std::move(receivers);
    return s;
}

// A file as CAN tools write them: value tables, extra transmitters, value
// descriptions and types, signal groups, environment variables, attributes of
// every object, comments on every object, a section no reader knows, the
// independent-signals message, and bytes of windows-1252 ("\xB0" is the
// degree sign, "\x80" the euro sign) beside UTF-8 ("\xC2\xB5" is the micro
// sign), each written here as \x and two hexadecimal digits.
constexpr std::string_view kVariety_Text = R"(VERSION "1.2 \"beta\""


NS_ :
	NS_DESC_
	CM_
	BA_DEF_
	BA_

	VAL_
	BA_DEF_DEF_
	SIG_VALTYPE_

BS_: 500 : 12,34

BU_: Engine Gateway  Dash

VAL_TABLE_ Gears 3 "Third" 2 "Second" 1 "First" 0 "Neutral" ;


BO_ 256 EngineData: 8 Engine
 SG_ Speed : 0|16@1+ (0.125,0) [0|8031.875] "rpm" Gateway,Dash
 SG_ Temp : 16|8@1- (1,-40) [-40|215] "\xB0C"  Dash
 SG_ Pressure : 31|12@0+ (1E-1,0) [0|409.5] "kPa" Vector__XXX
 SG_ Flow : 40|16@1+ (2.5e-3,-0.5) [-0.5|163.3375] "m3/h" Vector__XXX

BO_ 2566844693 Diag: 8 Gateway
 SG_ Mode M : 0|8@1+ (1,0) [0|255] "" Engine
 SG_ Voltage m1 : 8|16@1+ (0.01,0) [0|655.35] "V" Engine
 SG_ Current m2 : 8|16@1- (0.1,0) [-3276.8|3276.7] "A" Engine
 SG_ Sub m3M : 8|8@1+ (1,0) [0|255] "" Engine

BO_ 1024 Status: 2 Vector__XXX

BO_ 3221225472 VECTOR__INDEPENDENT_SIG_MSG: 0 Vector__XXX
 SG_ Orphan : 0|8@1+ (1,0) [0|0] "" Vector__XXX

BO_TX_BU_ 256 : Engine,Gateway;

EV_ EnvSwitch: 0 [0|1] "" 0 1 DUMMY_NODE_VECTOR0 Vector__XXX;

ENVVAR_DATA_ EnvBlob: 4;

SGTYPE_ Byte : 8@1+ (1,0) [0|255] "" 0, Gears;
FUTURE_SECTION_ 17 "a text ; with a semicolon" 18
  "and a second line";

CM_ "The network";
CM_ BU_ Engine "The engine's unit";
CM_ BO_ 256 "Engine data, sent by the \"engine\"
on two lines";
CM_ SG_ 256 Temp "Coolant in \xB0C, \x80 \xC2\xB5s";
CM_ SG_ 2566844693 Voltage "Battery \\ voltage";
CM_ EV_ EnvSwitch "A switch";
CM_ BO_ 999 "No such message";
BA_DEF_ BO_  "GenMsgCycleTime" INT 0 10000;
BA_DEF_ SG_  "GenSigStartValue" INT 0 65535;
BA_DEF_  "BusType" STRING ;
BA_DEF_DEF_  "BusType" "CAN";
BA_DEF_DEF_  "GenSigStartValue" 0;
BA_DEF_DEF_  "GenMsgCycleTime" 200;
BA_ "BusType" "CAN";
BA_ "GenMsgCycleTime" BO_ 256 100;
BA_ "GenSigStartValue" SG_ 256 Speed 0;
BA_ "GenMsgCycleTime" BO_ 2566844693 0;
VAL_ 256 Temp 255 "Error" 254 "Not available" ;
SIG_VALTYPE_ 256 Speed : 1;
SIG_GROUP_ 2566844693 DiagGroup 1 : Mode Voltage;
)";

// The text with each \xHH turned into its byte.
std::string Bytes(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The test i + 3 < text.size() needs the whole "\xHH" to lie inside the text, or the tail
        // is copied as it stands. The two digits are read by std::stoi in base 16, so "\xB0"
        // becomes the single byte 0xB0. Then i += 3, together with the loop's ++i, steps past all
        // four characters.
        if (text.substr(i, 2) == "\\x" && i + 3 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Holds the real bytes, so the parser sees raw windows-1252 and UTF-8 bytes. The raw literal's
// other escapes (\" and \\) are left for the parser to undo.
const std::string kVariety = Bytes(kVariety_Text);

// What Parse_DBC must return for kVariety. The VECTOR__INDEPENDENT_SIG_MSG message, value tables,
// environment variables, signal types, signal groups, the unknown section and the comment on
// message 999 add no message here, so only three messages are expected.
TDBC_File Expected_Variety()
{
    TDBC_File f;
    // The escaped quotes inside VERSION's text come out as plain quotes.
    f.version = "1.2 \"beta\"";
    // The double blank between Gateway and Dash in BU_ must not produce an empty node name.
    f.nodes = {"Engine", "Gateway", "Dash"};

    // The BA_ value of 100 on message 256 beats the default of 200. The comment's line break
    // inside the quotes must stay a single '\n', even in the CRLF run.
    TDBC_Message engine{.id = 256,
                        .dlc = 8,
                        .name = "EngineData",
                        .transmitter = "Engine",
                        .cycle_time = 100,
                        .comment = "Engine data, sent by the \"engine\"\non two lines"};
    TDBC_Signal speed{.name = "Speed", .start_bit = 0, .size = 16, .factor = 0.125, .maximum = 8031.875};
    speed.unit = "rpm";
    speed.receivers = {"Gateway", "Dash"};
    // The unit's byte 0xB0 is read as windows-1252 and stored as UTF-8. The comment mixes
    // windows-1252 bytes with a UTF-8 sequence and still comes out as all UTF-8.
    TDBC_Signal temp{
        .name = "Temp", .start_bit = 16, .size = 8, .is_signed = true, .offset = -40, .minimum = -40, .maximum = 215};
    temp.unit = "\u00B0C";
    temp.receivers = {"Dash"};
    temp.comment = "Coolant in \u00B0C, \u20AC \u00B5s";
    // "@0" gives little_endian = false, and "1E-1" reads as 0.1. The receiver Vector__XXX leaves
    // receivers empty.
    TDBC_Signal pressure{
        .name = "Pressure", .start_bit = 31, .size = 12, .little_endian = false, .factor = 0.1, .maximum = 409.5};
    pressure.unit = "kPa";
    // A lower-case exponent, "2.5e-3", reads as 0.0025.
    TDBC_Signal flow{.name = "Flow",
                     .start_bit = 40,
                     .size = 16,
                     .factor = 0.0025,
                     .offset = -0.5,
                     .minimum = -0.5,
                     .maximum = 163.3375};
    flow.unit = "m3/h";
    engine.signal_list = {speed, temp, pressure, flow};

    // Its own cycle time of 0 beats the default.
    TDBC_Message diag{
        .id = 0x18FEF115, .extended = true, .dlc = 8, .name = "Diag", .transmitter = "Gateway", .cycle_time = 0};
    // The Diag message above has file identifier 2566844693 = 2147483648 + 0x18FEF115. Bit 31 is
    // taken off the id and turned into extended = true. Mode, marked "M", is a plain multiplexer
    // with no multiplex value.
    TDBC_Signal mode = Byte_Signal("Mode", 0, {"Engine"});
    mode.multiplexer = true;
    TDBC_Signal voltage{
        .name = "Voltage", .multiplex_value = 1, .start_bit = 8, .size = 16, .factor = 0.01, .maximum = 655.35};
    voltage.unit = "V";
    voltage.receivers = {"Engine"};
    voltage.comment = "Battery \\ voltage";
    // Current uses the same start bit 8 and size 16 as Voltage, under multiplex value 2. The
    // parser accepts the overlap.
    TDBC_Signal current{.name = "Current",
                        .multiplex_value = 2,
                        .start_bit = 8,
                        .size = 16,
                        .is_signed = true,
                        .factor = 0.1,
                        .minimum = -3276.8,
                        .maximum = 3276.7};
    current.unit = "A";
    current.receivers = {"Engine"};
    // "m3M" sets both: Sub is a multiplexer itself and is selected by value 3 of Mode.
    TDBC_Signal sub = Byte_Signal("Sub", 8, {"Engine"});
    sub.multiplexer = true;
    sub.multiplex_value = 3;
    diag.signal_list = {mode, voltage, current, sub};

    // No cycle time of its own: the default.
    TDBC_Message status{.id = 1024, .dlc = 2, .name = "Status", .transmitter = kDBC_No_Node, .cycle_time = 200};

    // Status has no signals, and its Vector__XXX transmitter reads as kDBC_No_Node. Its cycle time
    // of 200 comes from BA_DEF_DEF_.
    f.messages = {engine, diag, status};
    return f;
}

// All three inputs must give the same file. The third puts three bytes in front of the CRLF text,
// which the parser must skip.
TEST(DBC_Parse, Reads_The_Format_Variety_With_LF_And_CRLF)
{
    const TDBC_File expected = Expected_Variety();
    EXPECT_EQ(Parse_DBC(kVariety), expected);
    EXPECT_EQ(Parse_DBC(With_CRLF(kVariety)), expected);
    EXPECT_EQ(Parse_DBC("\xEF\xBB\xBF" + With_CRLF(kVariety)), expected);
}

// A definition with a range but no BA_DEF_DEF_ supplies nothing. A stays nullopt and B gets its
// own 50, unlike Status in the variety, which takes the default 200.
TEST(DBC_Parse, No_Cycle_Time_Without_Attribute_Or_Default)
{
    const TDBC_File f = Parse_DBC(
        "BO_ 1 A: 1 X\n"
        "BO_ 2 B: 1 X\n"
        "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 100;\n"
        "BA_ \"GenMsgCycleTime\" BO_ 2 50;\n");
    ASSERT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.messages[0].cycle_time, std::nullopt);
    EXPECT_EQ(f.messages[1].cycle_time, 50u);
}

// Message 2's index 0 picks "StandardCAN_FD". ExtFd's index 3 picks "ExtendedCAN_FD"; it is
// extended identifier 3 (2147483648 + 3) with a 64-byte length. Only Classic depends on the
// default: its own later BA_ value 1 ("StandardCAN") overrides a default of 0.
TEST(DBC_Parse, Frame_Format_Marks_CAN_FD_By_Index_Text_Or_Default)
{
    // The enumeration's values in another order than usual: the index selects
    // the value text, the default is given as text or as index.
    const std::string head =
        "BO_ 1 Classic: 8 X\n"
        "BO_ 2 Fd: 8 X\n"
        "BO_ 2147483651 ExtFd: 64 X\n"
        "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN_FD\",\"StandardCAN\",\"ExtendedCAN\",\"ExtendedCAN_FD\";\n"
        "BA_ \"VFrameFormat\" BO_ 2 0;\n"
        "BA_ \"VFrameFormat\" BO_ 2147483651 3;\n";
    struct Case {
        const char* name;
        std::string tail;
        bool classic_is_fd;
    };
    const Case cases[] = {
        {"no default", "", false},
        {"default as text", "BA_DEF_DEF_ \"VFrameFormat\" \"StandardCAN_FD\";\n", true},
        {"default as index", "BA_DEF_DEF_ \"VFrameFormat\" 1;\n", false},
        {"value set after a default", "BA_DEF_DEF_ \"VFrameFormat\" 0;\nBA_ \"VFrameFormat\" BO_ 1 1;\n", false},
    };
    for (const auto& c : cases) {
        const TDBC_File f = Parse_DBC(head + c.tail);
        ASSERT_EQ(f.messages.size(), 3u) << c.name;
        EXPECT_EQ(f.messages[0].fd, c.classic_is_fd) << c.name;
        EXPECT_TRUE(f.messages[1].fd) << c.name;
        EXPECT_TRUE(f.messages[2].fd) << c.name;
    }
}

// The long name comes from the SystemMessageLongSymbol attribute; an empty default gives B "".
// Index 3 of GenMsgSendType selects "OnChange", and B without a value falls back to the text
// default "Cyclic".
TEST(DBC_Parse, Reads_The_Long_Name_And_The_Send_Type)
{
    const TDBC_File f = Parse_DBC(
        "BO_ 1 A_name_cut_to_thirty_two_charac: 8 X\n"
        "BO_ 2 B: 8 X\n"
        "BA_DEF_ BO_ \"SystemMessageLongSymbol\" STRING ;\n"
        "BA_DEF_ BO_ \"GenMsgSendType\" ENUM \"Cyclic\",\"NotUsed\",\"IfActive\",\"OnChange\";\n"
        "BA_DEF_DEF_ \"SystemMessageLongSymbol\" \"\";\n"
        "BA_DEF_DEF_ \"GenMsgSendType\" \"Cyclic\";\n"
        "BA_ \"SystemMessageLongSymbol\" BO_ 1 \"A_name_cut_to_thirty_two_characters_long\";\n"
        "BA_ \"GenMsgSendType\" BO_ 1 3;\n");
    ASSERT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.messages[0].long_name, "A_name_cut_to_thirty_two_characters_long");
    EXPECT_EQ(f.messages[0].send_type, "OnChange");
    EXPECT_EQ(f.messages[1].long_name, "");
    EXPECT_EQ(f.messages[1].send_type, "Cyclic") << "the default";
}

// 2147483748 is extended identifier 100 (2147483648 + 100), so it does not clash with standard
// 100. Only B repeats A's identifier. B and its signal S2 are dropped, and C keeps its place as
// the third message.
TEST(DBC_Parse, A_Second_Message_With_An_Identifier_Is_Left_Out_With_A_Warning)
{
    const TDBC_File f = Parse_DBC(
        "BO_ 100 A: 8 X\n SG_ S1 : 0|8@1+ (1,0) [0|0] \"\" X\n"
        "BO_ 2147483748 Ext: 8 X\n"
        "BO_ 100 B: 2 X\n SG_ S2 : 0|8@1+ (1,0) [0|0] \"\" X\n"
        "BO_ 101 C: 1 X\n");
    ASSERT_EQ(f.messages.size(), 3u);
    EXPECT_EQ(f.messages[0].name, "A");
    ASSERT_EQ(f.messages[0].signal_list.size(), 1u);
    EXPECT_EQ(f.messages[0].signal_list[0].name, "S1");
    EXPECT_EQ(f.messages[2].name, "C");
    EXPECT_TRUE(f.messages[2].signal_list.empty());
    ASSERT_EQ(f.warnings.size(), 1u);
    EXPECT_EQ(f.warnings[0].text.Number, msg::kDBC_Same_Id_Dropped);
    EXPECT_EQ(f.warnings[0].text.Args, (std::vector<std::string>{"4", "B", "0x64", "A", "1"}));
}

// Line and column are 1-based and must point at the token where parsing stopped.
struct Bad_Case {
    const char* name;
    std::string text;
    int line;
    int column;
    const char* reason;  // part of the reason
};

TEST(DBC_Parse, Errors_Name_Line_And_Column)
{
    const std::string head = "VERSION \"\"\n\nBU_: X\n";  // three lines
    // Columns count from the first character of the line. In " SG_ S : 0|8@2+" the leading blank
    // is column 1, so the byte-order digit '2' is column 14. In "CM_ without ';'" the error lands
    // on the next line's BO_ at column 1, the token found where ';' was due. In the two "columns
    // count characters" cases each non-ASCII character is one column, so the stray x is column 19
    // in both encodings.
    const Bad_Case cases[] = {
        {"BO_ without a number", head + "BO_ abc Msg: 8 X\n", 4, 5, "message identifier expected"},
        {"BO_ without a name", head + "BO_ 100 : 8 X\n", 4, 9, "message name expected"},
        {"data length not a number", head + "BO_ 100 Msg: X\n", 4, 14, "data length expected"},
        {"SG_ before any BO_", head + " SG_ S : 0|8@1+ (1,0) [0|255] \"\" X\n", 4, 2, "outside a message"},
        {"byte order neither 0 nor 1", head + "BO_ 1 M: 8 X\n SG_ S : 0|8@2+ (1,0) [0|255] \"\" X\n", 5, 14,
         "byte order"},
        {"no '|' between start and size", head + "BO_ 1 M: 8 X\n SG_ S : 0 8@1+ (1,0) [0|255] \"\" X\n", 5, 12,
         "'|' expected"},
        {"no sign", head + "BO_ 1 M: 8 X\n SG_ S : 0|8@1 (1,0) [0|255] \"\" X\n", 5, 16, "'+' (unsigned)"},
        {"size 0", head + "BO_ 1 M: 8 X\n SG_ S : 0|0@1+ (1,0) [0|255] \"\" X\n", 5, 12, "from 1 to 64"},
        {"factor missing", head + "BO_ 1 M: 8 X\n SG_ S : 0|8@1+ (,0) [0|255] \"\" X\n", 5, 18, "factor expected"},
        {"bad multiplexer indicator", head + "BO_ 1 M: 8 X\n SG_ S x3 : 0|8@1+ (1,0) [0|255] \"\" X\n", 5, 8,
         "multiplexer indicator"},
        {"unit without quotes", head + "BO_ 1 M: 8 X\n SG_ S : 0|8@1+ (1,0) [0|255] rpm X\n", 5, 31, "unit expected"},
        {"text not closed", head + "BO_ 1 M: 8 X\nCM_ BO_ 1 \"opened\nand never closed;\n", 5, 11, "not closed"},
        {"CM_ of an unknown kind", head + "CM_ XX_ 1 \"a\";\n", 4, 5, "after CM_"},
        {"CM_ without ';'", head + "CM_ BO_ 1 \"a\"\nBO_ 1 M: 8 X\n", 5, 1, "';' expected"},
        {"columns count characters, not bytes",
         head + "CM_ BO_ 1 \"Gr\xC3\xB6\xC3\x9F"
                "e\" x;\n",
         4, 19, "';' expected"},
        {"... windows-1252 characters too",
         head + "CM_ BO_ 1 \"Gr\xF6\xDF"
                "e\" x;\n",
         4, 19, "';' expected"},
        {"negative cycle time", head + "BA_ \"GenMsgCycleTime\" BO_ 1 -5;\n", 4, 29, "whole number"},
        {"a statement without keyword", head + "\"stray\"\n", 4, 1, "keyword expected"},
    };
    // what() must be exactly "line L, column C: " followed by reason(), and the message number
    // must be kDBC_Syntax, which differs from the file variant.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Parse_DBC(c.text);
            ADD_FAILURE() << "no error";
        } catch (const DBC_Error& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.column, c.column);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
            EXPECT_EQ(std::string(e.what()),
                      "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": " + e.reason());
            EXPECT_EQ(e.Text().Number, msg::kDBC_Syntax);
        }
    }
}

// NEW_THING_ has no ';', so its text, including the next line's "3", is skipped until the BO_
// keyword. The ';' inside OTHER_'s quoted text must not make the parse fail either.
TEST(DBC_Parse, Unknown_Section_Without_Semicolon_Ends_At_The_Next_Keyword)
{
    const TDBC_File f = Parse_DBC("NEW_THING_ 1 2\n  3\nBO_ 5 M: 1 X\nOTHER_ \"x;\"\n");
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0].name, "M");
}

TEST(DBC_File, Errors_Name_The_File)
{
    test::Temp_Folder folder;
    const auto file = folder / "bad.dbc";
    test::Write_Text(file, "BU_: X\nBO_ 1 M: 8 X\n SG_ S : 0|8@9+ (1,0) [0|255] \"\" X\n");
    try {
        Read_DBC_File(file);
        FAIL() << "no error";
    } catch (const DBC_Error& e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_EQ(e.line, 3);
        EXPECT_EQ(e.column, 14);
        EXPECT_EQ(e.Text().Number, msg::kDBC_File_Syntax);
        const std::string what = e.what();
        EXPECT_NE(what.find(Utf8_From_Path(file)), std::string::npos) << what;
        EXPECT_NE(what.find("line 3, column 14: " + e.reason()), std::string::npos) << what;
    }
    // A missing file and a folder both raise File_Read_Error; for the folder, not_regular() is
    // set.
    EXPECT_THROW(Read_DBC_File(folder / "missing.dbc"), File_Read_Error);
    try {
        Read_DBC_File(folder.path());
        FAIL() << "a folder was read";
    } catch (const File_Read_Error& e) {
        EXPECT_TRUE(e.not_regular());
    }
    // Reading from disk must give the same result as Parse_DBC on the same bytes.
    test::Write_Text(file, kVariety);
    EXPECT_EQ(Read_DBC_File(file), Expected_Variety());
}

TEST(DBC_Identifier, Makes_Names_Of_Letters_Digits_And_Underscores)
{
    // Characters other than letters, digits and '_' each become one '_'; a two-byte UTF-8
    // character gives one '_' and a three-byte one also gives one. A leading digit gets '_' in
    // front, an empty name becomes "_", and names equal to DBC keywords get a trailing '_'.
    const std::pair<const char*, const char*> cases[] = {
        {"Engine_2", "Engine_2"},
        {"Engine speed", "Engine_speed"},
        {"2nd", "_2nd"},
        {"", "_"},
        {"a-b.c", "a_b_c"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         "Gr__e"},
        {"\xE2\x82\xAC", "_"},
        {"_x", "_x"},
        {"BO_", "BO__"},
        {"CM_", "CM__"},
        {"VECTOR__INDEPENDENT_SIG_MSG", "VECTOR__INDEPENDENT_SIG_MSG_"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(DBC_Identifier(in), out) << in;
}

// ---- the writer ----------------------------------------------------------------

TDBC_File Written_Sample(std::string comment)
{
    TDBC_File f;
    f.version = "";
    f.nodes = {"CFQ4410", "Panel"};
    // A cycle time above 65535: the declaration widens.
    TDBC_Message a{.id = 0x101,
                   .extended = true,
                   .dlc = 8,
                   .name = "Drive",
                   .transmitter = "CFQ4410",
                   .cycle_time = 100000,
                   .comment = std::move(comment)};
    // Page is the plain multiplexer of Drive.
    TDBC_Signal mux = Byte_Signal("Page", 0, {"Panel"});
    mux.multiplexer = true;
    // A big-endian, signed signal under multiplex value 0. Its tiny factor and huge minimum check
    // number formatting: they are written as "1e-07" and "-1e+20".
    TDBC_Signal level{.name = "Level",
                      .multiplex_value = 0,
                      .start_bit = 8,
                      .size = 12,
                      .little_endian = false,
                      .is_signed = true,
                      .factor = 1e-7,
                      .offset = -273.15,
                      .minimum = -1e20,
                      .maximum = 0.3};
    // The unit is written as the single windows-1252 byte 0xB0.
    level.unit = "\u00B0C";
    // The trailing backslash must be written doubled, or it would escape the closing quote.
    level.comment = "ends in a backslash \\";
    // Sub is both a multiplexer and selected by value 12, so it is written as "m12M". Its minimum
    // and maximum stay at 0.
    TDBC_Signal both{.name = "Sub", .multiplexer = true, .multiplex_value = 12, .start_bit = 24, .size = 4};
    both.receivers = {"Panel", "CFQ4410"};
    a.signal_list = {mux, level, both};
    // 0x7FF is 2047, the largest standard identifier. Quiet has no data, no transmitter, and a
    // cycle time equal to the written default of 0.
    TDBC_Message b{.id = 0x7FF, .dlc = 0, .name = "Quiet", .transmitter = kDBC_No_Node, .cycle_time = 0};
    f.messages = {a, b};
    return f;
}

// Each comment is written, then read back. The file must equal the sample except for the comment,
// which becomes read_back. The unfit list must name message index 0 only when its comment holds a
// character windows-1252 lacks.
TEST(DBC_Format, Parses_Back_To_What_It_Wrote_In_Windows_1252)
{
    struct Case {
        std::string comment;
        std::string read_back;
        bool unfit;
    };
    // windows-1252 holds the first comment (its quotes become apostrophes);
    // the Greek omega has no byte there; "\u00C3\u00A9" in windows-1252 is
    // the UTF-8 of "\u00E9".
    const Case cases[] = {
        {"Line \"one\"\nTemp\u00E9rature \u20AC \\\\ end", "Line 'one'\nTemp\u00E9rature \u20AC \\\\ end", false},
        {"Ohm \u03A9", "Ohm ?", true},
        {"caf\u00C3\u00A9", "caf\u00E9", false},
    };
    for (const auto& c : cases) {
        const TDBC_File f = Written_Sample(c.comment);
        std::vector<std::size_t> unfit;
        // Format_DBC fills unfit with the indexes of messages whose texts could not be encoded in
        // full.
        const std::string text = Format_DBC(f, &unfit);
        EXPECT_EQ(unfit, c.unfit ? std::vector<std::size_t>{0} : std::vector<std::size_t>{}) << c.comment;
        TDBC_File expected = f;
        // The double quotes come back as apostrophes and the omega as '?'. The bytes C3 A9 come
        // back as one UTF-8 character, because the reader takes a valid UTF-8 run as UTF-8.
        expected.messages[0].comment = c.read_back;
        EXPECT_EQ(Parse_DBC(text), expected) << text;
    }
}

// The output is windows-1252 throughout: é is byte 0xE9 and € is byte 0x80, so the text is not
// valid UTF-8.
TEST(DBC_Format, Writes_Windows_1252_Even_When_A_Character_Does_Not_Fit)
{
    const std::string cp1252 = Format_DBC(Written_Sample("Temp\u00E9rature \u20AC"));
    EXPECT_NE(cp1252.find("Temp\xE9rature \x80"), std::string::npos);
    EXPECT_FALSE(Is_Valid_Utf8(cp1252));

    // One character outside windows-1252 leaves the others as they were.
    const std::string mixed = Format_DBC(Written_Sample("Ohm \u03A9 \u00E9"));
    EXPECT_NE(mixed.find("Ohm ? \xE9"), std::string::npos);
    EXPECT_FALSE(Is_Valid_Utf8(mixed));
}

TEST(DBC_Format, Writes_The_Lines_Other_Tools_Read)
{
    TDBC_File f = Written_Sample("");
    // The writer must turn a name with a blank into the identifier "Drive_unit".
    f.messages[0].name = "Drive unit";  // not an identifier
    // An empty transmitter is written as Vector__XXX, the same as kDBC_No_Node.
    f.messages[1].transmitter = "";
    const std::string text = Format_DBC(f);
    // Each fragment begins with the CRLF that ends the previous line, so it can only match at the
    // start of a line.
    const char* const lines[] = {
        "VERSION \"\"\r\n",
        "\r\nNS_ : \r\n\tNS_DESC_\r\n\tCM_\r\n",
        "\r\nBS_:\r\n",
        "\r\nBU_: CFQ4410 Panel\r\n",
        // 0x101 with the extended flag: 0x80000101
        "\r\nBO_ 2147483905 Drive_unit: 8 CFQ4410\r\n",
        "\r\n SG_ Page M : 0|8@1+ (1,0) [0|255] \"\" Panel\r\n",
        "\r\n SG_ Level m0 : 8|12@0- (1e-07,-273.15) [-1e+20|0.3] \"\xB0"
        "C\" Vector__XXX\r\n",
        "\r\n SG_ Sub m12M : 24|4@1+ (1,0) [0|0] \"\" Panel,CFQ4410\r\n",
        "\r\nBO_ 2047 Quiet: 0 Vector__XXX\r\n",
        "\r\nCM_ SG_ 2147483905 Level \"ends in a backslash \\\\\";\r\n",
        "\r\nBA_DEF_ BO_  \"GenMsgCycleTime\" INT 0 100000;\r\n",
        "\r\nBA_DEF_DEF_  \"GenMsgCycleTime\" 0;\r\n",
        "\r\nBA_ \"GenMsgCycleTime\" BO_ 2147483905 100000;\r\n",
    };
    // at moves to where the last fragment starts. A fragment that appears only before that point
    // counts as missing, so this checks the order as well. A missing fragment leaves at where it
    // was.
    std::size_t at = 0;
    for (const char* line : lines) {
        const std::size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        if (found != std::string::npos) at = found;
    }
    EXPECT_EQ(text.find("BA_ \"GenMsgCycleTime\" BO_ 2047"), std::string::npos) << "a cycle of 0 is the default";
    EXPECT_EQ(text.find("CM_ BO_"), std::string::npos) << "no empty comments";
}

// With no cycle time, no BA_ is written for Quiet. Reading back gives the BA_DEF_DEF_ value 0,
// which is written because Drive has a cycle time.
TEST(DBC_Format, Missing_Cycle_Time_Reads_Back_As_The_Default)
{
    TDBC_File f = Written_Sample("");
    f.messages[1].cycle_time.reset();
    const TDBC_File back = Parse_DBC(Format_DBC(f));
    EXPECT_EQ(back.messages[1].cycle_time, 0u);
}

}  // namespace
}  // namespace cfq
