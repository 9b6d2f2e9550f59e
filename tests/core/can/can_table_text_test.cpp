// The frame tables as spreadsheet text: RFC 4180 reading and writing, blocks
// copied and pasted, whole tables exported to and imported from CSV.
#include "core/can/can_table_text.h"

#include "core/can/can_test_support.h"
#include "core/messages/error_message.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace cfq {
namespace {

using test::CAN_Cell;
using test::CAN_Cells;
using test::CAN_Column;
using test::Set_CAN_Row;
using Rows = std::vector<std::vector<std::string>>;

// ---- delimited text ---------------------------------------------------------------

TEST(Delimited_Text, Reads_Quotes_Line_Ends_And_The_Byte_Order_Mark)
{
    // name labels each case in the failure trace, and separator is the field separator given to
    // Parse_Delimited.
    struct Case {
        const char* name;
        std::string text;
        char separator;
        Rows expected;
    };
    // A CR or LF inside quotes stays in the field, and a lone CR outside quotes is text, not a
    // line end. Empty text and a text holding only the byte order mark give no rows, while an
    // empty line between rows gives a row with one empty field.
    const Case cases[] = {
        {"CRLF lines", "a,b\r\nc,d\r\n", ',', {{"a", "b"}, {"c", "d"}}},
        {"LF lines, the last without end", "a,b\nc,d", ',', {{"a", "b"}, {"c", "d"}}},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "Enable,COBID\r\n",
         ',',
         {{"Enable", "COBID"}}},
        {"separator and doubled quotes inside quotes",
         "\"x,y\",\"he said \"\"hi\"\"\"\r\n",
         ',',
         {{"x,y", "he said \"hi\""}}},
        {"a quoted field over two lines", "\"two\r\nlines\",z\nnext\n", ',', {{"two\r\nlines", "z"}, {"next"}}},
        {"tab separator: comma is plain, tab quoted", "a,1\t\"b\tc\"\n", '\t', {{"a,1", "b\tc"}}},
        {"empty last field", "a,\r\n", ',', {{"a", ""}}},
        {"empty quoted field", "\"\",b", ',', {{"", "b"}}},
        {"an empty line is a row of one empty field", "a\n\nb\n", ',', {{"a"}, {""}, {"b"}}},
        {"a quote inside an unquoted field is text", "ab\"c,d", ',', {{"ab\"c", "d"}}},
        {"a lone CR is text", "a\rb,c", ',', {{"a\rb", "c"}}},
        {"no text", "", ',', {}},
        {"only the byte order mark", "\xEF\xBB\xBF", ',', {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse_Delimited(c.text, c.separator), c.expected);
    }
}

TEST(Delimited_Text, Refuses_Broken_Quotes_Naming_The_Line)
{
    struct Case {
        std::string text;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"a,b\n\"open,c\nmore", 2, "Line 2: a quoted value is not closed; nothing was changed."},
        {"a\nb\n\"x\"y,c", 3,
         "Line 3: a quoted value is followed by more text before the separator; nothing was changed."},
        {"\"two\nlines\" z", 2,
         "Line 2: a quoted value is followed by more text before the separator; nothing was changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Parse_Delimited(c.text, ',');
            ADD_FAILURE() << "not refused";
        } catch (const TDelimited_Error& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(std::string(e.what()), c.message);
            // With a default catalog, Error_Message gives the same text as what().
            EXPECT_EQ(Error_Message(TMessage_Catalog{}, e), c.message);
        }
    }
}

TEST(Delimited_Text, Writes_Quoted_Fields_Only_Where_Needed_And_Reads_Them_Back)
{
    const Rows rows{{"a", "b,c", "q\"", "l\nf", "cr\r", ""}, {"x\ty"}};
    // Only fields that hold the separator, a quote, LF or CR are quoted, with quotes doubled, and
    // every row ends in CRLF. "x\ty" stays bare in CSV but is quoted in TSV, while "b,c" is the
    // other way round. The empty last field leaves a trailing separator.
    const std::string csv = Format_Delimited(rows, ',');
    EXPECT_EQ(csv, "a,\"b,c\",\"q\"\"\",\"l\nf\",\"cr\r\",\r\nx\ty\r\n");
    EXPECT_EQ(Parse_Delimited(csv, ','), rows);
    const std::string tsv = Format_Delimited(rows, '\t');
    EXPECT_EQ(tsv, "a\tb,c\t\"q\"\"\"\t\"l\nf\"\t\"cr\r\"\t\r\n\"x\ty\"\r\n");
    EXPECT_EQ(Parse_Delimited(tsv, '\t'), rows);
}

// ---- copy and paste ------------------------------------------------------------------

CAN_Cells Receive_Row(const std::string& cobid, const std::string& mnemonic)
{
    // A complete receive row, keyed by attribute name, in the form the table stores it; Byte2
    // holds "None".
    return {{"Enable", "Y"},  {"COBID", cobid}, {"CAN_Type", kCAN_Type_11}, {"Dim", "2"},
            {"TimeOut", "0"}, {"Byte1", "0"},   {"Byte2", "None"},          {"Mnemonic", mnemonic}};
}

