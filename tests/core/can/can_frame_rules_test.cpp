/*
 * Tests the receive and send CAN frame tables in TCAN_Frames. Each table is built from a shared
 * descriptor (Receive_CAN_Desc or Transmit_CAN_Desc) that fixes its columns, cell kinds and
 * selectable lists. Controllo_Dati checks the rows in use against a message catalog and reports
 * the first failing row and column with a composed text. Save_File writes the rows in use as XML
 * "row" elements, and Load_File reads them back, filling missing attributes with new-row texts.
 * The file tests cover truncation, a missing file, an unreadable file that is kept as ".bak" when
 * it is replaced, and failed saves.
 */
#include "core/can/can_frame_rules.h"

#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/version.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace cfq {
namespace {

using Cells = std::map<std::string, std::string>;  // attribute -> cell text

// The descriptors are shared objects; the table test compares their addresses.
const TCAN_Frames_Desc& Desc_Of(bool send) { return send ? Transmit_CAN_Desc() : Receive_CAN_Desc(); }

// Returns i + 1 because column 0 holds the row number (row 512 shows "512"). An unknown attribute
// records a test failure and returns 1, so the calling test can go on.
int Column(const TCAN_Frames& frames, const std::string& attribute)
{
    const auto& columns = frames.Desc().columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (attribute == columns[i].attribute) return static_cast<int>(i) + 1;
    ADD_FAILURE() << "no column " << attribute;
    return 1;
}

std::string Cell(const TCAN_Frames& frames, int row, const std::string& attribute)
{
    return frames.Table().Cell(row, Column(frames, attribute));
}

void Set_Row(TCAN_Frames& frames, int row, const Cells& cells)
{
    // Only the given attributes are written; every other cell keeps its new-row text.
    for (const auto& [attribute, text] : cells) frames.Table().Set_Cell(row, Column(frames, attribute), text);
}

// A row that passes the check in either table.
Cells Good_Row(bool send)
{
    // Dim 2 with Byte1 and Byte2 inside their lists. The send row sets OnTimer "Y" and Time 100
    // because Time is checked only when OnTimer is set; the receive row needs a TimeOut.
    Cells cells{{"Enable", "Y"}, {"COBID", "0x181"}, {"CAN_Type", kCAN_Type_11},
                {"Dim", "2"},    {"Byte1", "0"},     {"Byte2", "1"}};
    if (send) {
        cells["OnTimer"] = "Y";
        cells["Time"] = "100";
    } else {
        cells["TimeOut"] = "0";
    }
    return cells;
}

Cells With(Cells cells, const Cells& changes)
{
    // Works on a copy: keys in changes overwrite or add, and the base row is left alone.
    for (const auto& [k, v] : changes) cells[k] = v;
    return cells;
}

// The English texts of the two dialogs' messages.
TMessage_Catalog English()
{
    TMessage_Catalog catalog;
    // Only the texts these tests compare are set. The check appends the bound and " or None"
    // itself, so a byte text ends in "0 and ".
    const std::pair<int, const char*> texts[] = {
        {2244, "Error row "},
        {2245, "!! CobID must be between 0 and 2047"},
        {2246, "!! CobID must be between 0x00000000 and 0x1FFFFFFF"},
        {2247, "!! Dimension must be between 1 and 8"},
        {2248, "!! TimeOut must be between 0 and 100000000 milliseconds"},
        {2250, " or None"},
        {2347, "Error row "},
        {2348, "!! CobID must be between 0 and 2047"},
        {2349, "!! CobID must be between 0x00000000 and 0x1FFFFFFF"},
        {2350, "!! Dimension must be between 1 and 8"},
        {2351, "!! Time must be between 0 and 100000000 milliseconds"},
        {2353, " or None"},
    };
    for (const auto& [n, text] : texts) catalog.Set_Message(n, text);
    // The byte numbers are not consecutive: 2250 and 2353 are the " or None" texts, so Byte2
    // starts at 2251 and 2354.
    const int receive_bytes[8] = {2249, 2251, 2252, 2253, 2254, 2255, 2256, 2257};
    const int send_bytes[8] = {2352, 2354, 2355, 2356, 2357, 2358, 2359, 2360};
    for (int n = 1; n <= 8; ++n) {
        const std::string text = "!! Byte" + std::to_string(n) + " must be between 0 and ";
        catalog.Set_Message(receive_bytes[n - 1], text);
        catalog.Set_Message(send_bytes[n - 1], text);
    }
    return catalog;
}

struct Check_Case {
    const char* name;
    bool send;
    std::vector<Cells> rows;  // rows 1, 2, ...
    // The expected text starts with "Error row " and the row number.
    std::string expected;     // empty: the check passes
};

TEST(CAN_Frames_Check, Messages_Rows_And_Skipped_Cells)
{
    // This text is the built-in English for kCAN_Empty_CobID, which English() does not set.
    const std::string kEmpty_CobID = Builtin_English_Text(msg::kCAN_Empty_CobID);
    const Cells rx = Good_Row(false);
    const Cells tx = Good_Row(true);
    // "$7FF" and "0x7FF" both read as 2047. Only a CAN_Type that, trimmed of blanks, equals the
    // 29-bit text gives the 0..0x1FFFFFFF range; an empty Type, "2.0B" or any other text is
    // checked as 11-bit. Enable and OnTimer count only when exactly "Y", so " Y" or "y" disables a
    // row or skips the Time check. An empty TimeOut fails, and an empty Time fails only with
    // OnTimer set.
    const Check_Case cases[] = {
        {"good receive row", false, {rx}, ""},
        {"good send row", true, {tx}, ""},
        {"11-bit CobID above 2047",
         false,
         {With(rx, {{"COBID", "0x800"}})},
         "Error row 1!! CobID must be between 0 and 2047"},
        {"$7FF is 2047", false, {With(rx, {{"COBID", "$7FF"}})}, ""},
        {"0x7FF is 2047", true, {With(tx, {{"COBID", "0x7FF"}})}, ""},
        {"send 11-bit CobID above 2047",
         true,
         {With(tx, {{"COBID", "2048"}})},
         "Error row 1!! CobID must be between 0 and 2047"},
        {"29-bit CobID not a number",
         false,
         {With(rx, {{"CAN_Type", kCAN_Type_29}, {"COBID", "18x"}})},
         "Error row 1!! CobID must be between 0x00000000 and 0x1FFFFFFF"},
        {"29-bit upper bound", true, {With(tx, {{"CAN_Type", kCAN_Type_29}, {"COBID", "0x1FFFFFFF"}})}, ""},
        {"empty Type is an 11-bit frame, as the compile reads it",
         false,
         {With(rx, {{"CAN_Type", ""}, {"COBID", "0x18FF0001"}})},
         "Error row 1!! CobID must be between 0 and 2047"},
        {"send: empty Type is an 11-bit frame",
         true,
         {With(tx, {{"CAN_Type", ""}, {"COBID", "0x800"}})},
         "Error row 1!! CobID must be between 0 and 2047"},
        {"any other Type text is an 11-bit frame",
         false,
         {With(rx, {{"CAN_Type", "2.0B"}, {"COBID", "0x800"}})},
         "Error row 1!! CobID must be between 0 and 2047"},
        {"29-bit Type with blanks around it",
         true,
         {With(tx, {{"CAN_Type", " 2.0B (29 bits) "}, {"COBID", "0x18FF0001"}})},
         ""},
        {"negative CobID", false, {With(rx, {{"COBID", "-1"}})}, "Error row 1!! CobID must be between 0 and 2047"},
        {"Dimension 9 in row 3",
         false,
         {rx, rx, With(rx, {{"Dim", "9"}})},
         "Error row 3!! Dimension must be between 1 and 8"},
        {"Dimension 0", true, {With(tx, {{"Dim", "0"}})}, "Error row 1!! Dimension must be between 1 and 8"},
        {"TimeOut above the bound",
         false,
         {With(rx, {{"TimeOut", "100000001"}})},
         "Error row 1!! TimeOut must be between 0 and 100000000 milliseconds"},
        {"TimeOut empty is checked always",
         false,
         {With(rx, {{"TimeOut", ""}})},
         "Error row 1!! TimeOut must be between 0 and 100000000 milliseconds"},
        {"TimeOut at the bound", false, {With(rx, {{"TimeOut", "100000000"}})}, ""},
        {"Time not a number without OnTimer", true, {With(tx, {{"OnTimer", "N"}, {"Time", "abc"}})}, ""},
        {"Time not a number with OnTimer",
         true,
         {With(tx, {{"OnTimer", "Y"}, {"Time", "abc"}})},
         "Error row 1!! Time must be between 0 and 100000000 milliseconds"},
        {"OnTimer other than exactly Y is not set", true, {With(tx, {{"OnTimer", " y "}, {"Time", "abc"}})}, ""},
        {"Enable other than exactly Y is a disabled row",
         false,
         {With(rx, {{"Enable", "y"}, {"COBID", "5000"}}), With(rx, {{"Enable", " Y"}, {"Dim", "9"}}),
          With(rx, {{"Enable", ""}, {"TimeOut", "-1"}}), With(rx, {{"Enable", "Yes"}, {"Byte1", "x"}})},
         ""},
        {"receive Byte1 1440",
         false,
         {With(rx, {{"Byte1", "1440"}})},
         "Error row 1!! Byte1 must be between 0 and 1439 or None"},
        {"receive Byte1 1439", false, {With(rx, {{"Byte1", "1439"}})}, ""},
        {"send Byte2 2300",
         true,
         {With(tx, {{"Byte2", "2300"}})},
         "Error row 1!! Byte2 must be between 0 and 2299 or None"},
        {"send Byte1 2299", true, {With(tx, {{"Byte1", "2299"}})}, ""},
        {"bytes beyond the Dimension", false, {With(rx, {{"Byte2", "None"}, {"Byte3", "9999"}})}, ""},
        {"empty byte and None", true, {With(tx, {{"Byte1", ""}, {"Byte2", "None"}})}, ""},
        {"disabled row is not checked", false, {With(rx, {{"Enable", "N"}, {"COBID", "5000"}, {"Dim", "77"}})}, ""},
        {"an empty CobID above a filled row is refused at the empty one",
         true,
         {tx, With(tx, {{"COBID", " "}}), With(tx, {{"Dim", "9"}})},
         "Error row 2" + kEmpty_CobID},
        {"a disabled filled row below counts too",
         false,
         {rx, With(rx, {{"COBID", ""}, {"Dim", ""}, {"Byte1", ""}, {"Byte2", ""}}), With(rx, {{"Enable", "N"}})},
         "Error row 2" + kEmpty_CobID},
        {"the last row without CobID but with data is refused",
         false,
         {rx, With(rx, {{"COBID", ""}})},
         "Error row 2" + kEmpty_CobID},
        {"rows holding only new-row texts, blanks and check boxes are not data",
         true,
         {tx, {{"COBID", " "}, {"Enable", "N"}, {"OnTimer", "Y"}, {"CAN_Type", kCAN_Type_11}, {"Mnemonic", "  "}}},
         ""},
        {"receive: TimeOut 0 is a new row's text", false, {rx, {{"TimeOut", "0"}}, {{"Enable", "N"}}}, ""},
        {"an earlier failing row wins over the empty CobID",
         false,
         {With(rx, {{"Dim", "0"}}), With(rx, {{"COBID", ""}})},
         "Error row 1!! Dimension must be between 1 and 8"},
        {"failure in the second row",
         true,
         {tx, With(tx, {{"Byte1", "x"}})},
         "Error row 2!! Byte1 must be between 0 and 2299 or None"},
        {"CobID is checked before Dimension",
         false,
         {With(rx, {{"COBID", "x"}, {"Dim", "9"}})},
         "Error row 1!! CobID must be between 0 and 2047"},
        {"Dimension before Time",
         true,
         {With(tx, {{"Dim", "9"}, {"Time", "-5"}})},
         "Error row 1!! Dimension must be between 1 and 8"},
        {"Time before the bytes",
         true,
         {With(tx, {{"Time", "-5"}, {"Byte1", "-5"}})},
         "Error row 1!! Time must be between 0 and 100000000 milliseconds"},
    };
    // Bytes are checked only up to Dim, and empty or "None" passes. A row with an empty CobID
    // fails only if it holds data or a filled row follows, while new-row texts, blanks and check
    // boxes are not data. An earlier failing row is reported first, and within a row the order is
    // CobID, Dimension, Time, then the bytes.
    const TMessage_Catalog catalog = English();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCAN_Frames frames(Desc_Of(c.send));
        // Rows are filled from row 1 in order, each on a fresh table, so no case leaks into the
        // next.
        for (std::size_t i = 0; i < c.rows.size(); ++i) Set_Row(frames, static_cast<int>(i) + 1, c.rows[i]);
        const auto result = frames.Controllo_Dati(catalog);
        EXPECT_EQ(result.ok, c.expected.empty());
        EXPECT_EQ(result.message, c.expected);
        if (!c.expected.empty()) {
            // substr(10) skips the ten characters of "Error row ", so std::stoi reads the row
            // number. For example "3!! Dimension..." gives 3.
            EXPECT_EQ(result.row, std::stoi(c.expected.substr(10)));
            EXPECT_GT(result.col, 0);
        }
    }
}

