// Compile time of a project with ten PROFINET devices of ten makers (one of
// them without its description copy) and a full CAN table, beside the time
// to decode the nine description copies alone: the devices' own part of the
// compile should stay small beside the decoding.
#include "core/image/compile_image.h"
#include "core/network/network_file.h"
#include "core/network/network_model.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const kDevices[] = {
    "GSDML-V2.25-Siemens-ET200S-20191007.xml",
    "GSDML-V2.1-Bosch Rexroth AG-011F-Indradrive_01V01-20110705.xml",
    "GSDML-V2.2-Advantech-ADAM6100-20111216.xml",
    "GSDML-V2.2-DESOUTTER-PRT-20100408.xml",
    "GSDML-V2.33-Balluff-BNI-PNT-507-005-Z040-20180901.xml",
    "GSDML-V2.33-KUKA-KRC4-ProfiNet_5.0-20181102.xml",  // its copy is left out
    "GSDML-V2.34-SEW-MOVI-C-Decentralized-Electronics-20200731-071447.xml",
    "GSDML-V2.4-RT-Labs-P-Net-Sample-App-20230424.xml",
    "GSDML-V2.43-ABB-Robotics-OmniCore-20230327.xml",
    "gsdml-v2.25-keyence-sr-750-20121220.xml",
};
constexpr std::size_t kWithout_Copy = 5;

std::string Rows(int n)
{
    std::string rows;
    for (int i = 0; i < n; ++i)
        rows += "<row Enable=\"Y\" COBID=\"" + std::to_string(i) +
                "\" CAN_Type=\"2.0A (11 bits)\" Dim=\"8\" TimeOut=\"0\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" "
                "Time=\"100\" Byte1=\"0\" Byte2=\"1\" Byte3=\"2\" Byte4=\"3\" Byte5=\"4\" Byte6=\"5\" Byte7=\"6\" "
                "Byte8=\"7\" Mnemonic=\"frame\"/>\n";
    return rows;
}

struct Ten_Device_Project {
    Ten_Device_Project()
    {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("cfq_device_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(folder / "GSDML");
        std::ofstream(folder / "ParGen.xml")
            << "<Par_Gen><PROFINET_Master_NAME_STA>plc</PROFINET_Master_NAME_STA></Par_Gen>";
        std::ofstream(folder / "CAN_Rec_Frames.xml") << "<Receive_Frames>" + Rows(512) + "</Receive_Frames>";
        std::ofstream(folder / "CAN_Send_Frames.xml") << "<Transmit_Frames>" + Rows(512) + "</Transmit_Frames>";
        const std::filesystem::path corpus = CFQ_CORPUS_DIR;
        cfq::network::TPROFINET_Device_List devices;
        for (std::size_t i = 0; i < std::size(kDevices); ++i) {
            auto g = std::make_unique<cfq::gsdml::TGSDML>();
            if (!g->Decode_GSDML(corpus.string() + "/", kDevices[i])) continue;
            const auto& dap = g->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList.at(0);
            auto d = cfq::network::Build_PROFINET_Device(std::move(g), dap);
            for (auto& slot : d->SlotList)  // a module in every free slot
                if (!slot.Fixed && !slot.ModulesList.empty()) slot.Select_Module(slot.ModulesList.front());
            d->NameOfStation = "dev-" + std::to_string(i + 1);
            d->IPAddress = "127.0.0." + std::to_string(i + 11);  // compiled only: nothing is sent to it
            if (i != kWithout_Copy) {
                std::filesystem::copy_file(corpus / kDevices[i], folder / "GSDML" / kDevices[i]);
                copies.push_back(kDevices[i]);
            }
            devices.push_back(std::move(d));
        }
        cfq::network::Save_PROFINET_Network_Project(folder / cfq::network::kNetwork_File_Name, devices);
    }
    ~Ten_Device_Project()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path folder;
    std::vector<std::string> copies;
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
