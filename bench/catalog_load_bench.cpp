// Loading a large catalog folder: the corpus replicated (copies under other
// names, made at run time in a temporary folder) to at least 800 files,
// loaded cold with one thread, cold with one thread per core, and warm from
// the cache, side by side. Each reports its wall time, the peak resident
// memory of the load, the resident memory the finished catalog keeps and
// the size of the catalog's own data beside the size of the XML. Time is wall
// time; the CPU column is that of the whole process (every worker thread), so
// a cold load on all threads shows what the decode costs in all.
#include "core/catalog/catalog_loader.h"
#include "core/shell/paths.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace cfq::catalog;

constexpr int kCopies = 12;  // 12 x 83 corpus files: about 1000 files

// The replicated corpus; removed at exit.
struct Replicated_Corpus {
    fs::path folder;
    std::int64_t xml_bytes = 0;
    std::size_t files = 0;

    Replicated_Corpus()
    {
        folder = fs::temp_directory_path() / ("cfq_catalog_bench_" + std::to_string(::getpid())) / "PROFINET_Catalog";
        fs::create_directories(folder);
        for (int copy = 0; copy < kCopies; ++copy) {
            for (const auto& e : fs::directory_iterator(CFQ_CORPUS_DIR)) {
                if (!e.is_regular_file()) continue;
                const std::string name = cfq::Utf8_From_Path(e.path().filename());
                if (!Is_Catalog_File_Name(name)) continue;
                // "GSDML-..." becomes "GSDML-c07-...": another name, the same order within a copy.
                const auto target =
                    folder / cfq::Path_From_Utf8("GSDML-c" + std::to_string(100 + copy).substr(1) + name.substr(5));
                fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing);
                fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
                xml_bytes += static_cast<std::int64_t>(fs::file_size(target));
                ++files;
            }
        }
    }
    ~Replicated_Corpus()
    {
        std::error_code ec;
        fs::remove_all(folder.parent_path(), ec);
    }
};

const Replicated_Corpus& Corpus()
{
    static const Replicated_Corpus corpus;
    return corpus;
}

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS"); 0 when unknown.
double Status_KiB(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    return 0;
}

// Starts a new peak of resident memory (Linux: "5" resets VmHWM to VmRSS).
void Reset_Peak()
{
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Bytes the tree's own data takes (strings and nodes), without allocator slack.
double Catalog_Bytes(const TPROFINET_Catalog& c)
{
    const auto text = [](const std::string& s) { return sizeof(std::string) + (s.capacity() > 15 ? s.capacity() : 0); };
    double n = 0;
    for (const auto& m : c.MainFamily_list)
        for (const auto& v : m->Vendor_List)
            for (const auto& p : v->ProductFamily_List)
                for (const auto& e : p->GSDML_List) {
                    const auto& s = e->GSDML;
                    n += sizeof(TCat_GSDML) + text(s.GSDML_FileName) + text(s.GSDML_Path) + text(s.MainFamily) +
                         text(s.ProductFamily) + text(s.Vendor);
                    for (const auto& d : s.Daps)
                        n += text(d.ID) + text(d.Name) + text(d.CategoryRef) + text(d.Category) + text(d.SubCategory);
                }
    return n;
}

void Load(benchmark::State& state, unsigned threads, bool warm)
{
    const auto& corpus = Corpus();
    const fs::path cache = Catalog_Cache_File(corpus.folder);
    fs::remove(cache);
    if (warm) {
        TPROFINET_Catalog first;
        Load_Catalog(first, corpus.folder, {.Cache_File = cache});
    }
    double peak_mib = 0, kept_mib = 0, catalog_mib = 0;
    std::size_t filed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Reset_Peak();
        const double rss_before = Status_KiB("VmRSS");
        state.ResumeTiming();
        auto catalog = std::make_unique<TPROFINET_Catalog>();
        const TLoad_Result r =
            Load_Catalog(*catalog, corpus.folder, {.Threads = threads, .Cache_File = warm ? cache : fs::path()});
        state.PauseTiming();
        ::malloc_trim(0);
        peak_mib = (Status_KiB("VmHWM") - rss_before) / 1024.0;
        kept_mib = (Status_KiB("VmRSS") - rss_before) / 1024.0;
        catalog_mib = Catalog_Bytes(*catalog) / (1024.0 * 1024.0);
        filed = catalog->Count();
        if (r.Files_Found != corpus.files) state.SkipWithError("not every file was found");
        catalog.reset();
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(corpus.files);
    state.counters["filed"] = static_cast<double>(filed);
    state.counters["xml_MiB"] = static_cast<double>(corpus.xml_bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = peak_mib;
    state.counters["kept_rss_MiB"] = kept_mib;
    state.counters["catalog_MiB"] = catalog_mib;
}

void BM_Catalog_Cold_One_Thread(benchmark::State& state) { Load(state, 1, false); }
void BM_Catalog_Cold_All_Threads(benchmark::State& state) { Load(state, 0, false); }
void BM_Catalog_Warm_From_Cache(benchmark::State& state) { Load(state, 0, true); }

BENCHMARK(BM_Catalog_Cold_One_Thread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK(BM_Catalog_Cold_All_Threads)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);
BENCHMARK(BM_Catalog_Warm_From_Cache)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(10);

}  // namespace