// Dim 8 makes every byte column checked. The value is one past each table's last list item, 1440
// for receive and 2300 for send.
TEST(CAN_Frames_Check, Every_Byte_Message_Names_Its_Byte_And_Bound)
{
    const TMessage_Catalog catalog = English();
    for (const bool send : {false, true}) {
        for (int n = 1; n <= 8; ++n) {
            TCAN_Frames frames(Desc_Of(send));
            Set_Row(frames, 1,
                    With(Good_Row(send), {{"Dim", "8"}, {"Byte" + std::to_string(n), send ? "2300" : "1440"}}));
            const auto result = frames.Controllo_Dati(catalog);
            EXPECT_EQ(result.message, "Error row 1!! Byte" + std::to_string(n) + " must be between 0 and " +
                                          (send ? "2299" : "1439") + " or None")
                << (send ? "send" : "receive") << " byte " << n;
        }
    }
}

TEST(CAN_Frames_Table, Empty_Table_Lists_And_Texts)
{
    for (const bool send : {false, true}) {
        TCAN_Frames frames(Desc_Of(send));
        // Each table knows which way its frames go, and which table is the other one.
        EXPECT_EQ(frames.Desc().Sends(), send);
        EXPECT_EQ(frames.Desc().direction, send ? TCAN_Direction::Send : TCAN_Direction::Receive);
        EXPECT_EQ(&Other_CAN_Desc(frames.Desc()), &Desc_Of(!send));
        const auto& table = frames.Table();
        // Row 0 is the header, followed by 512 data rows.
        ASSERT_EQ(table.Row_Count(), 513);
        // The row-number column plus 14 receive attributes, or 17 send attributes, matches the
        // attribute lists the save tests expect.
        ASSERT_EQ(table.Col_Count(), send ? 18 : 15);
        EXPECT_EQ(table.Cell(512, 0), "512");
        // Every row starts as a new row: enabled, an 11-bit frame, no timeout.
        for (const int r : {1, 512}) {
            EXPECT_EQ(Cell(frames, r, "Enable"), "Y");
            EXPECT_EQ(Cell(frames, r, "CAN_Type"), "2.0A (11 bits)");
            EXPECT_EQ(Cell(frames, r, "COBID"), "");
            EXPECT_EQ(Cell(frames, r, "Dim"), "");
            EXPECT_EQ(Cell(frames, r, send ? "Time" : "TimeOut"), send ? "" : "0");
        }
        // A fresh table counts no rows in use, because new-row texts are not data.
        EXPECT_EQ(frames.Rows_In_Use(), 0);

        const int byte1 = Column(frames, "Byte1");
        const auto& items = *table.Column(byte1).items;
        // "None" followed by 0..1439 gives 1441 items for receive, and 0..2299 gives 2301 for
        // send.
        ASSERT_EQ(items.size(), send ? 2301u : 1441u);
        EXPECT_EQ(items.front(), "None");
        EXPECT_EQ(items[1], "0");
        EXPECT_EQ(items.back(), send ? "2299" : "1439");
        // One list serves every byte column and every table of the same size.
        TCAN_Frames other(Desc_Of(send));
        // byte1 + 7 is Byte8. The list pointer is shared across all eight byte columns and with a
        // second table of the same direction.
        EXPECT_EQ(table.Column(byte1).items.get(), table.Column(byte1 + 7).items.get());
        EXPECT_EQ(table.Column(byte1).items.get(), other.Table().Column(byte1).items.get());
        EXPECT_EQ(*table.Column(Column(frames, "CAN_Type")).items,
                  (std::vector<std::string>{"2.0A (11 bits)", "2.0B (29 bits)"}));
        EXPECT_EQ(table.Column(Column(frames, "Enable")).kind, TCell_Kind::Check);
        EXPECT_EQ(table.Column(Column(frames, "Mnemonic")).kind, TCell_Kind::Text);
    }
}

