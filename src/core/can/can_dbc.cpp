/*
 * Reads and writes DBC text for the CAN frame tables. Parse_DBC drops a byte order mark, takes the
 * text as UTF-8 or converts it, and runs TDBC_Parser. The parser reads statement by statement,
 * keeps messages, signals, comments and a few message attributes, and throws DBC_Error with line
 * and column at the first syntax fault. Comments and attribute values are stored with the raw
 * message number and bound to messages only in Finish, once the whole file is read. Format_DBC
 * writes the header, messages and signals, comments, and attribute definitions, defaults and
 * values, and returns Windows-1252 text. Read_DBC_File adds the file name to a parse error.
 */
#include "core/can/can_dbc.h"

#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_encoding.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

namespace cfq {

namespace {

// Line and column go into the message as decimal text.
TMessage_Text Syntax_Text(int line, int column, const std::string& reason)
{
    return {msg::kDBC_Syntax, {std::to_string(line), std::to_string(column), reason}};
}

TMessage_Text File_Syntax_Text(const std::filesystem::path& file, int line, int column, const std::string& reason)
{
    return {msg::kDBC_File_Syntax, {Utf8_From_Path(file), std::to_string(line), std::to_string(column), reason}};
}

}  // namespace

// Keeps line, column and reason next to the composed texts, so the file constructor below can
// build the same message again with a file name.
DBC_Error::DBC_Error(int line_no, int column_no, std::string reason)
    : Message_Error(Syntax_Text(line_no, column_no, reason), English_Text(Syntax_Text(line_no, column_no, reason))),
      line(line_no),
      column(column_no),
      reason_(std::move(reason))
{
}

// Wraps a parser error with the file name and keeps its line, column and reason.
DBC_Error::DBC_Error(const std::filesystem::path& file, const DBC_Error& error)
    : Message_Error(File_Syntax_Text(file, error.line, error.column, error.reason_),
                    English_Text(File_Syntax_Text(file, error.line, error.column, error.reason_))),
      line(error.line),
      column(error.column),
      reason_(error.reason_),
      file_(file)
{
}

namespace {

// A message with this name is removed in Finish, and DBC_Identifier appends "_" to a name that
// equals it.
constexpr std::string_view kIndependent_Signals = "VECTOR__INDEPENDENT_SIG_MSG";

// The symbols an NS_ list names: the keywords of the statements after the
// nodes. The writer lists them all.
constexpr std::string_view kSymbols[] = {
    "NS_DESC_",     "CM_",
    "BA_DEF_",      "BA_",
    "VAL_",         "CAT_DEF_",
    "CAT_",         "FILTER",
    "BA_DEF_DEF_",  "EV_DATA_",
    "ENVVAR_DATA_", "SGTYPE_",
    "SGTYPE_VAL_",  "BA_DEF_SGTYPE_",
    "BA_SGTYPE_",   "SIG_TYPE_REF_",
    "VAL_TABLE_",   "SIG_GROUP_",
    "SIG_VALTYPE_", "SIGTYPE_VALTYPE_",
    "BO_TX_BU_",    "BA_DEF_REL_",
    "BA_REL_",      "BA_DEF_DEF_REL_",
    "BU_SG_REL_",   "BU_EV_REL_",
    "BU_BO_REL_",   "SG_MUL_VAL_",
};

// A keyword that begins a statement: a section the reader skips ends at the
// latest where a line begins with one.
bool Is_Statement_Keyword(std::string_view word)
{
    // The statement heads together with every NS_ symbol. Skip_Statement stops at them, and
    // DBC_Identifier keeps names from equalling them.
    constexpr std::string_view kHead[] = {"VERSION", "NS_", "BS_", "BU_", "BO_", "SG_", "EV_"};
    return std::ranges::find(kHead, word) != std::end(kHead) || std::ranges::find(kSymbols, word) != std::end(kSymbols);
}

// ASCII only: each byte of a multi-byte UTF-8 character fails this test.
bool Is_Identifier_Char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// Line ends are not blanks, so one-line statements can find their end.
bool Is_Blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string Number_Text(double value)
{
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// A comment or attribute value that names its object by the file's message
// number; applied once every message is read, wherever the statement stood.
struct TPending_Text {
    // The number as the file writes it, extended flag included, which is also how message_at_ is
    // keyed.
    std::uint32_t raw_id = 0;
    std::string signal;  // empty: the message itself
    std::string text;
};

struct TPending_Cycle {
    std::uint32_t raw_id = 0;
    std::uint32_t value = 0;
};

// The value of a message attribute the frame tables take: a text in quotes
// or a number (an enumeration gives the index of its value).
struct TAttribute_Value {
    // Attribute_Text sets exactly one of these: text for a quoted value, number otherwise.
    std::string text;
    std::optional<double> number;
};

// The send types the writer declares, in this order (other values a message
// holds follow them).
constexpr const char* kSend_Type_Values[] = {kDBC_Send_Type_Cyclic, kDBC_Send_Type_On_Change,
                                             kDBC_Send_Type_Cyclic_And_On_Change, kDBC_No_Send_Type};

// The message attributes read besides the cycle time.
constexpr std::string_view kKept_Attributes[] = {kDBC_Frame_Format_Attribute, kDBC_Long_Name_Attribute,
                                                 kDBC_Send_Type_Attribute};

// Every attribute with the tool prefix is kept, whatever its name.
bool Is_Tool_Attribute(std::string_view name) { return name.starts_with(kDBC_Tool_Prefix); }

bool Is_Kept_Attribute(std::string_view name)
{
    return std::ranges::find(kKept_Attributes, name) != std::end(kKept_Attributes) || Is_Tool_Attribute(name);
}

// The values of this tool's attributes are written in printable ASCII
// without quotes or backslashes, so that every reader takes the string as it
// stands: '"', '\\', '%' and every byte outside ' ' to '~' become "%" and
// two hexadecimal digits.
std::string Tool_Value_Text(std::string_view value)
{
    // Example: "50%" becomes "50%25" and a quote becomes "%22". Tool_Value_Of turns these back.
    constexpr const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        // b is unsigned, so each byte of a multi-byte UTF-8 character is escaped on its own, three
        // output characters per byte.
        if (b < 0x20 || b > 0x7E || c == '"' || c == '\\' || c == '%') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// -1 marks a character that is not a hexadecimal digit.
int Hex_Digit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Tool_Value_Of(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' without two hexadecimal digits after it is kept as it stands, so text not written
        // by Tool_Value_Text still reads.
        if (text[i] == '%' && i + 2 < text.size() && Hex_Digit(text[i + 1]) >= 0 && Hex_Digit(text[i + 2]) >= 0) {
            out += static_cast<char>(Hex_Digit(text[i + 1]) * 16 + Hex_Digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A single pass over a view of the text: s_ must outlive the parser. m_ is the current place.
// multi_line_ decides whether token reads cross line ends, and the containers collect what Finish
// binds to messages. Parse throws DBC_Error at the first fault, with no recovery.
class TDBC_Parser {
public:
    explicit TDBC_Parser(std::string_view text) : s_(text) {}

    TDBC_File Parse()
    {
        // Each pass reads one statement, from its keyword to wherever its handler stops.
        for (;;) {
            Skip_Space();
            if (At_End()) break;
            const TMark at = Here();
            const std::string keyword = Word();
            // The line starts with a character that cannot begin a keyword.
            if (keyword.empty()) Fail(at, "a keyword expected");
            Statement(keyword, at);
        }
        return Finish();
    }

private:
    // A byte offset with the 1-based line and column used in error messages.
    struct TMark {
        std::size_t pos = 0;
        int line = 1;
        int column = 1;
    };

    // ---- characters and places ------------------------------------------

    bool At_End() const { return m_.pos >= s_.size(); }
    // Past the end this gives '\0'. Tests that '\0' could also match check At_End as well.
    char Peek(std::size_t ahead = 0) const { return m_.pos + ahead < s_.size() ? s_[m_.pos + ahead] : '\0'; }
    TMark Here() const { return m_; }
    bool At_Newline() const { return Peek() == '\n' || Peek() == '\r'; }

    // CR LF counts as one line end, and a lone CR or LF as one too. The column advances only on
    // bytes that are not UTF-8 continuation bytes, so a two-byte character counts once. s_ is
    // indexed without a bound check, so callers test At_End first.
    void Next()
    {
        const char c = s_[m_.pos++];
        if (c == '\r' && Peek() == '\n') ++m_.pos;
        if (c == '\n' || c == '\r') {
            ++m_.line;
            m_.column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++m_.column;  // a column per character, not per byte
        } else {
            // continuation byte of the character counted before
        }
    }

    // Stops the whole parse: Parse_DBC does not catch this error.
    [[noreturn]] void Fail(const TMark& at, std::string reason) const
    {
        throw DBC_Error(at.line, at.column, std::move(reason));
    }
    [[noreturn]] void Fail_Here(std::string reason) const { Fail(m_, std::move(reason)); }

    void Skip_Blanks()
    {
        while (!At_End() && Is_Blank(Peek())) Next();
    }

    // Blanks, line ends and "//" comments.
    void Skip_Space()
    {
        // A "//" comment is read up to its line end, and the next round takes that line end as
        // space.
        for (;;) {
            if (At_End()) return;
            if (Is_Blank(Peek()) || At_Newline()) {
                Next();
            } else if (Peek() == '/' && Peek(1) == '/') {
                while (!At_End() && !At_Newline()) Next();
            } else {
                return;
            }
        }
    }

    // Statements of one line (BO_, SG_, BU_, VERSION) read up to the line's
    // end; the others may run over several lines up to their ";".
    void Skip() { multi_line_ ? Skip_Space() : Skip_Blanks(); }

    // This skips blanks as a side effect. A "//" comment also counts as the end of the line.
    bool At_Line_End()
    {
        Skip_Blanks();
        return At_End() || At_Newline() || (Peek() == '/' && Peek(1) == '/');
    }

    // The line end itself is left unread.
    void Skip_Line()
    {
        while (!At_End() && !At_Newline()) Next();
    }

    // ---- tokens -----------------------------------------------------------

    // An identifier at the current place (no blanks skipped), or empty.
    std::string Word()
    {
        // Digits may come first, so Unsigned and the keyword tests decide what a word may be.
        const std::size_t start = m_.pos;
        while (!At_End() && Is_Identifier_Char(Peek())) Next();
        return std::string(s_.substr(start, m_.pos - start));
    }

    std::string Identifier(const char* what)
    {
        Skip();
        const TMark at = Here();
        std::string word = Word();
        if (word.empty()) Fail(at, std::string(what) + " expected");
        return word;
    }

    // The At_End test keeps Accept('\0') from matching the end of the text.
    bool Accept(char c)
    {
        Skip();
        if (Peek() != c || At_End()) return false;
        Next();
        return true;
    }

    void Expect(char c, const char* where)
    {
        if (!Accept(c)) Fail_Here(std::string("'") + c + "' expected " + where);
    }

    // A 64-bit accumulator that fails as soon as the value passes the 32-bit maximum, so
    // "4294967296" fails before any overflow. A trailing letter, '_' or '.' rejects forms like
    // "12a" and "1.5". Each error points to the number's first digit.
    std::uint32_t Unsigned(const char* what)
    {
        Skip();
        const TMark at = Here();
        std::uint64_t value = 0;
        if (!Is_Digit(Peek())) Fail(at, std::string(what) + " expected (a number)");
        while (Is_Digit(Peek())) {
            value = value * 10 + static_cast<std::uint64_t>(Peek() - '0');
            if (value > std::numeric_limits<std::uint32_t>::max()) Fail(at, std::string(what) + " too large");
            Next();
        }
        if (Is_Identifier_Char(Peek()) || Peek() == '.') Fail(at, std::string(what) + " must be a whole number");
        return static_cast<std::uint32_t>(value);
    }

    // A decimal number with optional sign, fraction and exponent.
    double Number(const char* what)
    {
        // Accepts "5", "-5.", ".5", "1e3" and "+2.5E-1", and rejects "." and "1e" alone. A value
        // too large for a double (such as 1e999) fails as out of range.
        Skip();
        const TMark at = Here();
        const std::size_t start = m_.pos;
        const auto digits = [&] {
            bool any = false;
            while (Is_Digit(Peek())) {
                Next();
                any = true;
            }
            return any;
        };
        if (Peek() == '+' || Peek() == '-') Next();
        bool any = digits();
        if (Peek() == '.') {
            Next();
            any = digits() || any;
        }
        if (!any) Fail(at, std::string(what) + " expected (a number)");
        if (Peek() == 'e' || Peek() == 'E') {
            Next();
            if (Peek() == '+' || Peek() == '-') Next();
            if (!digits()) Fail(at, std::string(what) + " is not a number");
        }
        if (Is_Identifier_Char(Peek())) Fail(at, std::string(what) + " is not a number");
        std::string_view text = s_.substr(start, m_.pos - start);
        // from_chars takes no leading '+', so it is removed before parsing.
        if (text.front() == '+') text.remove_prefix(1);
        double value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
            Fail(at, std::string(what) + " is out of range");
        return value;
    }

    // A quoted text; "\"" stands for a quote and "\\" for a backslash, any
    // other backslash for itself. It may run over several lines.
    std::string Quoted(const char* what)
    {
        Skip();
        const TMark at = Here();
        if (Peek() != '"' || At_End()) Fail(at, std::string(what) + " expected (a text in quotes)");
        Next();
        std::string text;
        for (;;) {
            // The error points to the opening quote, not to the end of the file.
            if (At_End()) Fail(at, "text not closed: no '\"' before the end of the file");
            const char c = Peek();
            if (c == '"') {
                Next();
                return text;
            }
            if (c == '\\' && (Peek(1) == '"' || Peek(1) == '\\')) {
                Next();
                text += Peek();
                Next();
            } else if (c == '\r') {
                // A line end inside the text is kept as "\n", whatever the file used.
                Next();
                text += '\n';
            } else {
                text += c;
                Next();
            }
        }
    }

    // Skips the rest of a statement: up to and with its ";", or up to a line
    // that begins with a keyword when the ";" is missing.
    void Skip_Statement()
    {
        // line_start is false at first, so the keyword test applies only to words that start a
        // later line, after optional blanks. A quoted text is read whole, so a ';' or a line end
        // inside it ends nothing.
        bool line_start = false;
        for (;;) {
            if (At_End()) return;
            const char c = Peek();
            if (c == ';') {
                Next();
                return;
            }
            if (c == '"') {
                const bool saved = multi_line_;
                multi_line_ = true;
                Quoted("text");
                multi_line_ = saved;
                line_start = false;
            } else if (At_Newline()) {
                Next();
                line_start = true;
            } else if (line_start && Is_Blank(c)) {
                Next();
            } else if (line_start && Is_Identifier_Char(c)) {
                const TMark mark = Here();
                const std::string word = Word();
                // The place goes back to the keyword, so the main loop reads it as the next
                // statement.
                if (Is_Statement_Keyword(word)) {
                    m_ = mark;
                    return;
                }
                line_start = false;
            } else {
                Next();
                line_start = false;
            }
        }
    }

    // ---- statements ---------------------------------------------------------

    void Statement(const std::string& keyword, const TMark& at)
    {
        // Statements are one-line unless their branch below says otherwise.
        multi_line_ = false;
        if (keyword == "VERSION") {
            file_.version = Quoted("version");
            Line_End();
        } else if (keyword == "NS_") {
            Symbols();
        } else if (keyword == "BS_") {
            Skip_Line();  // the bit timing no tool uses any more
        } else if (keyword == "BU_") {
            // The ':' is optional. Names are read up to the end of the line.
            Accept(':');
            while (!At_Line_End()) file_.nodes.push_back(Identifier("node name"));
        } else if (keyword == "BO_") {
            Message();
        } else if (keyword == "SG_") {
            Signal(at);
        } else {
            // The statements from here on may run over several lines up to their ';'.
            multi_line_ = true;
            if (keyword == "CM_") {
                Comment();
            } else if (keyword == "BA_DEF_") {
                Attribute_Definition();
            } else if (keyword == "BA_DEF_DEF_") {
                Attribute_Default();
            } else if (keyword == "BA_") {
                Attribute_Value();
            } else {
                // Value tables and descriptions, other attribute definitions,
                // extra transmitters, value types, signal groups, environment
                // variables and any section this reader does not know: their
                // content has no place in the frame tables.
                Skip_Statement();
            }
        }
    }

    void Line_End()
    {
        if (!At_Line_End()) Fail_Here("end of line expected");
    }

    // NS_ : followed by the indented list of symbols the file may use.
    void Symbols()
    {
        // The symbols are checked to be identifiers but not stored. The list goes on over indented
        // or empty lines. An unindented line, or an indented BS_, BU_, BO_ or VERSION, ends it.
        Expect(':', "after NS_");
        for (;;) {
            while (!At_Line_End()) Identifier("symbol");
            Skip_Line();
            if (At_End()) return;
            Next();  // the line end
            // The list goes on while lines are indented (or empty).
            const TMark line_start = Here();
            Skip_Blanks();
            // A line of blanks only: the loop reads it as an empty symbol line and goes on.
            if (At_Newline()) {
                m_ = line_start;
                continue;
            }
            const bool indented = Here().pos != line_start.pos;
            const TMark word_at = Here();
            const std::string word = Word();
            // The word is only looked at; the place goes back to it.
            m_ = word_at;
            if (!indented || word == "BS_" || word == "BU_" || word == "BO_" || word == "VERSION") {
                // The place goes back to the line's start, so the main loop reads the ending
                // statement from there.
                m_ = line_start;
                return;
            }
        }
    }

    // The raw number splits into the extended flag and the identifier. The raw number, flag
    // included, keys the message for everything that names it later. The transmitter may be
    // missing, and nothing may follow on the line.
    void Message()
    {
        // The comma expression records the place after the blanks, so a duplicate warning gives
        // the line of the number.
        const TMark id_at = (Skip_Blanks(), Here());
        const std::uint32_t raw = Unsigned("message identifier");
        TDBC_Message message;
        message.extended = (raw & kDBC_Extended_Flag) != 0;
        message.id = raw & ~kDBC_Extended_Flag;
        message.name = Identifier("message name");
        Expect(':', "after the message name");
        message.dlc = static_cast<int>(Unsigned("data length"));
        message.transmitter = At_Line_End() ? kDBC_No_Node : Identifier("transmitter");
        Line_End();
        // emplace never replaces, so the first message with a raw number keeps its place.
        const auto [it, added] = message_at_.emplace(raw, Message_Place{file_.messages.size(), id_at.line});
        // A second message with an identifier is left out with its signals;
        // what names the identifier later belongs to the first.
        dropping_ = !added;
        if (!added) {
            const TDBC_Message& first = file_.messages[it->second.index];
            file_.warnings.push_back({{msg::kDBC_Same_Id_Dropped,
                                       {std::to_string(id_at.line), message.name, DBC_Hex_Id(message.id), first.name,
                                        std::to_string(it->second.line)}}});
            return;
        }
        file_.messages.push_back(std::move(message));
    }

    void Signal(const TMark& at)
    {
        // Needs a BO_ before it. A signal after a dropped message passes this test and is then
        // left out through dropping_.
        if (file_.messages.empty()) Fail(at, "SG_ outside a message (no BO_ before it)");
        TDBC_Signal signal;
        signal.name = Identifier("signal name");
        Skip_Blanks();
        // The indicator between name and ':' may be "M", "m<digits>" or "m<digits>M". "m3" sets
        // multiplex_value 3, and "m3M" also marks the multiplexer. "m" alone, "mM" and more than
        // nine digits fail; the digit limit keeps stoi within int.
        if (Peek() != ':') {
            const TMark mux_at = Here();
            const std::string mux = Word();
            std::size_t i = 0;
            if (!mux.empty() && mux[0] == 'm') {
                std::size_t j = 1;
                while (j < mux.size() && Is_Digit(mux[j])) ++j;
                if (j == 1 || j - 1 > 9) Fail(mux_at, "multiplexer indicator M or m<number> expected");
                signal.multiplex_value = std::stoi(mux.substr(1, j - 1));
                i = j;
            }
            if (i < mux.size() && mux.substr(i) == "M") {
                signal.multiplexer = true;
                i = mux.size();
            }
            if (mux.empty() || i != mux.size()) Fail(mux_at, "multiplexer indicator M or m<number> expected");
        }
        Expect(':', "after the signal name");
        signal.start_bit = static_cast<int>(Unsigned("start bit"));
        Expect('|', "between start bit and size");
        const TMark size_at = (Skip_Blanks(), Here());
        signal.size = static_cast<int>(Unsigned("signal size"));
        // Sizes run from 1 to 64 bits. The start bit is not checked against the size here.
        if (signal.size < 1 || signal.size > 64) Fail(size_at, "signal size must be from 1 to 64 bits");
        Expect('@', "before the byte order");
        Skip_Blanks();
        // 1 marks little endian (Intel) and 0 Motorola, as the message says.
        if (Peek() != '0' && Peek() != '1') Fail_Here("byte order 1 (Intel) or 0 (Motorola) expected");
        signal.little_endian = Peek() == '1';
        Next();
        Skip_Blanks();
        if (Peek() != '+' && Peek() != '-') Fail_Here("'+' (unsigned) or '-' (signed) expected");
        signal.is_signed = Peek() == '-';
        Next();
        Expect('(', "before factor and offset");
        signal.factor = Number("factor");
        Expect(',', "between factor and offset");
        signal.offset = Number("offset");
        Expect(')', "after the offset");
        Expect('[', "before minimum and maximum");
        signal.minimum = Number("minimum");
        Expect('|', "between minimum and maximum");
        signal.maximum = Number("maximum");
        Expect(']', "after the maximum");
        signal.unit = Quoted("unit");
        // Commas between receivers are optional. The no-node name is not stored, so a signal
        // written with it reads back with no receivers.
        while (!At_Line_End()) {
            std::string receiver = Identifier("receiver");
            if (receiver != kDBC_No_Node) signal.receivers.push_back(std::move(receiver));
            Accept(',');
        }
        if (!dropping_) file_.messages.back().signal_list.push_back(std::move(signal));
    }

    // Only BO_ and SG_ comments are kept. The network, node and variable comments are read so that
    // their syntax is checked, and then dropped.
    void Comment()
    {
        Skip_Space();
        if (Peek() == '"') {
            Quoted("comment");  // the network's comment: no place for it in the tables
        } else {
            const TMark kind_at = Here();
            const std::string kind = Word();
            if (kind == "BO_" || kind == "SG_") {
                TPending_Text pending;
                // The raw number with its flag, matched in Finish against message_at_.
                pending.raw_id = Unsigned("message identifier");
                if (kind == "SG_") pending.signal = Identifier("signal name");
                pending.text = Quoted("comment");
                comments_.push_back(std::move(pending));
            } else if (kind == "BU_" || kind == "EV_") {
                Identifier(kind == "BU_" ? "node name" : "variable name");
                Quoted("comment");
            } else {
                Fail(kind_at, "BU_, BO_, SG_, EV_ or a text in quotes expected after CM_");
            }
        }
        Expect(';', "at the end of the comment");
    }

    // Read as a decimal number, so "100.0" gives 100, while "100.5", negatives and values past 32
    // bits fail.
    std::uint32_t Cycle_Time()
    {
        Skip();
        const TMark at = Here();
        const double value = Number("cycle time");
        if (value < 0 || value > std::numeric_limits<std::uint32_t>::max() || value != std::floor(value))
            Fail(at, std::string(kDBC_Cycle_Time_Attribute) + " must be a whole number of milliseconds");
        return static_cast<std::uint32_t>(value);
    }

    TAttribute_Value Attribute_Text()
    {
        Skip();
        TAttribute_Value value;
        if (Peek() == '"')
            value.text = Quoted("attribute value");
        else
            value.number = Number("attribute value");
        return value;
    }

    // BA_DEF_ BO_ "name" ENUM "value","value"...; only the values of the
    // enumerations the tables take are kept.
    void Attribute_Definition()
    {
        // Values are kept only for BO_ attributes that are kept and of type ENUM. Any other
        // definition is skipped whole, with the place put back where the skipping starts.
        Skip();
        const TMark kind_at = Here();
        if (Word() != "BO_") {
            m_ = kind_at;
            Skip_Statement();
            return;
        }
        const std::string name = Quoted("attribute name");
        Skip();
        const TMark type_at = Here();
        if (!Is_Kept_Attribute(name) || Word() != "ENUM") {
            m_ = type_at;
            Skip_Statement();
            return;
        }
        // Cleared, so a second definition of the same attribute replaces the values of the first.
        auto& values = enum_values_[name];
        values.clear();
        // There is at least one value; commas join the rest.
        do values.push_back(Quoted("enumeration value"));
        while (Accept(','));
        Expect(';', "at the end of the attribute definition");
    }

    void Attribute_Default()
    {
        const std::string name = Quoted("attribute name");
        // A later default replaces an earlier one.
        if (name == kDBC_Cycle_Time_Attribute) {
            cycle_default_ = Cycle_Time();
        } else if (Is_Kept_Attribute(name)) {
            defaults_[name] = Attribute_Text();
        } else {
            Skip_Statement();
            return;
        }
        Expect(';', "at the end of the attribute default");
    }

    // Only values on messages are read. They are stored in file order, so when a message is named
    // twice, Attribute_Of_Messages keeps the later value.
    void Attribute_Value()
    {
        const std::string name = Quoted("attribute name");
        const bool cycle = name == kDBC_Cycle_Time_Attribute;
        if (!cycle && !Is_Kept_Attribute(name)) {
            Skip_Statement();
            return;
        }
        Skip();
        const TMark kind_at = Here();
        if (Word() != "BO_") {
            m_ = kind_at;
            Skip_Statement();  // the attribute of another object: nothing a frame takes
            return;
        }
        const std::uint32_t raw_id = Unsigned("message identifier");
        if (cycle)
            cycles_.push_back({raw_id, Cycle_Time()});
        else
            values_[name].emplace_back(raw_id, Attribute_Text());
        Expect(';', "at the end of the attribute value");
    }

    // The text of a kept attribute: an enumeration's index becomes its value.
    std::string Attribute_Value_Text(const std::string& name, const TAttribute_Value& value) const
    {
        // Example: with the values "A","B", the number 1 gives "B", while 2 or 1.5 give "2" or
        // "1.5". A quoted value is always taken as text.
        if (!value.number) return value.text;
        const auto it = enum_values_.find(name);
        const double index = *value.number;
        if (it == enum_values_.end() || index < 0 || index != std::floor(index) ||
            index >= static_cast<double>(it->second.size()))
            return Number_Text(index);
        return it->second[static_cast<std::size_t>(index)];
    }

    // Each message's value of a kept attribute, or the default.
    std::unordered_map<std::uint32_t, std::string> Attribute_Of_Messages(const std::string& name) const
    {
        // The default fills every message in message_at_ first, and set values then overwrite it.
        // A value for an undefined number stays in the map, and Finish's Find skips it.
        std::unordered_map<std::uint32_t, std::string> texts;
        if (const auto def = defaults_.find(name); def != defaults_.end())
            for (const auto& [raw, place] : message_at_) texts[raw] = Attribute_Value_Text(name, def->second);
        if (const auto set = values_.find(name); set != values_.end())
            for (const auto& [raw, value] : set->second) texts[raw] = Attribute_Value_Text(name, value);
        return texts;
    }

    // ---- the end: what names messages by number -------------------------

    TDBC_Message* Find(std::uint32_t raw)
    {
        // Only the first message of a raw number is found, as the dropped duplicates have no
        // place.
        const auto it = message_at_.find(raw);
        return it == message_at_.end() ? nullptr : &file_.messages[it->second.index];
    }

    // Runs once, after the last statement. Each step finds its message through the raw number, so
    // the order of the statements in the file does not matter.
    TDBC_File Finish()
    {
        // A comment or attribute on an object the file does not define is
        // left aside, as other tools do.
        for (const auto& cycle : cycles_)
            if (TDBC_Message* m = Find(cycle.raw_id)) m->cycle_time = cycle.value;
        // Only a message without its own cycle takes the default, and it stays empty when the file
        // gives no default.
        for (auto& m : file_.messages)
            if (!m.cycle_time) m.cycle_time = cycle_default_;
        // Any frame-format text that ends with "CAN_FD" marks the message as FD.
        for (const auto& [raw, format] : Attribute_Of_Messages(kDBC_Frame_Format_Attribute))
            if (TDBC_Message* m = Find(raw)) m->fd = format.ends_with("CAN_FD");
        for (const auto& [raw, name] : Attribute_Of_Messages(kDBC_Long_Name_Attribute))
            if (TDBC_Message* m = Find(raw)) m->long_name = name;
        for (const auto& [raw, type] : Attribute_Of_Messages(kDBC_Send_Type_Attribute))
            if (TDBC_Message* m = Find(raw)) m->send_type = type;
        // Tool attributes take set values only, never defaults, and the escapes of Tool_Value_Text
        // are undone.
        for (const auto& [name, set] : values_) {
            if (!Is_Tool_Attribute(name)) continue;
            for (const auto& [raw, value] : set)
                if (TDBC_Message* m = Find(raw))
                    m->tool_attributes[name] = Tool_Value_Of(Attribute_Value_Text(name, value));
        }
        // A signal comment goes to the first signal with that name. A name the message lacks is
        // dropped.
        for (auto& comment : comments_) {
            TDBC_Message* m = Find(comment.raw_id);
            if (!m) continue;
            if (comment.signal.empty()) {
                m->comment = std::move(comment.text);
                continue;
            }
            for (auto& signal : m->signal_list)
                if (signal.name == comment.signal) {
                    signal.comment = std::move(comment.text);
                    break;
                }
        }
        // Removed last, so its comments and attributes were bound first and go with it. The
        // indexes in message_at_ are not used after this.
        std::erase_if(file_.messages, [](const TDBC_Message& m) { return m.name == kIndependent_Signals; });
        return std::move(file_);
    }

    // The index into file_.messages and the BO_ line, used in the duplicate warning.
    struct Message_Place {
        std::size_t index = 0;
        int line = 0;
    };

    // A view only: the caller's text must live as long as the parser.
    std::string_view s_;
    TMark m_;
    bool multi_line_ = false;
    bool dropping_ = false;  // the signals read belong to a message left out
    TDBC_File file_;
    std::unordered_map<std::uint32_t, Message_Place> message_at_;
    std::vector<TPending_Text> comments_;
    std::vector<TPending_Cycle> cycles_;
    std::optional<std::uint32_t> cycle_default_;
    // std::less<> lets these maps be searched with a string_view without building a string.
    std::map<std::string, std::vector<std::string>, std::less<>> enum_values_;
    std::map<std::string, TAttribute_Value, std::less<>> defaults_;
    std::map<std::string, std::vector<std::pair<std::uint32_t, TAttribute_Value>>, std::less<>> values_;
};

// ---- writing ----------------------------------------------------------------

// Readers that take no escapes end a string at any quote: a quote in the
// text is written as an apostrophe. A backslash is doubled only where a
// reader that takes escapes would read it together with the next character
// (at the end, before another backslash).
std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            out += '\'';
        } else if (c == '\\' && (i + 1 == text.size() || text[i + 1] == '\\')) {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// An empty node name is written as the no-node name, which the parser drops again for receivers.
std::string Node(std::string_view name) { return name.empty() ? std::string(kDBC_No_Node) : DBC_Identifier(name); }

}  // namespace

TDBC_File Parse_DBC(std::string_view text)
{
    // The UTF-8 byte order mark is not part of the statements.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (text.starts_with(bom)) text.remove_prefix(bom.size());
    if (Is_Valid_Utf8(text)) return TDBC_Parser(text).Parse();
    // The converted text is kept in a local because the parser holds only a view of it.
    const std::string utf8 = Utf8_Or_Windows1252(text);
    return TDBC_Parser(utf8).Parse();
}

// to_chars writes lowercase digits without leading zeros, so 0x1ab becomes "0x1AB".
std::string DBC_Hex_Id(std::uint32_t id)
{
    std::array<char, 16> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), id, 16);
    (void)ec;  // eight digits always fit
    return "0x" + Upper_Ascii(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
}

// Each UTF-8 character that is not a single ASCII identifier character becomes one '_'. An invalid
// sequence (length 0) also becomes '_' and is stepped over one byte at a time. Examples: "Motor
// speed" gives "Motor_speed", "1st" gives "_1st", "" gives "_", and "BO_" gives "BO__".
std::string DBC_Identifier(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = Utf8_Sequence(text, i, cp);
        out += n == 1 && Is_Identifier_Char(text[i]) ? text[i] : '_';
        i += n == 0 ? 1 : n;
    }
    if (out.empty() || Is_Digit(out[0])) out.insert(out.begin(), '_');
    // A keyword would end the statement for a reader, and readers drop the
    // independent-signals message: such a name gets a "_" more.
    if (Is_Statement_Keyword(out) || out == kIndependent_Signals) out += '_';
    return out;
}

// Writes every line end as CR LF: the header with every NS_ symbol, an empty BS_, the nodes, each
// message with its signals after an empty line, then comments only if any exist, and last the
// attribute block. When unfit is given, it receives the indexes of messages whose texts lose
// characters in Windows-1252.
std::string Format_DBC(const TDBC_File& file, std::vector<std::size_t>* unfit)
{
    constexpr const char* nl = "\r\n";
    std::string out;
    out += "VERSION " + Quote(file.version) + nl + nl + nl;
    out += "NS_ : ";
    out += nl;
    for (const auto symbol : kSymbols) out += "\t" + std::string(symbol) + nl;
    out += nl;
    out += "BS_:";
    out += nl;
    out += nl;
    out += "BU_:";
    for (const auto& node : file.nodes) out += " " + DBC_Identifier(node);
    out += nl;
    out += nl;

    // The declared range never goes below 65535. Example: cycles of 100 and 70000 declare INT 0
    // 70000, and cycles that all stay under 65535 declare 65535.
    std::uint32_t cycle_max = 65535;
    bool any_comment = false;
    for (const auto& m : file.messages) {
        out += nl;
        out += "BO_ " + std::to_string(DBC_Message_Number(m)) + " " + DBC_Identifier(m.name) + ": " +
               std::to_string(m.dlc) + " " + Node(m.transmitter) + nl;
        for (const auto& s : m.signal_list) {
            out += " SG_ " + DBC_Identifier(s.name) + " ";
            // Written in the forms Signal accepts: m<n>, M or m<n>M, each followed by a space.
            if (s.multiplex_value) out += "m" + std::to_string(*s.multiplex_value);
            if (s.multiplexer) out += "M";
            if (s.multiplex_value || s.multiplexer) out += " ";
            out += ": " + std::to_string(s.start_bit) + "|" + std::to_string(s.size) + "@" +
                   (s.little_endian ? "1" : "0") + (s.is_signed ? "-" : "+") + " (" + Number_Text(s.factor) + "," +
                   Number_Text(s.offset) + ") [" + Number_Text(s.minimum) + "|" + Number_Text(s.maximum) + "] " +
                   Quote(s.unit) + " ";
            if (s.receivers.empty()) out += kDBC_No_Node;
            for (std::size_t i = 0; i < s.receivers.size(); ++i) out += (i ? "," : "") + Node(s.receivers[i]);
            out += nl;
            any_comment = any_comment || !s.comment.empty();
        }
        if (m.cycle_time) cycle_max = std::max(cycle_max, *m.cycle_time);
        any_comment = any_comment || !m.comment.empty();
    }
    out += nl;
    out += nl;

    if (any_comment) {
        for (const auto& m : file.messages) {
            const std::string id = std::to_string(DBC_Message_Number(m));
            if (!m.comment.empty()) out += "CM_ BO_ " + id + " " + Quote(m.comment) + ";" + nl;
            for (const auto& s : m.signal_list)
                if (!s.comment.empty())
                    out += "CM_ SG_ " + id + " " + DBC_Identifier(s.name) + " " + Quote(s.comment) + ";" + nl;
        }
    }
    // Every attribute is declared first, then the defaults, then the values,
    // as other tools expect. The cycle time is declared wide enough for the
    // longest cycle a table may hold.
    std::string defs, defaults, values;
    const auto message_value = [&](const char* name, const TDBC_Message& m, const std::string& value) {
        values +=
            std::string("BA_ \"") + name + "\" BO_ " + std::to_string(DBC_Message_Number(m)) + " " + value + ";" + nl;
    };
    // The cycle attribute is always declared with default 0, and only positive cycles are written,
    // so a cycle of 0 reads back through the default.
    defs +=
        std::string("BA_DEF_ BO_  \"") + kDBC_Cycle_Time_Attribute + "\" INT 0 " + std::to_string(cycle_max) + ";" + nl;
    defaults += std::string("BA_DEF_DEF_  \"") + kDBC_Cycle_Time_Attribute + "\" 0;" + nl;
    for (const auto& m : file.messages)
        if (m.cycle_time && *m.cycle_time > 0)
            message_value(kDBC_Cycle_Time_Attribute, m, std::to_string(*m.cycle_time));

    // The four declared values first, then each other value in the order of the messages. Example:
    // the first unknown send type gets index 4, the next new one 5.
    std::vector<std::string> send_types(std::begin(kSend_Type_Values), std::end(kSend_Type_Values));
    bool any_long = false, any_send_type = false;
    // The set puts tool attributes in name order, once each.
    std::set<std::string> tool_names;
    for (const auto& m : file.messages) {
        any_long = any_long || !m.long_name.empty();
        if (!m.send_type.empty()) {
            any_send_type = true;
            if (std::ranges::find(send_types, m.send_type) == send_types.end()) send_types.push_back(m.send_type);
        }
        for (const auto& [name, value] : m.tool_attributes) tool_names.insert(name);
    }
    if (any_long) {
        defs += std::string("BA_DEF_ BO_  \"") + kDBC_Long_Name_Attribute + "\" STRING ;" + nl;
        defaults += std::string("BA_DEF_DEF_  \"") + kDBC_Long_Name_Attribute + "\" \"\";" + nl;
        for (const auto& m : file.messages)
            if (!m.long_name.empty()) message_value(kDBC_Long_Name_Attribute, m, Quote(DBC_Identifier(m.long_name)));
    }
    if (any_send_type) {
        defs += std::string("BA_DEF_ BO_  \"") + kDBC_Send_Type_Attribute + "\" ENUM ";
        for (std::size_t i = 0; i < send_types.size(); ++i) defs += (i ? "," : "") + Quote(send_types[i]);
        defs += std::string(";") + nl;
        defaults +=
            std::string("BA_DEF_DEF_  \"") + kDBC_Send_Type_Attribute + "\" " + Quote(kDBC_No_Send_Type) + ";" + nl;
        for (const auto& m : file.messages)
            if (!m.send_type.empty()) {
                const auto index = std::ranges::find(send_types, m.send_type) - send_types.begin();
                // The value is its index in send_types, which the reader maps back to the text
                // through the ENUM definition.
                message_value(kDBC_Send_Type_Attribute, m, std::to_string(index));
            }
    }
    for (const auto& name : tool_names) {
        // The declared name is the identifier form, while the lookup in tool_attributes uses the
        // stored name.
        const std::string attribute = DBC_Identifier(name);
        defs += "BA_DEF_ BO_  \"" + attribute + "\" STRING ;" + nl;
        defaults += "BA_DEF_DEF_  \"" + attribute + "\" \"\";" + nl;
        for (const auto& m : file.messages)
            if (const auto it = m.tool_attributes.find(name); it != m.tool_attributes.end())
                message_value(attribute.c_str(), m, "\"" + Tool_Value_Text(it->second) + "\"");
    }
    out += defs + defaults + values;
    out += nl;
    // Only the free texts are checked (comments, send type, units, signal comments), as every
    // identifier is written in ASCII by DBC_Identifier.
    if (unfit) {
        for (std::size_t i = 0; i < file.messages.size(); ++i) {
            const auto& m = file.messages[i];
            bool lost = false;
            std::string texts = m.comment + m.send_type;
            for (const auto& sg : m.signal_list) texts += sg.unit + sg.comment;
            Utf8_To_Single_Byte(texts, TCode_Page::Windows_1252, '?', &lost);
            if (lost) unfit->push_back(i);
        }
    }
    // The whole text is converted in one step at the end.
    return Utf8_To_Single_Byte(out, TCode_Page::Windows_1252);
}

TDBC_File Read_DBC_File(const std::filesystem::path& file)
{
    // Any exception other than DBC_Error passes through unchanged.
    const std::string bytes = Read_Whole_File(file);
    try {
        return Parse_DBC(bytes);
    } catch (const DBC_Error& e) {
        // The same error again, now with the file name in its message.
        throw DBC_Error(file, e);
    }
}

}  // namespace cfq
