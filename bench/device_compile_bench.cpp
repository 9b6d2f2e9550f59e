// Compile time of a project with ten PROFINET devices of ten makers (one of
// them without its description copy) and a full CAN table, beside the time
// to decode the nine description copies alone: the devices' own part of the
// compile should stay small beside the decoding.
#include "core/image/compile_image.h"
#include "ten_device_project.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A full CAN table: every row's bytes at positions 0 to 7.
struct Ten_Device_Project : cfq::bench::Ten_Device_Project {
    Ten_Device_Project() : cfq::bench::Ten_Device_Project(true)
    {
        const std::string rows = cfq::bench::CAN_Rows(512, [](int, int byte) { return byte; });
        Write_CAN(rows, rows);
    }
};

void Compile_Ten_Devices(benchmark::State& state)
{
    const Ten_Device_Project project;
    const auto input = cfq::TCompile_Input::For_Project(project.folder);
    for (auto _ : state) {
        auto result = cfq::Compile_Image(input);
        if (!result.Ok() || result.Banks->Devices != 9) {
            state.SkipWithError(
                ("the project did not compile: " + result.Error_Message(cfq::TMessage_Catalog{})).c_str());
            break;
        }
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(Compile_Ten_Devices)->Unit(benchmark::kMillisecond);

void Decode_Nine_Copies(benchmark::State& state)
{
    const Ten_Device_Project project;
    const std::string folder = (project.folder / "GSDML").string() + "/";
    for (auto _ : state)
        for (const auto& copy : project.copies) {
            cfq::gsdml::TGSDML g;
            if (!g.Decode_GSDML(folder, copy)) state.SkipWithError("a copy did not decode");
            benchmark::DoNotOptimize(g);
        }
}
BENCHMARK(Decode_Nine_Copies)->Unit(benchmark::kMillisecond);

}  // namespace
