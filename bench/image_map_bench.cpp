// The process-image map of a full project beside its compile: ten PROFINET
// devices and a full CAN table (512 received and 512 sent rules) whose bytes
// lie on the devices' data positions, each rule's eight bytes at the next
// eight, round and round. Side by side: the compile; the map of the
// compile's layout with its findings; and the map of the same banks read
// back (bank 2 decoded, its layout rebuilt, mapped). The map should stay
// small beside the compile (map / compile under 0.2).
#include "core/image/bank_decode.h"
#include "full_project.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using cfq::bench::Ready;

void Compile(benchmark::State& state)
{
    const auto* project = Ready(state);
    if (!project) return;
    const auto input = cfq::TCompile_Input::For_Project(project->folder);
    for (auto _ : state) benchmark::DoNotOptimize(cfq::Compile_Image(input));
}
BENCHMARK(Compile)->Unit(benchmark::kMillisecond);

void Map_Of_Compile(benchmark::State& state)
{
    const auto* project = Ready(state);
    if (!project) return;
    const cfq::TMessage_Catalog catalog;
    std::size_t findings = 0;
    for (auto _ : state) {
        auto map = cfq::Build_Image_Map(project->compiled.Banks->Layout, catalog);
        findings = map.Findings.size();
        benchmark::DoNotOptimize(map);
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(Map_Of_Compile)->Unit(benchmark::kMillisecond);

void Map_Of_Banks(benchmark::State& state)
{
    const auto* project = Ready(state);
    if (!project) return;
    const cfq::TMessage_Catalog catalog;
    for (auto _ : state) {
        auto map =
            cfq::Build_Image_Map(cfq::Layout_From_Banks(cfq::Decode_Bank2(project->compiled.Banks->Bank2)), catalog);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(Map_Of_Banks)->Unit(benchmark::kMillisecond);

}  // namespace