// Every number from 2200 to 2399 gets the text "#n", so each header and hint shows which number it
// came from. Headers run from column 0, hints from column 1.
TEST(CAN_Frames_Table, Headers_And_Hints_Come_From_Their_Numbers)
{
    TMessage_Catalog catalog;
    for (int n = 2200; n < 2400; ++n) catalog.Set_Message(n, "#" + std::to_string(n));
    struct Expect {
        bool send;
        std::vector<int> headers;  // columns 0 to last
        std::vector<int> hints;    // columns 1 to last
    };
    const Expect expects[] = {
        {false,
         {2208, 2209, 2210, 2211, 2212, 2213, 2214, 2215, 2216, 2217, 2218, 2219, 2220, 2221, 2222},
         {2229, 2230, 2231, 2232, 2234, 2235, 2236, 2237, 2238, 2239, 2240, 2241, 2242, 2243}},
        {true,
         {2308, 2309, 2310, 2311, 2312, 2313, 2362, 2314, 2315, 2316, 2317, 2318, 2319, 2320, 2321, 2322, 2323, 2324},
         {2331, 2332, 2333, 2334, 2335, 2363, 2336, 2337, 2338, 2339, 2340, 2341, 2342, 2343, 2344, 2345, 2346}},
    };
    for (const auto& e : expects) {
        TCAN_Frames frames(Desc_Of(e.send));
        frames.Apply_Texts(catalog);
        ASSERT_EQ(static_cast<int>(e.headers.size()), frames.Table().Col_Count());
        for (int c = 0; c < frames.Table().Col_Count(); ++c) {
            EXPECT_EQ(frames.Table().Cell(0, c), "#" + std::to_string(e.headers[static_cast<std::size_t>(c)]));
            if (c > 0) {
                EXPECT_EQ(frames.Table().Column(c).hint,
                          "#" + std::to_string(e.hints[static_cast<std::size_t>(c - 1)]));
            }
        }
    }
}

