// The dry run of a full project (ten devices, 512 received and 512 sent rules)
// against a log of one million frames, beside reading the same file and
// splitting its lines alone. The log cycles through the 512 received
// identifiers, 100 microseconds apart. Each byte carries a value of its
// output position (the rules of the project share positions, and a bus that
// makes sense sends one value for one place), which steps on every fourth time
// round the identifiers: then each frame changes its devices' output data,
// otherwise none does. Aim: the replay
// under three times the reading and splitting, and at least one million frames
// a second (the frames_per_second counter).
#include "core/can/can_log.h"
#include "core/image/replay.h"
#include "core/shell/atomic_file.h"
#include "full_project.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int64_t kFrames = 1'000'000;

struct Log_File {
    Log_File()
    {
        std::vector<cfq::TFrame_Place> received;
        for (const auto& frame : cfq::bench::Project().compiled.Banks->Layout.Frames)
            if (!frame.Send) received.push_back(frame);
        std::string text;
        text.reserve(static_cast<std::size_t>(kFrames) * 40);
        for (std::int64_t i = 0; !received.empty() && i < kFrames; ++i) {
            const auto& frame = received[static_cast<std::size_t>(i) % received.size()];
            const auto round = static_cast<int>(i / static_cast<std::int64_t>(received.size() * 4));
            std::uint8_t data[8];
            for (std::size_t b = 0; b < 8; ++b) data[b] = static_cast<std::uint8_t>(frame.Positions[b] * 7 + round);
            cfq::Append_CAN_Log_Line(text, 1'700'000'000'000'000 + i * 100, "can0", frame.Identifier, frame.Extended,
                                     data, 8);
        }
        file = std::filesystem::path(cfq::bench::Project().folder) / "bus.log";
        cfq::Write_File_Atomic(file, text);
    }
    std::filesystem::path file;
};

const Log_File& Log()
{
    static const Log_File log;
    return log;
}

// The project and the log are made before any benchmark runs, so that
// instruction counts of one benchmark (callgrind --toggle-collect) hold only its work.
[[maybe_unused]] const Log_File& kMade_Before = Log();

void Read_And_Split_Lines(benchmark::State& state)
{
    if (!cfq::bench::Ready(state)) return;
    const auto& log = Log();
    for (auto _ : state) {
        const std::string text = cfq::Read_Whole_File(log.file);
        std::size_t lines = 0;
        std::string_view line;
        for (std::size_t at = 0; at < text.size();) {
            const char* start = text.data() + at;
            const char* newline = static_cast<const char*>(std::memchr(start, '\n', text.size() - at));
            const std::size_t length = newline ? static_cast<std::size_t>(newline - start) : text.size() - at;
            line = std::string_view(start, length);
            benchmark::DoNotOptimize(line);
            ++lines;
            at += length + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(kFrames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(Read_And_Split_Lines)->Unit(benchmark::kMillisecond);

void Replay_Log(benchmark::State& state)
{
    const auto* project = cfq::bench::Ready(state);
    if (!project) return;
    const auto& log = Log();
    const cfq::TReplay replay(cfq::Build_Image_Map(project->compiled.Banks->Layout, cfq::TMessage_Catalog{}));
    std::uint64_t changes = 0;
    for (auto _ : state) {
        cfq::TReplay_Result result;
        replay.Replay_Log(cfq::Read_Whole_File(log.file), {}, result);
        changes = result.Output_Changes;
        benchmark::DoNotOptimize(result);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(kFrames), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["output_changes"] = static_cast<double>(changes);
}
BENCHMARK(Replay_Log)->Unit(benchmark::kMillisecond);

}  // namespace
