// A CAN database of 512 messages, each with eight byte signals, comments on
// every message and signal and a cycle time on every other message: reading
// it, and reading it into an empty frame table; writing one for reference.
// A database as other tools write it, of 1,000 messages (every seventh CAN
// FD, every fifth with a name over 32 characters, send types and cycle
// times): reading it alone, and the import (reading, leaving out what is not
// for the converter, making the rows) beside it in the same run.
#include "core/can/can_dbc.h"
#include "core/can/can_dbc_rows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace cfq;

// Arg 0 picks the receive table's description and any other value the send table's, so each
// benchmark that uses it runs once per table.
const TCAN_Frames_Desc& Desc(const benchmark::State& state)
{
    return state.range(0) ? Transmit_CAN_Desc() : Receive_CAN_Desc();
}

// Builds a database in memory with kCAN_Rows messages. An odd m gets an extended identifier
// 0x18FF0000 + m and a cycle time, and an even m gets a standard 0x100 + m with none. For example,
// m = 3 gives 0x18FF0003 with cycle 10 * (3 + 1) = 40, and m = 4 gives 0x104.
TDBC_File Full_Database(const TCAN_Frames_Desc& desc)
{
    TDBC_File f;
    // Every signal below names kDBC_Converter_Node as its receiver, so the node list includes it
    // beside the two transmitters.
    f.nodes = {kDBC_Converter_Node, "Engine", "Body"};
    for (int m = 0; m < kCAN_Rows; ++m) {
        TDBC_Message message;
        message.id = static_cast<std::uint32_t>(m % 2 ? 0x18FF0000 + m : 0x100 + m);
        message.extended = m % 2 != 0;
        message.dlc = 8;
        message.name = "Message_" + std::to_string(m);
        // A nonzero m % 3 gives "Engine", so m = 0, 3, 6 … are sent by "Body".
        message.transmitter = m % 3 ? "Engine" : "Body";
        if (m % 2) message.cycle_time = static_cast<std::uint32_t>(10 * (m % 100 + 1));
        message.comment = "Frame number " + std::to_string(m) + " of the \"bench\" network";
        for (int n = 0; n < 8; ++n) {
            TDBC_Signal s;
            // Signal names wrap round the table's positions through the modulo. For example, m =
            // 2, n = 3 gives "P19" when desc.max_byte is above 19.
            s.name = "P" + std::to_string((m * 8 + n) % desc.max_byte);
            // Eight 8-bit signals at bits 0, 8 … 56 fill the dlc of 8 bytes exactly.
            s.start_bit = 8 * n;
            s.size = 8;
            s.maximum = 255;
            s.receivers = {kDBC_Converter_Node};
            s.comment = "Byte " + std::to_string(n + 1);
            message.signal_list.push_back(std::move(s));
        }
        f.messages.push_back(std::move(message));
    }
    return f;
}