// ---- files ---------------------------------------------------------------

struct Parsed_Row {
    std::vector<std::string> names;
    std::vector<std::string> values;
};

// Reads a saved file back with pugixml directly: root name, what follows the
// root, and every row's attributes in order.
struct Parsed_File {
    std::string text;
    std::string root;
    std::string after_root;  // value of the comment after the root
    std::vector<Parsed_Row> rows;
};

// parse_comments is needed, or the comment after the root would not appear as a node. Nothing may
// follow that comment, and every child of the root must be a "row".
Parsed_File Parse(const std::filesystem::path& file)
{
    Parsed_File p;
    p.text = test::Read_Text(file);
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(p.text.c_str(), pugi::parse_default | pugi::parse_comments));
    const auto root = doc.first_child();
    p.root = root.name();
    const auto next = root.next_sibling();
    // Without a comment right after the root, after_root stays empty and the version check fails.
    if (next.type() == pugi::node_comment) p.after_root = next.value();
    EXPECT_FALSE(next.next_sibling());
    for (const auto row : root.children()) {
        EXPECT_STREQ(row.name(), "row");
        Parsed_Row r;
        for (const auto a : row.attributes()) {
            r.names.push_back(a.name());
            r.values.push_back(a.value());
        }
        p.rows.push_back(r);
    }
    return p;
}

