// CAN captures as text, in the two forms the usual CAN tools write: the log
// form "(1436509052.249713) can0 123#11223344" (which the tools also play back
// onto a bus) and the listing form "can0  123   [4]  11 22 33 44". Eight hex
// digits name a 29-bit identifier, up to three an 11-bit one. Remote and error
// frames are recognised but carry no data; CAN FD frames and lines that are no
// frame are counted and skipped, each with its line number.
#pragma once

#include "core/messages/message_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cfq {

// The largest CAN log read whole: about thirteen million frames in the log form.
inline constexpr std::uint64_t kMax_Log_File_Bytes = 512ull * 1024 * 1024;

class TMessage_Catalog;

enum class TCAN_Log_Kind { Data, Remote, Error };

inline constexpr std::uint32_t kCAN_Log_Error_Flag = 0x20000000u;

struct TCAN_Log_Frame {
    std::string_view Time;       // the time as the line writes it, without brackets; empty when it has none
    std::int64_t Micros = 0;     // the time in microseconds; without one, Number seconds
    std::int64_t Number = 0;     // the frame's place among the frames read, from 1
    std::string_view Interface;  // "can0"
    std::uint32_t Identifier = 0;
    bool Extended = false;
    TCAN_Log_Kind Kind = TCAN_Log_Kind::Data;
    std::uint8_t Length = 0;  // data bytes (data frames)
    std::array<std::uint8_t, 8> Data{};
    int Line = 0;  // from 1
};

struct TCAN_Log_Counts {
    std::uint64_t Read = 0;  // lines that are not blank
    std::uint64_t Used = 0;  // data frames
    std::uint64_t Remote = 0;
    std::uint64_t Error = 0;
    std::uint64_t FD = 0;
    std::uint64_t Bad = 0;
    bool Numbered = false;  // frames without a time were numbered in order
    std::uint64_t Skipped() const { return Read - Used; }
};

// A skipped line: Why is the catalog number of the reason, 0 for a CAN FD frame.
struct TCAN_Log_Problem {
    int Line = 0;
    int Why = 0;
};

// How many skipped lines are reported one by one; the rest are counted.
inline constexpr std::size_t kCAN_Log_Problems_Listed = 20;

class TCAN_Log_Reader {
public:
    explicit TCAN_Log_Reader(std::string_view text) : text_(text) {}

    // The next data, remote or error frame; false at the end of the text.
    // The frame's texts point into the text given.
    bool Next(TCAN_Log_Frame& frame);

    const TCAN_Log_Counts& Counts() const { return counts_; }
    // The skipped lines (bad and CAN FD ones), up to kCAN_Log_Problems_Listed, then their number.
    const std::vector<TCAN_Log_Problem>& Problems() const { return problems_; }
    std::uint64_t More_Problems() const { return more_problems_; }

private:
    void Problem(int why);

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
    TCAN_Log_Counts counts_;
    std::vector<TCAN_Log_Problem> problems_;
    std::uint64_t more_problems_ = 0;
};

// "line 7: not a CAN frame (why); skipped", in the catalog's language.
TMessage_Text CAN_Log_Problem_Text(const TCAN_Log_Problem& problem, const TMessage_Catalog& catalog);

// Appends one frame in the log form, "(0000000012.500000) can0 181#1122\n":
// three hex digits for an 11-bit identifier, eight for a 29-bit one.
void Append_CAN_Log_Line(std::string& out, std::int64_t micros, std::string_view interface, std::uint32_t identifier,
                         bool extended, const std::uint8_t* data, std::size_t length);

// Seconds as a log writes them, "1436509052.249713" or "12" (no sign, up to six
// decimals that count, more are cut off), in microseconds; false for other text.
bool Parse_Seconds(std::string_view text, std::int64_t& micros);

// Seconds with six decimals, as the log form writes a time: "12.500000".
std::string Seconds_Text(std::int64_t micros);

// Two-digit hex bytes separated by blanks: "11 22 33".
void Append_Hex_Bytes(std::string& out, const std::uint8_t* data, std::size_t length);

}  // namespace cfq
