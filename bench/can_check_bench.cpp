// What the frame dialogs run after every edit: every error of both full tables
// (512 rows each) and the warnings over them, once without any finding and
// once with every row in conflict.
#include "core/can/can_check.h"

#include "core/messages/message_catalog.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace cfq;

// 512 valid rules; with `clashing` every identifier and position is used
// twice. Without, a received frame has two data bytes (512 rows of eight
// bytes would need more positions than the process image has).
void Fill(TCAN_Frames& frames, bool clashing, int id_base)
{
    const auto& d = frames.Desc();
    auto& t = frames.Table();
    const int bytes = clashing || d.Column_Of(TCAN_Field::Time) ? 8 : 2;
    for (int r = 1; r <= kCAN_Rows; ++r) {
        const int key = clashing ? (r + 1) / 2 : r;
        t.Set_Cell(r, d.Column_Of(TCAN_Field::CobID), std::to_string(id_base + key));
        t.Set_Cell(r, d.Column_Of(TCAN_Field::Dim), std::to_string(bytes));
        if (const int c = d.Column_Of(TCAN_Field::OnTimer)) t.Set_Cell(r, c, "Y");
        if (const int c = d.Column_Of(TCAN_Field::Time)) t.Set_Cell(r, c, clashing ? "0" : "100");
        for (int n = 0; n < 8; ++n)
            t.Set_Cell(r, d.Column_Of(TCAN_Field::Byte) + n, std::to_string((key * bytes + n) % d.max_byte));
    }
}

void BM_CAN_Check_Both_Tables(benchmark::State& state)
{
    const bool clashing = state.range(0) != 0;
    const TMessage_Catalog catalog;
    TCAN_Frames receive(Receive_CAN_Desc());
    TCAN_Frames send(Transmit_CAN_Desc());
    Fill(receive, clashing, 0);
    Fill(send, clashing, clashing ? 0 : 1000);
    std::size_t findings = 0;
    for (auto _ : state) {
        findings = CAN_Check_All(receive, catalog).size() + CAN_Check_All(send, catalog).size() +
                   CAN_Check_Conflicts(receive, send, catalog).size();
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_CAN_Check_Both_Tables)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