TEST(CAN_Frames_File, Save_Writes_The_Rows_In_Use_With_Every_Attribute_In_Order)
{
    test::Temp_Folder dir;
    const auto file = dir / "CAN_Rec_Frames.xml";
    TCAN_Frames frames(Receive_CAN_Desc());
    Set_Row(frames, 1,
            {{"Enable", "Y"},
             {"COBID", "0x181"},
             {"CAN_Type", kCAN_Type_11},
             {"Dim", "2"},
             {"TimeOut", "0"},
             {"Byte1", "0"},
             {"Byte2", "1"}});
    Set_Row(frames, 2, {{"Enable", "N"}, {"COBID", " 5000 "}, {"Mnemonic", "  pump & <valve>  "}});
    // Row 3's empty CobID ends the rows in use, so row 4 is not written and the file holds two
    // rows.
    Set_Row(frames, 4, {{"COBID", "7"}});  // below the empty CobID of row 3
    frames.Save_File(file);

    const auto p = Parse(file);
    // rfind with position 0 matches only at the very start, so the text must begin with the root
    // and have no XML declaration.
    EXPECT_EQ(p.text.rfind("<Receive_Frames", 0), 0u) << "no declaration before the root";
    EXPECT_EQ(p.root, "Receive_Frames");
    EXPECT_EQ(p.after_root, std::string("SW_VERSION = ") + kSoftwareVersion);
    ASSERT_EQ(p.rows.size(), 2u);
    // Every attribute is written in column order, even when it is empty.
    const std::vector<std::string> names = {"Enable", "COBID", "CAN_Type", "Dim",   "TimeOut", "Byte1", "Byte2",
                                            "Byte3",  "Byte4", "Byte5",    "Byte6", "Byte7",   "Byte8", "Mnemonic"};
    EXPECT_EQ(p.rows[0].names, names);
    EXPECT_EQ(p.rows[0].values, (std::vector<std::string>{"Y", "0x181", "2.0A (11 bits)", "2", "0", "0", "1", "", "",
                                                          "", "", "", "", ""}));
    // Cells the user left alone keep a new row's texts.
    EXPECT_EQ(p.rows[1].values, (std::vector<std::string>{"N", " 5000 ", "2.0A (11 bits)", "", "0", "", "", "", "", "",
                                                          "", "", "", "  pump & <valve>  "}));
}

