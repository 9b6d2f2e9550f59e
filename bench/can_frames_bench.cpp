// A full CAN frame table (512 rows, every data byte used): reading the file
// into the table, checking it and writing it, next to a bare pugixml parse of
// the same bytes.
#include "core/can/can_frame_rules.h"

#include "core/messages/message_catalog.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <random>
#include <string>

namespace {

using namespace cfq;

// Owns a temporary folder named with a random suffix, created with the object and removed with all
// its contents when the object is destroyed.
class Bench_Folder {
public:
    Bench_Folder()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("cfq_can_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~Bench_Folder()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Arg 0 picks the receive description and any other value the send one.
const TCAN_Frames_Desc& Desc(const benchmark::State& state)
{
    return state.range(0) ? Transmit_CAN_Desc() : Receive_CAN_Desc();
}

// A table of 512 valid rules, each with all eight data bytes.
void Fill_Full(TCAN_Frames& frames)
{
    const auto& d = frames.Desc();
    auto& t = frames.Table();
    for (int r = 1; r <= kCAN_Rows; ++r) {
        // Rows are 1-based. The identifier text is "0x" followed by the decimal 100 + r, so r = 1
        // writes "0x101".
        t.Set_Cell(r, d.Column_Of(TCAN_Field::CobID), "0x" + std::to_string(100 + r));
        // Odd rows are 11-bit frames and even rows 29-bit.
        t.Set_Cell(r, d.Column_Of(TCAN_Field::Type), r % 2 ? kCAN_Type_11 : kCAN_Type_29);
        t.Set_Cell(r, d.Column_Of(TCAN_Field::Dim), "8");
        // These cells are set only when Column_Of gives a nonzero column, that is, only in a table
        // that has the field.
        if (const int c = d.Column_Of(TCAN_Field::TimeOut)) t.Set_Cell(r, c, "500");
        if (const int c = d.Column_Of(TCAN_Field::OnTimer)) t.Set_Cell(r, c, "Y");
        if (const int c = d.Column_Of(TCAN_Field::Time)) t.Set_Cell(r, c, "100");
        for (int n = 0; n < 8; ++n)
            t.Set_Cell(r, d.Column_Of(TCAN_Field::Byte) + n, std::to_string((r * 8 + n) % d.max_byte));
        t.Set_Cell(r, d.Column_Of(TCAN_Field::Mnemonic), "Frame number " + std::to_string(r));
    }
}

// Saves a filled table as "<root_element>.xml" inside dir and returns its path. The file lasts
// only as long as dir.
std::filesystem::path Full_File(const Bench_Folder& dir, const TCAN_Frames_Desc& desc)
{
    TCAN_Frames frames(desc);
    Fill_Full(frames);
    const auto file = dir.path() / (std::string(desc.root_element) + ".xml");
    frames.Save_File(file);
    return file;
}

void BM_Pugixml_Parse(benchmark::State& state)
{
    Bench_Folder dir;
    // The file is read into memory before timing, so the loop times the parse alone.
    const std::string bytes = Read_Whole_File(Full_File(dir, Desc(state)));
    for (auto _ : state) {
        pugi::xml_document doc;
        auto result = doc.load_buffer(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(std::to_string(bytes.size()) + " bytes");
}

void BM_Load_And_Fill(benchmark::State& state)
{
    Bench_Folder dir;
    const auto file = Full_File(dir, Desc(state));
    TCAN_Frames frames(Desc(state));
    for (auto _ : state) {
        // Every pass loads the same file into the same frames object.
        auto result = frames.Load_File(file);
        benchmark::DoNotOptimize(result);
    }
}

void BM_Check(benchmark::State& state)
{
    TMessage_Catalog catalog;
    TCAN_Frames frames(Desc(state));
    Fill_Full(frames);
    for (auto _ : state) {
        auto result = frames.Controllo_Dati(catalog);
        // A failed check stops the benchmark with the check's own message.
        if (!result.ok) state.SkipWithError(result.message.c_str());
        benchmark::DoNotOptimize(result);
    }
}

void BM_Check_And_Save(benchmark::State& state)
{
    Bench_Folder dir;
    TMessage_Catalog catalog;
    TCAN_Frames frames(Desc(state));
    Fill_Full(frames);
    const auto file = dir.path() / "out.xml";
    for (auto _ : state) {
        auto result = frames.Controllo_Dati(catalog);
        if (!result.ok) state.SkipWithError(result.message.c_str());
        // Every pass overwrites the same out.xml.
        frames.Save_File(file);
    }
}

// Arg 0: receive table, 1: send table.
BENCHMARK(BM_Pugixml_Parse)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load_And_Fill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Check)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Check_And_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