// Every cell of every data row, to tell whether anything changed.
std::vector<std::string> Snapshot(const TCAN_Frames& frames)
{
    std::vector<std::string> cells;
    // Covers rows 0 through kCAN_Rows inclusive and every column, so a change anywhere in that
    // range makes the snapshots differ.
    for (int r = 0; r <= kCAN_Rows; ++r)
        for (int c = 0; c < frames.Desc().Col_Count(); ++c) cells.push_back(frames.Table().Cell(r, c));
    return cells;
}

TEST(CAN_Table_Text, Copy_Gives_The_Column_Names_And_The_Cells_As_They_Stand)
{
    TCAN_Frames frames(Receive_CAN_Desc());
    Set_CAN_Row(frames, 2, Receive_Row("0x181", "a \"quoted\"\tname"));
    Set_CAN_Row(frames, 3, Receive_Row(" 385", "two\nlines"));
    const int cobid = CAN_Column(frames.Desc(), "COBID");
    const int mnemonic = CAN_Column(frames.Desc(), "Mnemonic");

    // The header line holds attribute names such as COBID, not the shown texts. Cells are copied
    // as stored, so " 385" keeps its leading space. The row and column bounds are inclusive, so
    // columns cobid to cobid+2 give COBID, CAN_Type and Dim.
    EXPECT_EQ(CAN_Copy_Block(frames, 2, 3, cobid, cobid + 2),
              "COBID\tCAN_Type\tDim\r\n0x181\t2.0A (11 bits)\t2\r\n 385\t2.0A (11 bits)\t2\r\n");
    // Column 0 adds no value to the copy, so columns 0 to 1 give only Enable.
    EXPECT_EQ(CAN_Copy_Block(frames, 3, 3, 0, 1), "Enable\r\nY\r\n");
    // Values holding a tab, a quote or a newline are quoted with the quotes doubled, the same
    // rules as Format_Delimited with a tab separator.
    EXPECT_EQ(CAN_Copy_Block(frames, 2, 3, mnemonic, mnemonic),
              "Mnemonic\r\n\"a \"\"quoted\"\"\tname\"\r\n\"two\nlines\"\r\n");
}

TEST(CAN_Table_Text, A_Copy_Pasted_Elsewhere_Gives_The_Same_Cells)
{
    for (const bool send : {false, true}) {
        SCOPED_TRACE(send ? "send" : "receive");
        TCAN_Frames frames(send ? Transmit_CAN_Desc() : Receive_CAN_Desc());
        frames.Apply_Texts(TMessage_Catalog{});
        // The mnemonic mixes a non-ASCII letter, a comma, quotes and CRLF, so the copied block
        // must quote it and the paste must restore it exactly.
        Set_CAN_Row(frames, 1,
                    {{"Enable", "N"},
                     {"COBID", "0x18FF0001"},
                     {"CAN_Type", kCAN_Type_29},
                     {"Dim", "8"},
                     {"Byte1", "17"},
                     {"Byte8", "None"},
                     {"Mnemonic", "Öl, \"Druck\"\r\nzwei"}});
        Set_CAN_Row(frames, 2, {{"COBID", "$7FF"}, {"Dim", "1"}, {"Byte3", "9"}});
        if (send) {  // a new row's check boxes are empty; pasted, they read "N"
            Set_CAN_Row(frames, 1, {{"OnChange", "Y"}, {"OnCMD", "N"}, {"OnTimer", "Y"}, {"Time", "0"}});
            Set_CAN_Row(frames, 2, {{"OnChange", "N"}, {"OnCMD", "Y"}, {"OnTimer", "N"}});
        }
        const int last = frames.Desc().Col_Count() - 1;
        const auto block = CAN_Copy_Block(frames, 1, 2, 1, last);
        // Row 22 lies just below the rows 20 and 21 the paste fills, so its kept mnemonic and
        // empty COBID show the paste wrote no further.
        Set_CAN_Row(frames, 22, {{"Mnemonic", "below the block"}});

        // The header puts the values back into their own columns, whatever the current one.
        const auto result = CAN_Paste_Block(frames, block, 20, 5, TMessage_Catalog{});
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.first_row, 20);
        EXPECT_EQ(result.last_row, 21);
        EXPECT_EQ(result.first_col, 1);
        EXPECT_EQ(result.last_col, last);
        for (int r = 0; r < 2; ++r)
            for (int c = 1; c <= last; ++c)
                EXPECT_EQ(frames.Table().Cell(20 + r, c), frames.Table().Cell(1 + r, c)) << "row " << r << " col " << c;
        EXPECT_EQ(CAN_Cell(frames, 22, "Mnemonic"), "below the block");
        EXPECT_EQ(CAN_Cell(frames, 22, "COBID"), "");
    }
}