TEST(CAN_Frames_File, Send_File_Attributes_In_Order)
{
    test::Temp_Folder dir;
    const auto file = dir / "CAN_Send_Frames.xml";
    TCAN_Frames frames(Transmit_CAN_Desc());
    // Enable is not set here but is written as "Y", its new-row text.
    Set_Row(frames, 1,
            {{"COBID", "0x100"},
             {"CAN_Type", kCAN_Type_29},
             {"Dim", "1"},
             {"OnChange", "N"},
             {"OnCMD", "Y"},
             {"OnTimer", "Y"},
             {"Time", "100"},
             {"Byte1", "10"},
             {"Mnemonic", "m"}});
    frames.Save_File(file);
    const auto p = Parse(file);
    EXPECT_EQ(p.root, "Transmit_Frames");
    EXPECT_EQ(p.after_root, std::string("SW_VERSION = ") + kSoftwareVersion);
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(p.rows[0].names, (std::vector<std::string>{"Enable", "COBID", "CAN_Type", "Dim", "OnChange", "OnCMD",
                                                         "OnTimer", "Time", "Byte1", "Byte2", "Byte3", "Byte4", "Byte5",
                                                         "Byte6", "Byte7", "Byte8", "Mnemonic"}));
    EXPECT_EQ(p.rows[0].values, (std::vector<std::string>{"Y", "0x100", "2.0B (29 bits)", "1", "N", "Y", "Y", "100",
                                                          "10", "", "", "", "", "", "", "", "m"}));
}

