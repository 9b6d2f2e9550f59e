// Decoding every corpus GSDML file into the model, side by side with parsing
// the same bytes with pugixml alone (default options). The ratio of the two
// is what the model building costs on top of the parse; the ratio to the
// parse followed by a bare visit of the tree is what the model itself costs.
//
// pugixml converts a file declared in ISO-8859-1 itself, with a per-character
// loop that costs more than the decoder's own conversion; the second
// comparison, BM_Pugixml_Parse_Utf8, parses the same text already turned into
// UTF-8 before timing, so that the ratio to it is the decoder's whole cost on
// top of a parse that converts nothing.
//
// Both sides start every pass from the same allocator state: the corpus is
// read before timing starts, and the heap keeps what it once mapped (glibc
// would otherwise hand each freed block of a large file back to the system
// and the next pass would pay page faults for it again, which is the
// allocator's cost, not the parser's).
#include "core/gsdml/gsdml_model.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_encoding.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Corpus_File {
    std::string folder;  // with the separator
    std::string name;
    std::string bytes;
    std::string utf8;  // the same text in UTF-8
};

// The bytes in UTF-8: a file whose declaration names a single-byte code page
// is converted (the corpus holds no UTF-16 or UTF-32 files).
std::string Utf8_Text(const std::string& bytes)
{
    std::string text = bytes;
    const std::string_view decl = std::string_view(bytes).substr(0, bytes.find("?>"));
    const auto at = decl.find("encoding=");
    if (at != std::string_view::npos && at + 10 < decl.size()) {
        const std::string_view rest = decl.substr(at + 10);
        if (const auto page = cfq::Code_Page_Named(rest.substr(0, rest.find(decl[at + 9]))))
            cfq::Single_Byte_To_Utf8_In_Place(text, *page);
    }
    return text;
}

const std::vector<Corpus_File>& Corpus()
{
    static const std::vector<Corpus_File> files = [] {
        std::vector<Corpus_File> out;
        for (const auto& entry : std::filesystem::directory_iterator(CFQ_CORPUS_DIR)) {
            if (entry.path().extension() != ".xml") continue;
            auto bytes = cfq::Read_Whole_File(entry.path());
            auto utf8 = Utf8_Text(bytes);
            out.push_back({std::string(CFQ_CORPUS_DIR) + "/", cfq::Utf8_From_Path(entry.path().filename()),
                           std::move(bytes), std::move(utf8)});
        }
        return out;
    }();
    return files;
}

// Large blocks come from the heap and freed memory stays mapped, for every
// benchmark of this program alike.
[[maybe_unused]] const bool kHeap_Kept = [] {
#ifdef __GLIBC__
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // the largest glibc takes
    ::mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
#endif
    return true;
}();

std::int64_t Corpus_Bytes()
{
    std::int64_t n = 0;
    for (const auto& f : Corpus()) n += static_cast<std::int64_t>(f.bytes.size());
    return n;
}

// The least any reader of pugixml's tree pays on top of the parse: every
// element and attribute visited once through the library's interface, each
// name measured and each value's first byte read, nothing built. The decoder
// visits most of the tree, so this is a floor for its walk.
std::size_t Visit(const pugi::xml_node& node)
{
    std::size_t sum = 0;
    for (auto a = node.first_attribute(); a; a = a.next_attribute())
        sum += std::strlen(a.name()) + static_cast<unsigned char>(a.value()[0]);
    for (auto c = node.first_child(); c; c = c.next_sibling()) sum += Visit(c);
    return sum;
}

// pugixml's parse of each file's bytes (copied into the parser's own
// buffer), then, with `visit`, the bare visit of its tree.
void Parse_Corpus(benchmark::State& state, bool visit)
{
    const auto& corpus = Corpus();
    for (auto _ : state) {
        for (const auto& f : corpus) {
            pugi::xml_document doc;
            const auto result = doc.load_buffer(f.bytes.data(), f.bytes.size(), pugi::parse_default);
            benchmark::DoNotOptimize(result.status);
            if (visit) benchmark::DoNotOptimize(Visit(doc));
        }
    }
    state.SetBytesProcessed(state.iterations() * Corpus_Bytes());
}

// pugixml alone.
void BM_Pugixml_Parse_Only(benchmark::State& state) { Parse_Corpus(state, false); }
BENCHMARK(BM_Pugixml_Parse_Only)->Unit(benchmark::kMillisecond);

// pugixml alone on the same text in UTF-8 (converted before timing): copied
// into the parser's buffer and parsed, nothing converted.
void BM_Pugixml_Parse_Utf8(benchmark::State& state)
{
    const auto& corpus = Corpus();
    for (auto _ : state) {
        for (const auto& f : corpus) {
            pugi::xml_document doc;
            const auto result = doc.load_buffer(f.utf8.data(), f.utf8.size(), pugi::parse_default, pugi::encoding_utf8);
            benchmark::DoNotOptimize(result.status);
        }
    }
    state.SetBytesProcessed(state.iterations() * Corpus_Bytes());
}
BENCHMARK(BM_Pugixml_Parse_Utf8)->Unit(benchmark::kMillisecond);

// pugixml's parse followed by the bare visit of its tree.
void BM_Pugixml_Parse_And_Visit(benchmark::State& state) { Parse_Corpus(state, true); }
BENCHMARK(BM_Pugixml_Parse_And_Visit)->Unit(benchmark::kMillisecond);

// The decoder on the same bytes in memory (one copy handed over, parsed in place).
void BM_Decode_GSDML_Bytes(benchmark::State& state)
{
    const auto& corpus = Corpus();
    for (auto _ : state) {
        for (const auto& f : corpus) {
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
    const auto& corpus = Corpus();
    for (auto _ : state) {
        for (const auto& f : corpus) {
            cfq::gsdml::TGSDML gsdml;
            benchmark::DoNotOptimize(gsdml.Decode_GSDML(f.folder, f.name));
        }
    }
    state.SetBytesProcessed(state.iterations() * Corpus_Bytes());
}
BENCHMARK(BM_Decode_GSDML_File)->Unit(benchmark::kMillisecond);

}  // namespace