TEST(CAN_Table_Text, Paste_Maps_A_Header_By_Name_Or_Shown_Text_In_Any_Order)
{
    TCAN_Frames frames(Receive_CAN_Desc());
    frames.Apply_Texts(TMessage_Catalog{});  // shown headers: "CobID", "Type", "Dimension", ...
    // Header cells match ignoring case and surrounding spaces, either by attribute name (mnemonic,
    // Byte2, cobid) or by shown text (DIMENSION, type). first_col and last_col span the leftmost
    // and rightmost columns named, COBID to Mnemonic, whatever order the header uses.
    const auto result = CAN_Paste_Block(frames,
                                        " mnemonic \tByte2\t DIMENSION\tcobid\ttype\r\n"
                                        "Pump\t7\t2\t0x100\t29\r\n"
                                        "Valve\t\t1\t0x101\tstandard\r\n",
                                        4, 9, TMessage_Catalog{});
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.first_row, 4);
    EXPECT_EQ(result.last_row, 5);
    EXPECT_EQ(result.first_col, CAN_Column(frames.Desc(), "COBID"));
    EXPECT_EQ(result.last_col, CAN_Column(frames.Desc(), "Mnemonic"));
    // Enable and TimeOut are not in the header, yet on the newly filled row 4 they read "Y" and
    // "0", and Byte1 stays empty. "29" is stored as the 29-bit type text, and on row 5 "standard"
    // becomes the 11-bit type.
    const CAN_Cells row4{{"Mnemonic", "Pump"},       {"Byte2", "7"},  {"Dim", "2"},     {"COBID", "0x100"},
                         {"CAN_Type", kCAN_Type_29}, {"Enable", "Y"}, {"TimeOut", "0"}, {"Byte1", ""}};
    for (const auto& [attribute, text] : row4) EXPECT_EQ(CAN_Cell(frames, 4, attribute), text) << attribute;
    EXPECT_EQ(CAN_Cell(frames, 5, "Mnemonic"), "Valve");
    EXPECT_EQ(CAN_Cell(frames, 5, "CAN_Type"), kCAN_Type_11);
    EXPECT_EQ(CAN_Cell(frames, 5, "Byte2"), "");
}

TEST(CAN_Table_Text, Paste_Without_Header_Fills_Columns_From_The_Current_One)
{
    TCAN_Frames frames(Transmit_CAN_Desc());
    // Column 0 (the row numbers) stands for column 1; the spreadsheet's empty last line is no row.
    auto result = CAN_Paste_Block(frames, "yes\t0x10\t2.0b\t8\tx\r\nno\t0x11\r\n\r\n", 3, 0, TMessage_Catalog{});
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.last_row, 4);
    EXPECT_EQ(result.first_col, 1);
    EXPECT_EQ(result.last_col, 5);
    EXPECT_EQ(CAN_Cell(frames, 3, "Enable"), "Y");
    EXPECT_EQ(CAN_Cell(frames, 3, "CAN_Type"), kCAN_Type_29);
    EXPECT_EQ(CAN_Cell(frames, 3, "OnChange"), "Y");
    EXPECT_EQ(CAN_Cell(frames, 4, "Enable"), "N");
    EXPECT_EQ(CAN_Cell(frames, 4, "COBID"), "0x11");
    EXPECT_EQ(CAN_Cell(frames, 4, "Dim"), "");  // beyond the short line: untouched
    EXPECT_EQ(CAN_Cell(frames, 5, "COBID"), "");

    // Empty values past the last column are no values.
    const int mnemonic = CAN_Column(frames.Desc(), "Mnemonic");
    // Mnemonic is the last column. Two empty values after "last" are not refused, unlike the "past
    // the last column" case below where a second value is not empty.
    result = CAN_Paste_Block(frames, "last\t\t\r\n", 1, mnemonic, TMessage_Catalog{});
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(CAN_Cell(frames, 1, "Mnemonic"), "last");
}

TEST(CAN_Table_Text, Paste_Refuses_A_Control_Character_And_Changes_Nothing)
{
    using namespace std::string_literals;
    TCAN_Frames frames(Transmit_CAN_Desc());
    const int mnemonic = CAN_Column(frames.Desc(), "Mnemonic");
    const auto result = CAN_Paste_Block(frames, "ok\r\nbell\x07\r\n"s, 1, mnemonic, TMessage_Catalog{});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message,
              "Line 2, column Mnemonic: the value holds the control character U+0007, which the table "
              "cannot keep; nothing was changed.");
    EXPECT_EQ(CAN_Cell(frames, 1, "Mnemonic"), "");
    EXPECT_TRUE(CAN_Paste_Block(frames, "ok\r\n", 1, mnemonic, TMessage_Catalog{}).ok);
    EXPECT_EQ(CAN_Cell(frames, 1, "Mnemonic"), "ok");
}

