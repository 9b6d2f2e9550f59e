// Building network devices from the whole corpus, one device per access
// point (each device decodes its own copy, so decoding the same files once
// per access point is the baseline), and loading and saving a network of ten
// devices through the network file.
#include "core/messages/message_catalog.h"
#include "core/network/network_file.h"
#include "core/network/network_model.h"
#include "core/network/sample_device.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace cfq::network;

// One corpus description held in memory: its file name as UTF-8, its whole bytes, and its count of
// device access points, left at 0 when it does not decode.
struct Corpus_File {
    std::string name;
    std::string bytes;
    std::size_t daps = 0;
};

const std::vector<Corpus_File>& Corpus()
{
    // The static initializer reads and decodes the corpus once, on the first call, and every later
    // benchmark and Ten_Devices reuses the same list.
    static const std::vector<Corpus_File> files = [] {
        std::vector<Corpus_File> out;
        for (const auto& entry : std::filesystem::directory_iterator(CFQ_CORPUS_DIR)) {
            if (entry.path().extension() != ".xml") continue;
            Corpus_File f{cfq::Utf8_From_Path(entry.path().filename()), cfq::Read_Whole_File(entry.path())};
            cfq::gsdml::TGSDML g;
            // Decoded here only to count access points; a file that fails keeps daps at 0, so both
            // per-access-point loops and the ten-device pick pass over it.
            if (g.Decode_GSDML_Bytes(f.bytes, f.name))
                f.daps = g.ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList.size();
            out.push_back(std::move(f));
        }
        // The directory order is not fixed, so sorting by name keeps the benchmark's work and the
        // files Ten_Devices picks the same from run to run.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
        return out;
    }();
    return files;
}

// Decodes a fresh copy on every call because the device takes ownership of it; the access point
// reference is taken before the move. Callers pass only an index below f.daps.
std::unique_ptr<TPROFINET_Device> Build(const Corpus_File& f, std::size_t dap_index)
{
    auto g = std::make_unique<cfq::gsdml::TGSDML>();
    g->Decode_GSDML_Bytes(f.bytes, f.name);
    const auto& dap = g->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList[dap_index];
    return Build_PROFINET_Device(std::move(g), dap);
}

// The baseline: one decode per access point.
void BM_Decode_Once_Per_Access_Point(benchmark::State& state)
{
    // Counts access points over all iterations; kIsRate divides the total by the elapsed time,
    // giving access points decoded per second.
    std::int64_t daps = 0;
    for (auto _ : state) {
        for (const auto& f : Corpus())
            for (std::size_t i = 0; i < f.daps; ++i) {
                cfq::gsdml::TGSDML g;
                benchmark::DoNotOptimize(g.Decode_GSDML_Bytes(f.bytes, f.name));
                ++daps;
            }
    }
    state.counters["access_points"] = benchmark::Counter(static_cast<double>(daps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Decode_Once_Per_Access_Point)->Unit(benchmark::kMillisecond);

// The same decodes, each followed by building its device.
void BM_Build_Device_Per_Access_Point(benchmark::State& state)
{
    // Counted the same way as in the baseline, so the two access_points rates compare directly.
    std::int64_t daps = 0;
    for (auto _ : state) {
        for (const auto& f : Corpus())
            for (std::size_t i = 0; i < f.daps; ++i) {
                auto d = Build(f, i);
                benchmark::DoNotOptimize(d->SlotList.size());
                ++daps;
            }
    }
    state.counters["access_points"] = benchmark::Counter(static_cast<double>(daps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Build_Device_Per_Access_Point)->Unit(benchmark::kMillisecond);

// A project of ten devices: the sample and the first access point of nine
// corpus files spread over the corpus.
class Ten_Devices {
public:
    Ten_Devices()
    {
        // A steady-clock stamp in the folder name keeps this temporary project apart from others
        // in the same directory.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder_ = std::filesystem::temp_directory_path() / ("cfq_network_bench_" + std::to_string(stamp));
        std::filesystem::create_directories(folder_ / kGSDML_Folder_Name);
        std::vector<Corpus_File> picks;
        // The sample description goes first and is taken as having one access point.
        picks.push_back({std::string(Sample_GSDML_File_Name()), std::string(Sample_GSDML_Bytes()), 1});
        const auto& corpus = Corpus();
        // Steps through the sorted corpus with stride size / 9 + 1, where the + 1 keeps the stride
        // above zero for small corpora. With 100 files the stride is 12, visiting indices 0, 12,
        // ..., 96, nine picks that give ten with the sample. Files without access points are
        // skipped, so fewer than ten devices can result.
        for (std::size_t i = 0; picks.size() < 10 && i < corpus.size(); i += corpus.size() / 9 + 1)
            if (corpus[i].daps > 0) picks.push_back(corpus[i]);
        for (const auto& f : picks) {
            // Each description copy goes into the GSDML folder so that the load below can find it
            // by file name.
            cfq::Write_File_Atomic(folder_ / kGSDML_Folder_Name / cfq::Path_From_Utf8(f.name), f.bytes);
            devices_.push_back(Build(f, 0));
        }
        // Written once here; the load benchmark reads this file, and the save benchmark overwrites
        // it on each iteration.
        Save_PROFINET_Network_Project(File(), devices_);
    }
    ~Ten_Devices()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    std::filesystem::path File() const { return folder_ / kNetwork_File_Name; }
    std::filesystem::path GSDML_Folder() const { return folder_ / kGSDML_Folder_Name; }
    const TPROFINET_Device_List& Devices() const { return devices_; }

private:
    std::filesystem::path folder_;
    TPROFINET_Device_List devices_;
};

void BM_Load_Ten_Device_Network(benchmark::State& state)
{
    const Ten_Devices project;
    const cfq::TMessage_Catalog catalog;
    for (auto _ : state) {
        const auto result = Load_PROFINET_Network_Project(project.File(), project.GSDML_Folder(), catalog);
        // The load must be complete and give back as many devices as were saved; otherwise the run
        // is reported as an error.
        if (!result.Complete || result.Devices.size() != project.Devices().size())
            state.SkipWithError("network not read");
        benchmark::DoNotOptimize(result.Devices.data());
    }
}
BENCHMARK(BM_Load_Ten_Device_Network)->Unit(benchmark::kMillisecond);

void BM_Save_Ten_Device_Network(benchmark::State& state)
{
    const Ten_Devices project;
    // Every iteration writes the same ten devices over the same network file.
    for (auto _ : state) Save_PROFINET_Network_Project(project.File(), project.Devices());
}
BENCHMARK(BM_Save_Ten_Device_Network)->Unit(benchmark::kMillisecond);

}  // namespace
