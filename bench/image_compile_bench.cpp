// Compile time of a project without CAN frames against one whose CAN table is
// full (512 received and 512 sent rules), and the bank 2 reader on the result.
#include "core/image/bank_decode.h"
#include "core/image/compile_image.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Holds a temporary project folder with ParGen.xml and, only when rules_per_file is above zero,
// both CAN frame files of that many rows each; with zero no CAN file is written at all, which is
// the Arg(0) case below.
struct Bench_Project {
    explicit Bench_Project(int rules_per_file)
    {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("cfq_image_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(folder);
        Write(folder / "ParGen.xml", "<Par_Gen><PROFINET_Master_NAME_STA>plc</PROFINET_Master_NAME_STA></Par_Gen>");
        if (rules_per_file > 0) {
            Write(folder / "CAN_Rec_Frames.xml", "<Receive_Frames>" + Rows(rules_per_file) + "</Receive_Frames>");
            Write(folder / "CAN_Send_Frames.xml", "<Transmit_Frames>" + Rows(rules_per_file) + "</Transmit_Frames>");
        }
    }
    ~Bench_Project()
    {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Gives n rows with identifiers 0 to n - 1, every row carrying the same eight bytes at
    // positions 0 to 7.
    static std::string Rows(int n)
    {
        std::string rows;
        for (int i = 0; i < n; ++i)
            rows += "<row Enable=\"Y\" COBID=\"" + std::to_string(i) +
                    "\" CAN_Type=\"2.0A (11 bits)\" Dim=\"8\" TimeOut=\"0\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" "
                    "Time=\"100\" Byte1=\"0\" Byte2=\"1\" Byte3=\"2\" Byte4=\"3\" Byte5=\"4\" Byte6=\"5\" Byte7=\"6\" "
                    "Byte8=\"7\" Mnemonic=\"frame\"/>\n";
        return rows;
    }
    static void Write(const std::filesystem::path& f, const std::string& text) { std::ofstream(f) << text; }

    std::filesystem::path folder;
};

void Compile(benchmark::State& state)
{
    const Bench_Project project(static_cast<int>(state.range(0)));
    // The input is built once, outside the loop, so each iteration times only Compile_Image.
    const auto input = cfq::TCompile_Input::For_Project(project.folder);
    for (auto _ : state) {
        auto result = cfq::Compile_Image(input);
        if (!result.Ok()) state.SkipWithError(result.Error.c_str());
        benchmark::DoNotOptimize(result);
    }
}
// The two arguments set rules_per_file: 0 for a project without CAN frames, 512 for a full table
// in each direction.
BENCHMARK(Compile)->Arg(0)->Arg(512)->Unit(benchmark::kMicrosecond);

void Decode_Bank2(benchmark::State& state)
{
    const Bench_Project project(512);
    // Compiled once before the loop, so only reading bank 2 back is timed.
    const auto result = cfq::Compile_Image(cfq::TCompile_Input::For_Project(project.folder));
    for (auto _ : state) benchmark::DoNotOptimize(cfq::Decode_Bank2(result.Banks->Bank2));
}
BENCHMARK(Decode_Bank2)->Unit(benchmark::kMicrosecond);

}  // namespace
