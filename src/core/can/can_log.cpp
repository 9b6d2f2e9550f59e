/*
 * Reads a text log of classic CAN frames and writes frames back as log lines. Each call to
 * TCAN_Log_Reader::Next consumes lines until one holds a usable frame. It accepts an optional
 * parenthesised time and an interface, then either ID#DATA or the listing form ID [n] bytes. Bad
 * lines are counted, and the first kCAN_Log_Problems_Listed of them are kept with a reason; CAN FD
 * lines are counted apart under reason 0. A returned frame's Time and Interface are views into the
 * reader's text. Append_CAN_Log_Line writes the ID#DATA form, which Next reads back.
 */
#include "core/can/can_log.h"

#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/shell/text_rules.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <limits>

namespace cfq {

namespace {

// Hex_Digit of every byte, looked up: a log holds some twenty digits a line.
constexpr auto kHex = [] {
    // Built at compile time, so Hex_Digit must be usable in a constant expression; callers treat a
    // negative entry as not a hex digit.
    std::array<std::int8_t, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(Hex_Digit(static_cast<char>(c)));
    return table;
}();

// Casting to unsigned char keeps bytes above 127 at indexes 128 to 255 rather than giving a
// negative index.
int Hex(char c) { return kHex[static_cast<unsigned char>(c)]; }

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Reads a line from left to right.
struct TCursor {
    const char* p;
    const char* end;

