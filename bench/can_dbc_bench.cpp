// A CAN database of 512 messages, each with eight byte signals, comments on
// every message and signal and a cycle time on every other message: reading
// it, and reading it into an empty frame table; writing one for reference.
#include "core/can/can_dbc.h"
#include "core/can/can_dbc_rows.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace cfq;

const TCAN_Frames_Desc& Desc(const benchmark::State& state)
{
    return state.range(0) ? Transmit_CAN_Desc() : Receive_CAN_Desc();
}

TDBC_File Full_Database(const TCAN_Frames_Desc& desc)
{
    TDBC_File f;
    f.nodes = {kDBC_Converter_Node, "Engine", "Body"};
    for (int m = 0; m < kCAN_Rows; ++m) {
        TDBC_Message message;
        message.id = static_cast<std::uint32_t>(m % 2 ? 0x18FF0000 + m : 0x100 + m);
        message.extended = m % 2 != 0;
        message.dlc = 8;
        message.name = "Message_" + std::to_string(m);
        message.transmitter = m % 3 ? "Engine" : "Body";
        if (m % 2) message.cycle_time = static_cast<std::uint32_t>(10 * (m % 100 + 1));
        message.comment = "Frame number " + std::to_string(m) + " of the \"bench\" network";
        for (int n = 0; n < 8; ++n) {
            TDBC_Signal s;
            s.name = "P" + std::to_string((m * 8 + n) % desc.max_byte);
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
        frames.Reset();
        const TDBC_File file = Parse_DBC(text);
        std::vector<const TDBC_Message*> messages;
        for (const auto& m : file.messages) messages.push_back(&m);
        const int first = CAN_Append_Rows(frames, CAN_Rows_From_DBC(frames.Desc(), messages, {}));
        benchmark::DoNotOptimize(first);
    }
    if (frames.Rows_In_Use() != kCAN_Rows) state.SkipWithError("not every message became a row");
}

void BM_DBC_Export_And_Format(benchmark::State& state)
{
    TCAN_Frames frames(Desc(state));
    const TDBC_File source = Full_Database(Desc(state));
    std::vector<const TDBC_Message*> messages;
    for (const auto& m : source.messages) messages.push_back(&m);
    CAN_Append_Rows(frames, CAN_Rows_From_DBC(frames.Desc(), messages, {}));
    for (auto _ : state) {
        auto text = Format_DBC(CAN_Table_To_DBC(frames));
        benchmark::DoNotOptimize(text);
    }
}

// Arg 0: receive table, 1: send table.
BENCHMARK(BM_DBC_Parse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DBC_Parse_And_Append)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DBC_Export_And_Format)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
