// Opening the process-image window on a project of ten devices (real
// descriptions, a module in every free slot) and full CAN tables (512 rules
// each way, eight bytes each): the window made, the project compiled in
// memory and shown, and its first paint; beside it the in-memory compile and
// map alone, the share the window cannot save.
#include "gui/image/process_image_dialog.h"

#include "core/network/network_file.h"
#include "core/network/network_model.h"
#include "core/project/project_map.h"

#include <benchmark/benchmark.h>
#include <QPixmap>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace cfq;

const char* const kDescriptions[] = {
    "GSDML-V2.25-Siemens-ET200S-20191007.xml",
    "GSDML-V2.1-Bosch Rexroth AG-011F-Indradrive_02V02-20180110.xml",
    "GSDML-V2.2-Advantech-ADAM6100-20111216.xml",
    "GSDML-V2.33-Balluff-BNI-PNT-507-005-Z040-20180901.xml",
    "GSDML-V2.34-SEW-MOVI-C-Decentralized-Electronics-20200731-071447.xml",
    "GSDML-V2.4-RT-Labs-P-Net-Sample-App-20230424.xml",
    "gsdml-v2.34-festo-cpx-20230831.xml",
    "gsdml-v2.3-smc-ex600-20130220.xml",
    "GSDML-V2.31-ur-UR-20160505.xml",
    "gsdml-v2.25-keyence-sr-750-20121220.xml",
};

// 512 rules of eight bytes over the first `size` positions of their image.
std::string Rules(const char* root, bool send, int size)
{
    std::string xml = std::string("<") + root + ">\n";
    for (int r = 0; r < 512; ++r) {
        xml += "<row Enable=\"Y\" COBID=\"" + std::to_string(r + (send ? 1024 : 0)) +
               "\" CAN_Type=\"2.0A (11 bits)\" Dim=\"8\" TimeOut=\"0\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"N\" "
               "Time=\"0\"";
        for (int b = 0; b < 8; ++b)
            xml += " Byte" + std::to_string(b + 1) + "=\"" + std::to_string((r * 8 + b) % size) + "\"";
        xml += " Mnemonic=\"frame " + std::to_string(r + 1) + "\"/>\n";
    }
    return xml + "</" + root + ">\n";
}

struct Bench_Project {
    Bench_Project()
    {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("cfq_image_gui_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(folder / network::kGSDML_Folder_Name);
        std::ofstream(folder / "ParGen.xml")
            << "<Par_Gen><PROFINET_Master_NAME_STA>plc</PROFINET_Master_NAME_STA></Par_Gen>";
        std::ofstream(folder / "CAN_Rec_Frames.xml") << Rules("Receive_Frames", false, 1440);
        std::ofstream(folder / "CAN_Send_Frames.xml") << Rules("Transmit_Frames", true, 2300);
        const std::filesystem::path corpus = CFQ_CORPUS_DIR;
        network::TPROFINET_Device_List devices;
        for (const char* name : kDescriptions) {
            auto g = std::make_unique<gsdml::TGSDML>();
            if (!g->Decode_GSDML(corpus.string() + "/", name)) continue;
            const auto& dap = g->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList.at(0);
            auto d = network::Build_PROFINET_Device(std::move(g), dap);
            for (auto& slot : d->SlotList)
                if (!slot.Fixed && !slot.Selected_Module && !slot.ModulesList.empty())
                    slot.Select_Module(slot.ModulesList.front());
            d->NameOfStation = "dev-" + std::to_string(devices.size() + 1);
            d->IPAddress = "127.0.0." + std::to_string(devices.size() + 11);  // compiled only: nothing is sent
            std::filesystem::copy_file(corpus / name, folder / network::kGSDML_Folder_Name / name);
            devices.push_back(std::move(d));
        }
        network::Save_PROFINET_Network_Project(folder / network::kNetwork_File_Name, devices);
        state.Project_Name = "bench";
        state.Project_Folder = folder;
        state.Set_Files();
    }
    ~Bench_Project()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // Skips the benchmark unless the project compiles with every device.
    bool Compiles(benchmark::State& bench) const
    {
        const auto result = project::Map_Project(folder, catalog);
        if (!result.Map || result.Map->Layout.Devices.size() != std::size(kDescriptions)) {
            bench.SkipWithError(
                ("the project does not compile with ten devices: " + result.Compile.Error_Message(catalog)).c_str());
            return false;
        }
        return true;
    }

    std::filesystem::path folder;
    TApp_State state;
    TMessage_Catalog catalog;
    gui::TGui_Context ctx{state, catalog};
};

void BM_Map_Project(benchmark::State& state)
{
    Bench_Project project;
    if (!project.Compiles(state)) return;
    for (auto _ : state) benchmark::DoNotOptimize(project::Map_Project(project.folder, project.catalog));
}

// What the user waits for: the window made, the map shown, the first paint.
void BM_Open_Window(benchmark::State& state)
{
    Bench_Project project;
    if (!project.Compiles(state)) return;
    for (auto _ : state) {
        gui::TFProcessImage window(project.ctx);
        window.FormShow();
        QPixmap shot = window.grab();
        benchmark::DoNotOptimize(shot);
    }
}

BENCHMARK(BM_Map_Project)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Window)->Unit(benchmark::kMillisecond);

}  // namespace