TEST(CAN_Table_Text, Values_Are_Stored_As_Their_Column_Keeps_Them)
{
    struct Case {
        std::string attribute;
        std::string value;
        // Each case starts from a fresh table whose cell holds "before", so a refused value is
        // recognised by that text remaining.
        std::string stored;  // empty with refused set: not taken
        bool refused = false;
    };
    // Enable reads Y for Y, yes, true, 1 and x, and N for n, no, 0, false and empty. Positions are
    // trimmed and lose leading zeros, and "12.0 " becomes 12 while "1.5" is refused. COBID "181h"
    // is rewritten as "0x181". Dim "nine" is stored as typed. A Mnemonic loses a trailing CR but
    // keeps its spaces.
    const Case cases[] = {
        {"Enable", "Y", "Y"},
        {"Enable", "yes", "Y"},
        {"Enable", "TRUE", "Y"},
        {"Enable", "1", "Y"},
        {"Enable", " X ", "Y"},
        {"Enable", "n", "N"},
        {"Enable", "No", "N"},
        {"Enable", "0", "N"},
        {"Enable", "false", "N"},
        {"Enable", "", "N"},
        {"Enable", "maybe", "", true},
        {"Enable", "2", "", true},
        {"CAN_Type", "2.0A", kCAN_Type_11},
        {"CAN_Type", "11", kCAN_Type_11},
        {"CAN_Type", "Standard", kCAN_Type_11},
        {"CAN_Type", " 2.0a (11 BITS) ", kCAN_Type_11},
        {"CAN_Type", "2.0b", kCAN_Type_29},
        {"CAN_Type", "29", kCAN_Type_29},
        {"CAN_Type", "EXTENDED", kCAN_Type_29},
        {"CAN_Type", kCAN_Type_29, kCAN_Type_29},
        {"CAN_Type", "2.0C", "", true},
        {"Byte1", "0", "0"},
        {"Byte1", "1439", "1439"},
        {"Byte1", " 007 ", "7"},
        {"Byte1", "none", "None"},
        {"Byte1", "NONE", "None"},
        {"Byte1", "", ""},
        {"Byte8", "1440", "", true},
        {"Byte1", "-1", "", true},
        {"Byte1", "0x10", "", true},
        {"Byte1", "1.5", "", true},
        {"Byte1", "99999999999", "", true},
        {"Byte1", "12.0 ", "12"},
        {"COBID", " 0x181 ", "0x181"},
        {"COBID", "181h", "0x181"},
        {"Dim", "nine", "nine"},
        {"Mnemonic", "text\r", "text"},
        {"Mnemonic", " spaced ", " spaced "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute + " <- \"" + c.value + "\"");
        TCAN_Frames frames(Receive_CAN_Desc());
        Set_CAN_Row(frames, 1, {{c.attribute, "before"}});
        const auto result =
            CAN_Paste_Block(frames, c.value + "\r\n", 1, CAN_Column(frames.Desc(), c.attribute), TMessage_Catalog{});
        EXPECT_EQ(result.ok, !c.refused) << result.message;
        EXPECT_EQ(CAN_Cell(frames, 1, c.attribute), c.refused ? "before" : c.stored);
    }
}

