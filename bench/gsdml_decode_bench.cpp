// Decoding every corpus GSDML file into the model, side by side with parsing
// the same bytes with pugixml alone (default options). The ratio of the two
// is what the model building costs on top of the parse.
#include "core/gsdml/gsdml_model.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Corpus_File {
    std::string folder;  // with the separator
    std::string name;
    std::string bytes;
};

const std::vector<Corpus_File>& Corpus()
{
    static const std::vector<Corpus_File> files = [] {
        std::vector<Corpus_File> out;
        for (const auto& entry : std::filesystem::directory_iterator(CFQ_CORPUS_DIR)) {
            if (entry.path().extension() != ".xml") continue;
            out.push_back({std::string(CFQ_CORPUS_DIR) + "/", cfq::Utf8_From_Path(entry.path().filename()),
                           cfq::Read_Whole_File(entry.path())});
        }
        return out;
    }();
    return files;
}

std::int64_t Corpus_Bytes()
{
    std::int64_t n = 0;
    for (const auto& f : Corpus()) n += static_cast<std::int64_t>(f.bytes.size());
    return n;
}

// pugixml alone: the bytes are copied into the parser's own buffer.
void BM_Pugixml_Parse_Only(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto& f : Corpus()) {
            pugi::xml_document doc;
            const auto result = doc.load_buffer(f.bytes.data(), f.bytes.size(), pugi::parse_default);
            benchmark::DoNotOptimize(result.status);
        }
    }
    state.SetBytesProcessed(state.iterations() * Corpus_Bytes());
}
BENCHMARK(BM_Pugixml_Parse_Only)->Unit(benchmark::kMillisecond);

// The decoder on the same bytes in memory (one copy handed over, parsed in place).
void BM_Decode_GSDML_Bytes(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto& f : Corpus()) {
            cfq::gsdml::TGSDML gsdml;
            benchmark::DoNotOptimize(gsdml.Decode_GSDML_Bytes(f.bytes, f.name));
        }
    }
    state.SetBytesProcessed(state.iterations() * Corpus_Bytes());
}
BENCHMARK(BM_Decode_GSDML_Bytes)->Unit(benchmark::kMillisecond);

// The decoder as callers use it, reading each file from disk.
void BM_Decode_GSDML_File(benchmark::State& state)
{
    for (auto _ : state) {
        for (const auto& f : Corpus()) {
            cfq::gsdml::TGSDML gsdml;
            benchmark::DoNotOptimize(gsdml.Decode_GSDML(f.folder, f.name));
        }
    }
    state.SetBytesProcessed(state.iterations() * Corpus_Bytes());
}
BENCHMARK(BM_Decode_GSDML_File)->Unit(benchmark::kMillisecond);

}  // namespace