    void Skip_Blanks()
    {
        while (p != end && Blank(*p)) ++p;
    }
    // Returns an empty view once the line is used up, which callers read as a missing field.
    std::string_view Token()
    {
        Skip_Blanks();
        const char* start = p;
        while (p != end && !Blank(*p)) ++p;
        return {start, static_cast<std::size_t>(p - start)};
    }
    bool At_End()
    {
        Skip_Blanks();
        return p == end;
    }
};

// An identifier of up to three hex digits (11-bit) or of eight (29-bit, which
// may carry the error flag); false for anything else.
bool Read_Identifier(std::string_view text, TCAN_Log_Frame& frame)
{
    // Only 1 to 3 digits or exactly 8 are accepted; 4 to 7 digits, or more than 8, are refused.
    if (text.empty() || (text.size() > 3 && text.size() != 8)) return false;
    std::uint32_t value = 0;
    for (const char c : text) {
        const int d = Hex(c);
        if (d < 0) return false;
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    frame.Extended = text.size() == 8;
    // With the error flag set, the kind becomes Error and only the low 29 bits remain as the
    // identifier.
    if (frame.Extended && (value & kCAN_Log_Error_Flag) != 0) {
        frame.Kind = TCAN_Log_Kind::Error;
        value &= 0x1FFFFFFFu;
    } else if (value > (frame.Extended ? 0x1FFFFFFFu : 0x7FFu)) {
        return false;
    }
    frame.Identifier = value;
    return true;
}

}  // namespace

void TCAN_Log_Reader::Problem(int why)
{
    // Later problems are not kept; they only raise more_problems_.
    if (problems_.size() < kCAN_Log_Problems_Listed)
        problems_.push_back({line_, why});
    else
        ++more_problems_;
}

bool TCAN_Log_Reader::Next(TCAN_Log_Frame& frame)
{
    while (at_ < text_.size()) {
        const char* start = text_.data() + at_;
        const auto rest = text_.size() - at_;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', rest));
        const char* end = newline ? newline : start + rest;
        // at_ moves past the newline, or to the end of the text when the last line has none.
        at_ = static_cast<std::size_t>(end - text_.data()) + (newline ? 1 : 0);
        // line_ counts every line, blank ones included, so reported line numbers match the file.
        ++line_;
        while (end != start && (end[-1] == '\r' || Blank(end[-1]))) --end;
        TCursor c{start, end};
        // Blank lines are skipped and not counted as read.
        if (c.At_End()) continue;
        ++counts_.Read;

        const auto bad = [&](int why) {
            ++counts_.Bad;
            Problem(why);
        };
        // Reset for each line so that nothing from a refused line carries into the returned frame.
        frame = TCAN_Log_Frame{};
        frame.Line = line_;
        // A time is read only as the first token; a missing ')' or a time that Parse_Seconds
        // refuses makes the line bad.
        if (*c.p == '(') {
            const char* close = static_cast<const char*>(std::memchr(c.p, ')', static_cast<std::size_t>(end - c.p)));
            if (!close) {
                bad(msg::kLog_Why_Time);
                continue;
            }
            frame.Time = {c.p + 1, static_cast<std::size_t>(close - c.p - 1)};
            if (!Parse_Seconds(frame.Time, frame.Micros)) {
                bad(msg::kLog_Why_Time);
                continue;
            }
            c.p = close + 1;
        }
        std::string_view token = c.Token();
        // A first token without '#' is taken as the interface and the next token as the frame, so
        // in the listing form the identifier comes second.
        if (token.find('#') == std::string_view::npos) {
            frame.Interface = token;
            token = c.Token();
        }
        if (token.empty()) {
            bad(msg::kLog_Why_Form);
            continue;
        }
        if (const auto hash = token.find('#'); hash != std::string_view::npos) {
            // The log form: ID#DATA, ID#R (remote), ID##FDATA (CAN FD); what follows the frame is not read.
            std::string_view after = token.substr(hash + 1);
            // A second '#' marks CAN FD: the line is counted in FD and listed under reason 0, not
            // counted as bad.
            if (!after.empty() && after.front() == '#') {
                ++counts_.FD;
                Problem(0);
                continue;
            }
            if (!Read_Identifier(token.substr(0, hash), frame)) {
                bad(msg::kLog_Why_Identifier);
                continue;
            }
            if (!after.empty() && (after.front() == 'R' || after.front() == 'r')) {
                // An error frame stays an error frame even when it is also marked remote.
                if (frame.Kind != TCAN_Log_Kind::Error) frame.Kind = TCAN_Log_Kind::Remote;
            } else {
                bool ok = true;
                std::size_t i = 0;
                while (i < after.size()) {
                    // Dots between bytes are skipped, so "123#11.22" gives two bytes, 0x11 and
                    // 0x22.
                    if (after[i] == '.') {
                        ++i;
                        continue;
                    }
                    const int high = Hex(after[i]);
                    const int low = i + 1 < after.size() ? Hex(after[i + 1]) : -1;
                    // A lone last digit, a non-hex character or a ninth byte makes the data bad.
                    if (high < 0 || low < 0 || frame.Length == 8) {
                        ok = false;
                        break;
                    }
                    frame.Data[frame.Length++] = static_cast<std::uint8_t>(high * 16 + low);
                    i += 2;
                }
                if (!ok) {
                    bad(msg::kLog_Why_Data);
                    continue;
                }
            }
        } else {
            // The listing form: ID [LENGTH] BYTES, or "remote request"; two digits in the brackets mark CAN FD.
            if (!Read_Identifier(token, frame)) {
                // A token longer than eight characters cannot be an identifier, so the line's form
                // is blamed instead.
                bad(token.size() <= 8 ? msg::kLog_Why_Identifier : msg::kLog_Why_Form);
                continue;
            }
            const std::string_view length = c.Token();
            if (length.size() < 3 || length.front() != '[' || length.back() != ']') {
                bad(msg::kLog_Why_Form);
                continue;
            }
            // Two characters inside the brackets, as in "[12]", mean CAN FD.
            if (length.size() == 4) {
                ++counts_.FD;
                Problem(0);
                continue;
            }
            // Only a single digit from 0 to 8 is a length; any other character falls outside that
            // range.
            const int n = length.size() == 3 ? length[1] - '0' : -1;
            if (n < 0 || n > 8) {
                bad(msg::kLog_Why_Length);
                continue;
            }
            // The position is kept so that a token read to test for "remote" can be read again as
            // a data byte.
            const char* mark = c.p;
            if (c.Token() == "remote") {
                if (frame.Kind != TCAN_Log_Kind::Error) frame.Kind = TCAN_Log_Kind::Remote;
            } else {
                c.p = mark;
                bool ok = true;
                // Exactly n tokens of two hex digits each are read. A missing one comes back empty
                // and fails, and tokens after the nth are ignored.
                for (int k = 0; k < n && ok; ++k) {
                    const std::string_view byte = c.Token();
                    ok = byte.size() == 2 && Hex(byte[0]) >= 0 && Hex(byte[1]) >= 0;
                    if (ok) frame.Data[frame.Length++] = static_cast<std::uint8_t>(Hex(byte[0]) * 16 + Hex(byte[1]));
                }
                if (!ok) {
                    bad(msg::kLog_Why_Length);
                    continue;
                }
            }
        }
        // Numbers count accepted frames from 1, so refused and FD lines leave no gaps.
        frame.Number = static_cast<std::int64_t>(counts_.Used + counts_.Remote + counts_.Error) + 1;
        if (frame.Time.empty()) {
            counts_.Numbered = true;
            // Without a time, the frame is placed at its number in seconds: the third frame gets
            // 3,000,000 µs.
            frame.Micros = frame.Number * 1'000'000;
        }
        switch (frame.Kind) {
        case TCAN_Log_Kind::Data: ++counts_.Used; break;
        case TCAN_Log_Kind::Remote: ++counts_.Remote; break;
        case TCAN_Log_Kind::Error: ++counts_.Error; break;
        }
        // Remote and error frames keep no data bytes, even if some were read.
        if (frame.Kind != TCAN_Log_Kind::Data) frame.Length = 0;
        return true;
    }
    return false;
}

bool Parse_Seconds(std::string_view text, std::int64_t& micros)
{
    // By hand rather than std::from_chars: a log holds a time on every line.
    const auto dot = text.find('.');
    // The text before the first dot, or all of it when there is no dot; an empty time or "." alone
    // is refused.
    const std::string_view whole = text.substr(0, dot);
    if (whole.empty() || whole.size() > 13) return false;  // beyond any clock's seconds
    std::int64_t seconds = 0;
    for (const char c : whole) {
        const unsigned d = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
        if (d > 9) return false;
        seconds = seconds * 10 + d;
    }
    std::int64_t fraction = 0;
    if (dot != std::string_view::npos) {
        const std::string_view decimals = text.substr(dot + 1);
        int digits = 0;
        for (const char c : decimals) {
            const unsigned d = static_cast<unsigned char>(c) - static_cast<unsigned>('0');
            if (d > 9) return false;
            // Digits after the sixth are still checked but dropped: "1.1234567" gives 1,123,456
            // µs.
            if (digits < 6) {
                fraction = fraction * 10 + d;
                ++digits;
            }
        }
        // Short fractions are padded to microseconds: "12.5" gives 12,500,000.
        for (; digits < 6; ++digits) fraction *= 10;
    }
    // Thirteen digits of seconds may hold more microseconds than the time can.
    if (seconds > (std::numeric_limits<std::int64_t>::max() - fraction) / 1'000'000) return false;
    micros = seconds * 1'000'000 + fraction;
    return true;
}

TMessage_Text CAN_Log_Problem_Text(const TCAN_Log_Problem& problem, const TMessage_Catalog& catalog)
{
    // Reason 0 marks a CAN FD line, which gets its own message carrying only the line number.
    if (problem.Why == 0) return {msg::kLog_FD_Line, {std::to_string(problem.Line)}};
    return {msg::kLog_Bad_Line, {std::to_string(problem.Line), catalog.Message(problem.Why)}};
}

std::string Seconds_Text(std::int64_t micros)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(micros / 1'000'000),
                  static_cast<long long>(micros % 1'000'000));
    return text;
}

void Append_Hex_Bytes(std::string& out, const std::uint8_t* data, std::size_t length)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < length; ++i) {
        // Upper-case pairs separated by spaces: bytes 0x1A and 0x02 give "1A 02".
        if (i) out += ' ';
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
}

void Append_CAN_Log_Line(std::string& out, std::int64_t micros, std::string_view interface, std::uint32_t identifier,
                         bool extended, const std::uint8_t* data, std::size_t length)
{
    char head[64];
    // Seconds are padded to ten digits: 12,500,000 µs gives "(0000000012.500000) ".
    std::snprintf(head, sizeof head, "(%010lld.%06lld) ", static_cast<long long>(micros / 1'000'000),
                  static_cast<long long>(micros % 1'000'000));
    out += head;
    out += interface;
    // Three hex digits for an 11-bit identifier and eight for a 29-bit one, the lengths
    // Read_Identifier accepts.
    std::snprintf(head, sizeof head, extended ? " %08X#" : " %03X#", identifier);
    out += head;
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Data bytes follow the '#' with no separators, as in "123#1A02".
    for (std::size_t i = 0; i < length; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    out += '\n';
}

}  // namespace cfq