TEST(CAN_Table_Text, A_Refused_Paste_Changes_Nothing_And_Names_Line_And_Column)
{
    struct Case {
        const char* name;
        std::string text;
        int row;
        std::string col;
        std::string message;
    };
    const Case cases[] = {
        {"past the last row", "0x1\r\n0x2\r\n", 512, "COBID",
         "Line 2 would go below row 512, the last row of the table; nothing was changed."},
        {"past the last column", "a\tb\r\n", 1, "Mnemonic",
         "Line 1, value 2 would go past the last column (Mnemonic); nothing was changed."},
        {"a header cell naming no column", "COBID\tDim\tSpeed\tMnemonic\r\n1\t2\t3\tx\r\n", 1, "Enable",
         "Line 1, value 3: \"Speed\" names no column of the table; nothing was changed."},
        {"a column named twice", "COBID\tcobid\r\n1\t2\r\n", 1, "Enable",
         "Line 1, value 2: the column COBID is named twice; nothing was changed."},
        {"a value under an empty header cell", "COBID\t\tDim\r\n1\tx\t2\r\n", 1, "Enable",
         "Line 1, value 2: \"\" names no column of the table; nothing was changed."},
        {"a bad value on the third line", "Y\t0x1\t11\r\nY\t0x2\t11\r\nY\t0x3\t12\r\n", 1, "Enable",
         "Line 3, column Type: \"12\" is not a frame type (2.0A, 2.0B, 11, 29, standard or extended); nothing was "
         "changed."},
        {"a bad check value", "COBID\tEnable\r\n1\tsi\r\n", 1, "Enable",
         "Line 2, column Enable: \"si\" is not a check value (Y, N, yes, no, 1, 0, true, false, x or empty); "
         "nothing was changed."},
        {"a bad position", "2000\r\n", 1, "Byte4",
         "Line 1, column Byte4: \"2000\" is not a position from 0 to 1439, None or empty; nothing was changed."},
        {"an open quote", "1\t\"open\r\n", 1, "COBID", "Line 1: a quoted value is not closed; nothing was changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCAN_Frames frames(Receive_CAN_Desc());
        Set_CAN_Row(frames, 1, Receive_Row("0x50", "kept"));
        const auto before = Snapshot(frames);
        const auto result =
            CAN_Paste_Block(frames, c.text, c.row, CAN_Column(frames.Desc(), c.col), TMessage_Catalog{});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
        // The snapshot must be unchanged: a refusal on any line leaves every cell as it was.
        EXPECT_EQ(Snapshot(frames), before);
    }
}

// ---- CSV export and import -------------------------------------------------------------

const char* const kSend_Header =
    "Enable,COBID,CAN_Type,Dim,OnChange,OnCMD,OnTimer,Time,Byte1,Byte2,Byte3,Byte4,Byte5,Byte6,Byte7,Byte8,"
    "Mnemonic\r\n";

TEST(CAN_Table_Text, Export_Writes_The_Rows_In_Use_As_Stored)
{
    TCAN_Frames frames(Transmit_CAN_Desc());
    Set_CAN_Row(frames, 1,
                {{"COBID", "0x100"},
                 {"Dim", "2"},
                 {"OnChange", "Y"},
                 {"OnCMD", "N"},
                 {"OnTimer", "Y"},
                 {"Time", "250"},
                 {"Byte1", "0"},
                 {"Byte2", "None"},
                 {"Mnemonic", "Speed, rpm"}});
    Set_CAN_Row(frames, 2, {{"Enable", "N"}, {"COBID", " 7"}, {"Mnemonic", "Größe"}});
    Set_CAN_Row(frames, 4, {{"COBID", "0x300"}});  // below the empty CobID of row 3: not in use
    // Only rows before the first empty COBID are written, so row 4 is left out. Row 1's Enable and
    // CAN_Type, not set here, come out as Y and the 11-bit type text. " 7" keeps its space, the
    // mnemonic with a comma is quoted, and "Größe" is written unquoted.
    EXPECT_EQ(CAN_Export_CSV(frames), std::string(kSend_Header) +
                                          "Y,0x100,2.0A (11 bits),2,Y,N,Y,250,0,None,,,,,,,\"Speed, rpm\"\r\n"
                                          "N, 7,2.0A (11 bits),,,,,,,,,,,,,,Größe\r\n");
}

TEST(CAN_Table_Text, Import_Without_A_Flag_Column_Writes_N_In_It)
{
    TCAN_Frames frames(Transmit_CAN_Desc());
    // The return value is the number of rows taken. OnChange and OnCMD are missing from the header
    // and read N on both rows, and row 2's empty OnTimer also reads N.
    EXPECT_EQ(CAN_Import_CSV(frames, "COBID,Dim,OnTimer,Time,Byte1\n0x10,1,Y,100,3\n0x11,1,,0,4\n", TMessage_Catalog{}),
              2);
    for (int r : {1, 2}) {
        EXPECT_EQ(CAN_Cell(frames, r, "OnChange"), "N") << r;
        EXPECT_EQ(CAN_Cell(frames, r, "OnCMD"), "N") << r;
    }
    EXPECT_EQ(CAN_Cell(frames, 1, "OnTimer"), "Y");
    EXPECT_EQ(CAN_Cell(frames, 2, "OnTimer"), "N");
}

TEST(CAN_Table_Text, Import_Takes_Columns_In_Any_Order_And_Replaces_The_Table)
{
    TCAN_Frames frames(Receive_CAN_Desc());
    frames.Apply_Texts(TMessage_Catalog{});  // "Type" is the shown header of CAN_Type
    for (int r = 1; r <= 5; ++r) Set_CAN_Row(frames, r, Receive_Row(std::to_string(r), "old"));
    // A byte order mark, a windows-1252 byte (0xD6, "Ö"), LF line ends, no Enable and no TimeOut column.
    const std::string csv =
        "\xEF\xBB\xBF"
        "Mnemonic,Dim,cobid,Byte1,Type\n"
        "\xD6lpumpe,1,0x181,5,standard\n"
        "\"two, parts\",2,0x1FFF0000,None,29\n";
    // The header is matched by attribute name, in any case ("cobid"), or by shown text ("Type").
    // Rows 3 to 5 of the old table are emptied, leaving two rows in use.
    EXPECT_EQ(CAN_Import_CSV(frames, csv, TMessage_Catalog{}), 2);
    // Enable and TimeOut, absent from the file, read Y and 0. The windows-1252 byte is stored as
    // UTF-8 "Ölpumpe".
    const CAN_Cells row1{{"Enable", "Y"}, {"COBID", "0x181"},     {"CAN_Type", kCAN_Type_11},
                         {"Dim", "1"},    {"TimeOut", "0"},       {"Byte1", "5"},
                         {"Byte2", ""},   {"Mnemonic", "Ölpumpe"}};
    for (const auto& [attribute, text] : row1) EXPECT_EQ(CAN_Cell(frames, 1, attribute), text) << attribute;
    EXPECT_EQ(CAN_Cell(frames, 2, "CAN_Type"), kCAN_Type_29);
    EXPECT_EQ(CAN_Cell(frames, 2, "Mnemonic"), "two, parts");
    EXPECT_EQ(CAN_Cell(frames, 2, "Byte1"), "None");
    EXPECT_EQ(frames.Rows_In_Use(), 2);
    EXPECT_EQ(CAN_Cell(frames, 3, "Mnemonic"), "");  // the old rows are gone

    // Export and import again: the same cells.
    const auto before = Snapshot(frames);
    // Exporting the imported table and importing that again must give an identical snapshot.
    EXPECT_EQ(CAN_Import_CSV(frames, CAN_Export_CSV(frames), TMessage_Catalog{}), 2);
    EXPECT_EQ(Snapshot(frames), before);
}

// The bytes of a text in UTF-16 after its byte order mark.
std::string Utf16_Bytes(std::u16string_view text, bool big_endian)
{
    std::string bytes;
    // Each UTF-16 unit becomes two bytes, high byte first for big-endian, with U+FEFF put in
    // front. For example 'C' (0x0043) gives 00 43 big-endian and 43 00 little-endian.
    for (const char16_t unit : std::u16string(u"\uFEFF") + std::u16string(text)) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? high : low;
        bytes += big_endian ? low : high;
    }
    return bytes;
}