void BM_DBC_Parse(benchmark::State& state)
{
    // The text is formatted once, before timing, so the loop times Parse_DBC alone; the label
    // reports the text's size.
    const std::string text = Format_DBC(Full_Database(Desc(state)));
    for (auto _ : state) {
        auto file = Parse_DBC(text);
        benchmark::DoNotOptimize(file);
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}

void BM_DBC_Parse_And_Append(benchmark::State& state)
{
    const std::string text = Format_DBC(Full_Database(Desc(state)));
    TCAN_Frames frames(Desc(state));
    for (auto _ : state) {
        // Each pass empties the table first, so every append starts from the same empty table as
        // the first pass.
        frames.Reset();
        const TDBC_File file = Parse_DBC(text);
        // These pointers point into file.messages and stay valid only while file lives, which is
        // this one pass.
        std::vector<const TDBC_Message*> messages;
        for (const auto& m : file.messages) messages.push_back(&m);
        // Empty import options are used; the returned int is kept only so the call cannot be
        // optimized away.
        const int first = CAN_Append_Rows(frames, CAN_Rows_From_DBC(frames.Desc(), messages, {}));
        benchmark::DoNotOptimize(first);
    }
    // After the loop the table holds the rows of the last pass: one row per message is expected,
    // kCAN_Rows in all.
    if (frames.Rows_In_Use() != kCAN_Rows) state.SkipWithError("not every message became a row");
}

void BM_DBC_Export_And_Format(benchmark::State& state)
{
    TCAN_Frames frames(Desc(state));
    const TDBC_File source = Full_Database(Desc(state));
    std::vector<const TDBC_Message*> messages;
    for (const auto& m : source.messages) messages.push_back(&m);
    // The table is filled once, before timing, so the loop times only turning the table back into
    // a database and formatting it.
    CAN_Append_Rows(frames, CAN_Rows_From_DBC(frames.Desc(), messages, {}));
    for (auto _ : state) {
        auto text = Format_DBC(CAN_Table_To_DBC(frames));
        benchmark::DoNotOptimize(text);
    }
}

std::string Real_Style_Text()
{
    // A header in the style other tools write, with the two nodes ECU and CFQ4410 that every
    // signal below is received by.
    std::string text = "VERSION \"\"\n\nNS_ :\n\tCM_\n\tBA_DEF_\n\tBA_\n\tBA_DEF_DEF_\n\nBS_:\n\nBU_: ECU CFQ4410\n\n";
    // Attribute values and comments are collected apart and appended after the BA_DEF_
    // definitions, so every definition precedes its values.
    std::string attributes;
    for (int m = 0; m < 1000; ++m) {
        const bool extended = m % 2 != 0;
        // An extended identifier carries bit 31 in the BO_ number, as DBC files mark extended
        // frames. For example, m = 1 writes 0x80000000 | 0x18FF0001.
        const std::uint32_t raw = extended ? 0x80000000u | (0x18FF0000u + static_cast<std::uint32_t>(m))
                                           : 0x100u + static_cast<std::uint32_t>(m);
        const std::string id = std::to_string(raw);
        std::string name = "Msg_" + std::to_string(m);
        // For every fifth message (m = 0, 5, 10 …), the BO_ line keeps the first 32 characters of
        // the long name. The full name goes into the SystemMessageLongSymbol attribute.
        if (m % 5 == 0) {
            const std::string long_name = name + "_with_a_name_longer_than_thirty_two_characters";
            attributes += "BA_ \"SystemMessageLongSymbol\" BO_ " + id + " \"" + long_name + "\";\n";
            name = long_name.substr(0, 32);
        }
        // Every seventh message (m = 0, 7, 14 …) gets a length of 64 and a VFrameFormat attribute.
        const bool fd = m % 7 == 0;
        text += "BO_ " + id + " " + name + ": " + (fd ? "64" : "8") + " ECU\n";
        for (int n = 0; n < 8; ++n)
            text += " SG_ Sig_" + std::to_string(n) + " : " + std::to_string(8 * n) +
                    "|8@1+ (0.5,-40) [-40|87.5] \"degC\" CFQ4410\n";
        text += "\n";
        if (fd) attributes += "BA_ \"VFrameFormat\" BO_ " + id + " 14;\n";
        // The send type m % 3 indexes the GenMsgSendType enum defined below: 0 Cyclic, 1 OnChange,
        // 2 CyclicAndSpontaneous.
        attributes += "BA_ \"GenMsgSendType\" BO_ " + id + " " + std::to_string(m % 3) + ";\n";
        // Only odd m get a cycle time. For example, m = 51 gives 10 * (51 % 50 + 1) = 20.
        if (m % 2) attributes += "BA_ \"GenMsgCycleTime\" BO_ " + id + " " + std::to_string(10 * (m % 50 + 1)) + ";\n";
        attributes += "CM_ BO_ " + id + " \"Frame " + std::to_string(m) + "\";\n";
    }
    text +=
        "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 65535;\n"
        "BA_DEF_ BO_ \"SystemMessageLongSymbol\" STRING ;\n"
        "BA_DEF_ BO_ \"GenMsgSendType\" ENUM \"Cyclic\",\"OnChange\",\"CyclicAndSpontaneous\";\n"
        "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"ExtendedCAN\",\"reserved\",\"J1939PG\","
        "\"reserved\",\"reserved\",\"reserved\",\"reserved\",\"reserved\",\"reserved\",\"reserved\","
        "\"reserved\",\"reserved\",\"reserved\",\"StandardCAN_FD\",\"ExtendedCAN_FD\";\n"
        "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n"
        "BA_DEF_DEF_ \"SystemMessageLongSymbol\" \"\";\n"
        "BA_DEF_DEF_ \"GenMsgSendType\" \"Cyclic\";\n"
        "BA_DEF_DEF_ \"VFrameFormat\" \"StandardCAN\";\n";
    return text + attributes;
}

// Arg 0: reading alone; 1: the import (reading, leaving out what is not for
// the converter, the rows of the send table with running positions).
void BM_DBC_Real_Style_Import(benchmark::State& state)
{
    // The text is built once, outside timing.
    const std::string text = Real_Style_Text();
    std::size_t rows = 0;
    for (auto _ : state) {
        const TDBC_File file = Parse_DBC(text);
        // With Arg 0 the pass ends after the parse.
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(file);
            continue;
        }
        std::vector<const TDBC_Message*> picked;
        for (const auto& m : file.messages)
            if (!DBC_Not_For_Converter(m)) picked.push_back(&m);
        TCAN_DBC_Import how;
        // Rows are not given the positions their signals name.
        how.positions_from_signals = false;
        // The send table's image holds 2300 positions: the rows take them in turns.
        std::vector<std::vector<std::string>> all;
        // The picked messages are converted in parts of at most 250, one call each; std::min
        // clamps the last part. For example, 830 picked messages give parts of 250, 250, 250 and
        // 80.
        for (std::size_t i = 0; i < picked.size(); i += 250) {
            const std::vector<const TDBC_Message*> part(
                picked.begin() + static_cast<std::ptrdiff_t>(i),
                picked.begin() + static_cast<std::ptrdiff_t>(std::min(picked.size(), i + 250)));
            auto part_rows = CAN_Rows_From_DBC(Transmit_CAN_Desc(), part, how);
            for (auto& r : part_rows) all.push_back(std::move(r));
        }
        // The row count kept is that of the last pass, reported in the label.
        rows = all.size();
        benchmark::DoNotOptimize(all);
    }
    state.SetLabel(std::to_string(text.size()) + " bytes" +
                   (state.range(0) ? ", " + std::to_string(rows) + " rows" : ""));
}

// Arg 0: receive table, 1: send table.
BENCHMARK(BM_DBC_Parse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DBC_Parse_And_Append)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DBC_Export_And_Format)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// For this benchmark Arg 0 means reading alone and Arg 1 the whole import, not the two tables.
BENCHMARK(BM_DBC_Real_Style_Import)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