TEST(CAN_Frames_File, Load_Fills_Cells_And_Applies_Missing_Attribute_Defaults)
{
    struct Case {
        const char* name;
        bool send;
        const char* xml;
        int row;
        Cells expected;
    };
    // A missing attribute takes the new-row text (Enable "Y", the 11-bit Type, receive TimeOut
    // "0", send flags "N"), while an attribute present but empty stays empty. A send row with
    // OnTimer "Y" and no Time gets Time "0". Flag texts are kept exactly as written, and element
    // names are not checked, so "item" is row 1 and "row" is row 2.
    const Case cases[] = {
        {"receive, only a CobID",
         false,
         R"(<Receive_Frames><row COBID="1"/></Receive_Frames>)",
         1,
         {{"Enable", "Y"},
          {"COBID", "1"},
          {"CAN_Type", "2.0A (11 bits)"},
          {"Dim", ""},
          {"TimeOut", "0"},
          {"Byte1", ""},
          {"Mnemonic", ""}}},
        {"receive, present empty attributes stay empty",
         false,
         R"(<Receive_Frames><row Enable="" COBID="2" TimeOut="" Byte8="None" Mnemonic=" x "/></Receive_Frames>)",
         1,
         {{"Enable", ""}, {"TimeOut", ""}, {"Byte8", "None"}, {"Mnemonic", " x "}}},
        {"send, only a CobID",
         true,
         R"(<Transmit_Frames><row COBID="1"/></Transmit_Frames>)",
         1,
         {{"Enable", "Y"},
          {"CAN_Type", "2.0A (11 bits)"},
          {"Dim", ""},
          {"OnChange", "N"},
          {"OnCMD", "N"},
          {"OnTimer", "N"},
          {"Time", ""},
          {"Mnemonic", ""}}},
        {"hand-edited flags stay as written",
         true,
         R"(<Transmit_Frames><row Enable="y" COBID="1" OnChange=" Y" OnTimer="y"/></Transmit_Frames>)",
         1,
         {{"Enable", "y"}, {"OnChange", " Y"}, {"OnTimer", "y"}, {"Time", ""}}},
        {"send, OnTimer ticked without Time",
         true,
         R"(<Transmit_Frames><row COBID="1" OnTimer="Y"/></Transmit_Frames>)",
         1,
         {{"OnTimer", "Y"}, {"Time", "0"}}},
        {"send, present values win",
         true,
         R"x(<Transmit_Frames><row Enable="N" COBID="3" CAN_Type="2.0B (29 bits)" OnChange="N" OnCMD="Y" Time="7"/></Transmit_Frames>)x",
         1,
         {{"Enable", "N"}, {"CAN_Type", "2.0B (29 bits)"}, {"OnChange", "N"}, {"OnCMD", "Y"}, {"Time", "7"}}},
        {"any element name is a row, text is not",
         false,
         R"(<Whatever>stray<item COBID="9"/><row COBID="10"/></Whatever>)",
         2,
         {{"COBID", "10"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::Temp_Folder dir;
        const auto file = dir / "frames.xml";
        test::Write_Text(file, c.xml);
        TCAN_Frames frames(Desc_Of(c.send));
        // The stale CobID must be gone after loading, so Load_File starts from a new table.
        Set_Row(frames, 1, {{"COBID", "left from an earlier showing"}});
        const auto result = frames.Load_File(file);
        EXPECT_EQ(result.status, TCAN_Load_Result::TStatus::Loaded);
        for (const auto& [attribute, text] : c.expected) EXPECT_EQ(Cell(frames, c.row, attribute), text) << attribute;
        // The row after the last loaded one must still be a new row, so no extra rows were made.
        EXPECT_EQ(Cell(frames, c.row + 1, "COBID"), "");
        EXPECT_FALSE(frames.Replaces_Unreadable_File());
    }
}

TEST(CAN_Frames_File, Round_Trip_Keeps_Every_Cell_Of_Both_Tables)
{
    for (const bool send : {false, true}) {
        SCOPED_TRACE(send ? "send" : "receive");
        test::Temp_Folder dir;
        TCAN_Frames frames(Desc_Of(send));
        const int cols = frames.Table().Col_Count();
        // Every data cell of all kCAN_Rows rows gets a distinct text, so a shifted or dropped cell
        // would show.
        for (int r = 1; r <= kCAN_Rows; ++r)
            for (int c = 1; c < cols; ++c)
                frames.Table().Set_Cell(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
        frames.Save_File(dir / "a.xml");

        TCAN_Frames again(Desc_Of(send));
        const auto result = again.Load_File(dir / "a.xml");
        EXPECT_EQ(result.status, TCAN_Load_Result::TStatus::Loaded);
        EXPECT_EQ(result.file_rows, kCAN_Rows);
        for (int r = 1; r <= kCAN_Rows; ++r)
            for (int c = 1; c < cols; ++c) ASSERT_EQ(again.Table().Cell(r, c), frames.Table().Cell(r, c));
        again.Save_File(dir / "b.xml");
        // A second save of the loaded table must be byte-identical to the first.
        EXPECT_EQ(test::Read_Text(dir / "a.xml"), test::Read_Text(dir / "b.xml"));
    }
}

TEST(CAN_Frames_File, Missing_File_Gives_The_Empty_Table)
{
    test::Temp_Folder dir;
    TCAN_Frames frames(Receive_CAN_Desc());
    Set_Row(frames, 1, {{"COBID", "1"}, {"Enable", "N"}});
    // With no file, the table falls back to new rows, and row 1 is enabled again.
    const auto result = frames.Load_File(dir / "none.xml");
    EXPECT_EQ(result.status, TCAN_Load_Result::TStatus::No_File);
    EXPECT_EQ(Cell(frames, 1, "COBID"), "");
    EXPECT_EQ(Cell(frames, 1, "Enable"), "Y");
}

TEST(CAN_Frames_File, More_Rows_Than_The_Table_Loads_The_First_512)
{
    test::Temp_Folder dir;
    const auto file = dir / "CAN_Send_Frames.xml";
    std::string xml = "<Transmit_Frames>";
    // 600 rows, 88 more than the table holds.
    for (int i = 1; i <= 600; ++i) xml += "<row COBID=\"" + std::to_string(i) + "\"/>";
    xml += "</Transmit_Frames>";
    test::Write_Text(file, xml);

    TCAN_Frames frames(Transmit_CAN_Desc());
    const auto result = frames.Load_File(file);
    EXPECT_EQ(result.status, TCAN_Load_Result::TStatus::Truncated);
    EXPECT_EQ(result.file_rows, 600);
    EXPECT_EQ(Cell(frames, 512, "COBID"), "512");
    EXPECT_EQ(frames.Rows_In_Use(), 512);

    TMessage_Catalog catalog;
    catalog.Set_Message(msg::kCAN_Too_Many_Rows, "dropped: ");
    // The text is the catalog text followed by the file's UTF-8 path.
    EXPECT_EQ(frames.Too_Many_Rows_Message(catalog, file), "dropped: " + Utf8_From_Path(file));

    // Confirming keeps the first 512 rows.
    frames.Save_File(file);
    // Only the 512 loaded rows are written, so the extra 88 rows leave the file.
    EXPECT_EQ(Parse(file).rows.size(), 512u);
}

TEST(CAN_Frames_File, Unreadable_File_Is_Kept_As_Bak_When_Replaced)
{
    test::Temp_Folder dir;
    const auto file = dir / "CAN_Rec_Frames.xml";
    // The row element is never closed, so the XML cannot be read.
    const std::string broken = "<Receive_Frames><row COBID=\"1\"></Receive_Frames>";
    test::Write_Text(file, broken);

    TCAN_Frames frames(Receive_CAN_Desc());
    const auto result = frames.Load_File(file);
    EXPECT_EQ(result.status, TCAN_Load_Result::TStatus::Unreadable);
    EXPECT_NE(result.error.find(Utf8_From_Path(file)), std::string::npos) << result.error;
    // Nothing from the broken file is loaded, and the flag marks the file to be backed up on the
    // next save.
    EXPECT_EQ(frames.Rows_In_Use(), 0);
    EXPECT_TRUE(frames.Replaces_Unreadable_File());

    Set_Row(frames, 1, {{"COBID", "5"}});
    frames.Save_File(file);
    // The backup holds the broken text exactly as it was, under the file name plus ".bak".
    EXPECT_EQ(test::Read_Text(CAN_Backup_Path(file)), broken);
    EXPECT_EQ(CAN_Backup_Path(file).filename(), "CAN_Rec_Frames.xml.bak");
    ASSERT_EQ(Parse(file).rows.size(), 1u);
    // After one save the flag is cleared, so later saves make no copy.
    EXPECT_FALSE(frames.Replaces_Unreadable_File());

    // A good file loaded afterwards is replaced without a copy.
    std::filesystem::remove(CAN_Backup_Path(file));
    frames.Load_File(file);
    frames.Save_File(file);
    EXPECT_FALSE(std::filesystem::exists(CAN_Backup_Path(file)));
}

TEST(CAN_Frames_File, Failed_Save_Names_The_File_And_Keeps_The_Old_One)
{
    test::Temp_Folder dir;
    TCAN_Frames frames(Transmit_CAN_Desc());
    Set_Row(frames, 1, {{"COBID", "5"}});
    const auto missing_folder = dir / "gone" / "CAN_Send_Frames.xml";
    try {
        // The folder does not exist, so the write fails and the error must name the full target
        // path.
        frames.Save_File(missing_folder);
        FAIL() << "saving into a missing folder succeeded";
    } catch (const File_Write_Error& e) {
        EXPECT_NE(std::string(e.what()).find(Utf8_From_Path(missing_folder)), std::string::npos) << e.what();
    }

    // An unreadable file whose copy cannot be written is not replaced.
    const auto file = dir / "CAN_Send_Frames.xml";
    test::Write_Text(file, "not xml");
    // "not xml" makes the load Unreadable, so the next save tries to make the backup first.
    frames.Load_File(file);
    std::filesystem::create_directory(CAN_Backup_Path(file));  // the copy's name is taken by a folder
    // The backup fails because its name is taken by a folder, so the save throws before replacing
    // the file, which keeps its old text.
    EXPECT_THROW(frames.Save_File(file), File_Write_Error);
    EXPECT_EQ(test::Read_Text(file), "not xml");
}

}  // namespace
}  // namespace cfq