TEST(CAN_Table_Text, Import_Finds_The_Separator_In_The_Header_And_Reads_UTF16)
{
    struct Case {
        const char* name;
        std::string csv;
    };
    // The separator is found from the header line even when values hold other separators: commas
    // inside a semicolon file, and a semicolon inside an unquoted value in the tab-separated
    // UTF-16 file. Every case stores the same UTF-8 mnemonic.
    const Case cases[] = {
        {"commas", "COBID,Dim,Mnemonic\r\n0x181,2,\"\xC3\x96l; Druck\"\r\n"},
        {"semicolons, with a comma in a value",
         "COBID;Dim;Mnemonic\r\n0x181;2;\"\xC3\x96l; Druck\"\r\n"
         "0x182;1;\"a, b\"\r\n"},
        {"tabs, UTF-8 byte order mark",
         "\xEF\xBB\xBF"
         "COBID\tDim\tMnemonic\n0x181\t2\t\"\xC3\x96l; Druck\"\n"},
        {"UTF-16 LE, semicolons", Utf16_Bytes(u"COBID;Dim;Mnemonic\r\n0x181;2;\"\u00D6l; Druck\"\r\n", false)},
        {"UTF-16 BE, tabs", Utf16_Bytes(u"COBID\tDim\tMnemonic\r\n0x181\t2\t\u00D6l; Druck\r\n", true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCAN_Frames frames(Receive_CAN_Desc());
        CAN_Import_CSV(frames, c.csv, TMessage_Catalog{});
        EXPECT_EQ(CAN_Cell(frames, 1, "COBID"), "0x181");
        EXPECT_EQ(CAN_Cell(frames, 1, "Dim"), "2");
        EXPECT_EQ(CAN_Cell(frames, 1, "Mnemonic"), "\xC3\x96l; Druck");
    }
    // A header that names nothing says which separator it was read with.
    for (const auto& [csv, separator] :
         {std::pair{"Kennung;L\xC3\xA4nge\r\n", "semicolons"}, {"id\tlength\n", "tabs"}, {"id\n", "commas"}}) {
        TCAN_Frames frames(Receive_CAN_Desc());
        try {
            CAN_Import_CSV(frames, csv, TMessage_Catalog{});
            ADD_FAILURE() << "not refused: " << csv;
        } catch (const Message_Error& e) {
            EXPECT_NE(Error_Message(TMessage_Catalog{}, e).find(std::string("separated by ") + separator),
                      std::string::npos)
                << Error_Message(TMessage_Catalog{}, e);
        }
    }
}

TEST(CAN_Table_Text, Import_Reads_Numbers_As_Spreadsheets_Write_Them_And_Stores_The_Usual_Text)
{
    TCAN_Frames frames(Receive_CAN_Desc());
    // The file uses semicolons, so "2,0" and "1000,00" read as numbers with a decimal comma and
    // become 2 and 1000. "385.0 " becomes 385, " 181h" becomes 0x181, a spreadsheet cell with no
    // value becomes empty, and "0x1a " keeps its form once trimmed.
    const std::string csv =
        "COBID;Dim;TimeOut;Byte1;Byte2;Byte3\r\n"
        "385.0 ;2,0;1000,00;5.0; 6 ;None\r\n"
        " 181h;1;0;7;;\r\n"
        "0x1a ;1;0x10;;;\r\n";
    EXPECT_EQ(CAN_Import_CSV(frames, csv, TMessage_Catalog{}), 3);
    const std::vector<CAN_Cells> rows = {
        {{"COBID", "385"}, {"Dim", "2"}, {"TimeOut", "1000"}, {"Byte1", "5"}, {"Byte2", "6"}, {"Byte3", "None"}},
        {{"COBID", "0x181"}, {"Dim", "1"}, {"TimeOut", "0"}, {"Byte1", "7"}, {"Byte2", ""}},
        {{"COBID", "0x1a"}, {"TimeOut", "0x10"}},  // already the usual text: kept as written
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const auto& [attribute, text] : rows[r])
            EXPECT_EQ(CAN_Cell(frames, static_cast<int>(r) + 1, attribute), text) << r + 1 << " " << attribute;

    // What is no number says so, rather than giving a range.
    for (const auto& [line, column, value] : {std::tuple{"385.5", "CobID", "385.5"},
                                              {"1 1", "CobID", "1 1"},
                                              {"1,x", "Dimension", "x"},
                                              {"1,1,h", "TimeOut", "h"}}) {
        TCAN_Frames refused(Receive_CAN_Desc());
        try {
            CAN_Import_CSV(refused, std::string("COBID,Dim,TimeOut\n") + line + "\n", TMessage_Catalog{});
            ADD_FAILURE() << "not refused: " << line;
        } catch (const Message_Error& e) {
            EXPECT_EQ(Error_Message(TMessage_Catalog{}, e), std::string("Line 2, column ") + column + ": \"" + value +
                                                                "\" cannot be read as a number; nothing was changed.");
        }
    }
}

TEST(CAN_Table_Text, Import_Counts_The_Rows_Of_The_Table_And_Empties_It_Only_When_Allowed)
{
    TCAN_Frames frames(Receive_CAN_Desc());
    // Lines of separators alone after the rows, as spreadsheets write them, are no rows.
    EXPECT_EQ(CAN_Import_CSV(frames, "COBID,Dim,Mnemonic\r\n1,1,a\r\n2,1,b\r\n,,\r\n,,\r\n\r\n", TMessage_Catalog{}),
              2);
    EXPECT_EQ(frames.Rows_In_Use(), 2);

    const auto before = Snapshot(frames);
    // A header with no rows, or with only a line of bare separators, throws TCAN_Empty_File and
    // leaves the table as it was. With TCAN_Empty_Import::Allow the same text empties the table
    // and returns 0.
    for (const char* header_only : {"COBID,Dim\r\n", "COBID;Dim\r\n;\r\n"}) {
        SCOPED_TRACE(header_only);
        EXPECT_THROW(CAN_Import_CSV(frames, header_only, TMessage_Catalog{}), TCAN_Empty_File);
        EXPECT_EQ(Snapshot(frames), before);
    }
    EXPECT_EQ(CAN_Import_CSV(frames, "COBID,Dim\r\n", TMessage_Catalog{}, TCAN_Empty_Import::Allow), 0);
    EXPECT_EQ(frames.Rows_In_Use(), 0);
    EXPECT_EQ(CAN_Cell(frames, 1, "Mnemonic"), "");
}

TEST(CAN_Table_Text, Import_Refuses_Control_Characters_Naming_Line_And_Column)
{
    using namespace std::string_literals;
    struct Case {
        std::string csv;
        std::string message;  // empty: taken
    };
    // The first text needs the s suffix so the NUL stays inside the string. A tab or CR inside a
    // quoted value is refused even though the quotes allow it, while the last case, a tab in an
    // unquoted value of a comma file, is taken.
    const Case cases[] = {
        {"COBID,Mnemonic\r\n1,ab\0cd\r\n"s,
         "Line 2, column Mnemonic: the value holds the control character U+0000, which the table cannot keep; nothing "
         "was changed."},
        {"COBID,Dim\r\n1,1\r\n\x01\x02,1\r\n",
         "Line 3, column CobID: the value holds the control character U+0001, which the table cannot keep; nothing was "
         "changed."},
        {"COBID\tMnemonic\r\n1\t\"a\tb\"\r\n",
         "Line 2, column Mnemonic: the value holds the control character U+0009, which the table cannot keep; nothing "
         "was changed."},
        {"COBID,Mnemonic\r\n1,\"two\r\nlines\"\r\n",
         "Line 2, column Mnemonic: the value holds the control character U+000D, which the table cannot keep; nothing "
         "was changed."},
        {"COBID,Dim,Mnemonic\r\n1,1,a\tb\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csv);
        TCAN_Frames frames(Receive_CAN_Desc());
        Set_CAN_Row(frames, 1, Receive_Row("0x50", "kept"));
        const auto before = Snapshot(frames);
        try {
            CAN_Import_CSV(frames, c.csv, TMessage_Catalog{});
            // Only the last case imports without throwing; the others must throw and leave the
            // snapshot unchanged.
            EXPECT_EQ(c.message, "");
            EXPECT_EQ(CAN_Cell(frames, 1, "Mnemonic"), "a\tb");
        } catch (const Message_Error& e) {
            EXPECT_EQ(Error_Message(TMessage_Catalog{}, e), c.message);
            EXPECT_EQ(Snapshot(frames), before);
        }
    }
}

TEST(CAN_Table_Text, Cells_A_Spreadsheet_Would_Run_As_Formulas_Are_Guarded_And_Read_Back_Exactly)
{
    TCAN_Frames frames(Transmit_CAN_Desc());
    const char* const mnemonics[] = {"-5 V", "=A1", "+1", "@SUM(A1)", "'=B2", "'quoted'", "plain - text"};
    // r starts at 1 and goes up once per mnemonic, so the seven mnemonics fill rows 1 to 7.
    for (int r = 1; const char* mnemonic : mnemonics) {
        Set_CAN_Row(frames, r,
                    {{"COBID", std::to_string(r)},
                     {"Dim", "1"},
                     {"OnChange", "N"},
                     {"OnCMD", "Y"},
                     {"OnTimer", "N"},
                     {"Mnemonic", mnemonic}});
        ++r;
    }
    const std::string csv = CAN_Export_CSV(frames);
    // Export puts an apostrophe before values that start with -, =, +, @ or an apostrophe, so
    // "'=B2" comes out as "''=B2". "plain - text" does not start with one of these and is written
    // unguarded.
    for (const char* guarded :
         {",'-5 V\r\n", ",'=A1\r\n", ",'+1\r\n", ",'@SUM(A1)\r\n", ",''=B2\r\n", ",''quoted'\r\n", ",plain - text\r\n"})
        EXPECT_NE(csv.find(guarded), std::string::npos) << guarded << " in\n" << csv;

    const auto before = Snapshot(frames);
    TCAN_Frames imported(Transmit_CAN_Desc());
    // Import takes one leading apostrophe off a guarded value, so the imported table matches the
    // exported one cell for cell.
    CAN_Import_CSV(imported, csv, TMessage_Catalog{});
    EXPECT_EQ(Snapshot(imported), before);

    // A file a person wrote: the guard comes off, an apostrophe before other text stays.
    CAN_Import_CSV(imported, "COBID,Dim,OnCMD,Mnemonic\n1,1,Y,'=A1\n2,1,Y,'text\n", TMessage_Catalog{});
    EXPECT_EQ(CAN_Cell(imported, 1, "Mnemonic"), "=A1");
    EXPECT_EQ(CAN_Cell(imported, 2, "Mnemonic"), "'text");
}

TEST(CAN_Table_Text, A_Refused_Import_Changes_Nothing_And_Names_The_Line)
{
    std::string too_many = "COBID,Dim\r\n";
    for (int i = 0; i < kCAN_Rows + 1; ++i) too_many += std::to_string(i) + ",1\r\n";
    struct Case {
        const char* name;
        std::string csv;
        std::string message;
    };
    // With no header, or with empty text, the message lists the receive table's columns and
    // assumes commas. A row failing the check is named by both its line and its table row, one
    // less than the line, and an empty line above further rows is refused for its empty CobID.
    const Case cases[] = {
        {"no header", "Y,0x181,11,1\r\n",
         "Line 1 must name the columns (Enable, COBID, CAN_Type, Dim, TimeOut, Byte1, Byte2, Byte3, Byte4, Byte5, "
         "Byte6, Byte7, Byte8, Mnemonic), separated by commas; nothing was changed."},
        {"empty text", "",
         "Line 1 must name the columns (Enable, COBID, CAN_Type, Dim, TimeOut, Byte1, Byte2, Byte3, Byte4, Byte5, "
         "Byte6, Byte7, Byte8, Mnemonic), separated by commas; nothing was changed."},
        {"more rows than the table", too_many,
         "Line 514 would go below row 512, the last row of the table; nothing was changed."},
        {"a bad value", "COBID,Dim,Byte1\r\n1,1,0\r\n2,1,x\r\n",
         "Line 3, column Byte1: \"x\" is not a position from 0 to 1439, None or empty; nothing was changed."},
        {"a line longer than the header", "COBID,Dim\r\n1,1,extra\r\n",
         "Line 2, value 3 would go past the last column (Mnemonic); nothing was changed."},
        {"a row failing the check: table row 2 is line 3", "COBID,Dim\r\n1,1\r\n2,9\r\n",
         "Line 3 (row 2): !! Dimension must be between 1 and 8; nothing was changed."},
        {"an empty line above more rows", "COBID,Dim\r\n1,1\r\n\r\n3,1\r\n",
         "Line 3 (row 2): !! CobID is empty: this row and every row below it would not be saved. Enter the CobID or "
         "delete the row; nothing was changed."},
        {"an open quote", "COBID,Mnemonic\r\n1,\"open\r\n",
         "Line 2: a quoted value is not closed; nothing was changed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCAN_Frames frames(Receive_CAN_Desc());
        Set_CAN_Row(frames, 1, Receive_Row("0x50", "kept"));
        const auto before = Snapshot(frames);
        try {
            CAN_Import_CSV(frames, c.csv, TMessage_Catalog{});
            ADD_FAILURE() << "not refused";
        } catch (const Message_Error& e) {
            EXPECT_EQ(Error_Message(TMessage_Catalog{}, e), c.message);
        }
        // The snapshot is compared outside the catch as well, so the table must still equal its
        // earlier state whether or not the import threw.
        EXPECT_EQ(Snapshot(frames), before);
    }
}

}  // namespace
}  // namespace cfq
