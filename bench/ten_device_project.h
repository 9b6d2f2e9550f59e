// A project folder for the benchmarks: ten PROFINET devices of ten makers
// from the description corpus, a module in every free slot, each with its
// description copy in GSDML/ (or all but one), and CAN tables written by
// the benchmark. The folder is removed at the end.
#pragma once

#include "core/network/network_file.h"
#include "core/network/network_model.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace cfq::bench {

inline const char* const kTen_Devices[] = {
    "GSDML-V2.25-Siemens-ET200S-20191007.xml",
    "GSDML-V2.1-Bosch Rexroth AG-011F-Indradrive_01V01-20110705.xml",
    "GSDML-V2.2-Advantech-ADAM6100-20111216.xml",
    "GSDML-V2.2-DESOUTTER-PRT-20100408.xml",
    "GSDML-V2.33-Balluff-BNI-PNT-507-005-Z040-20180901.xml",
    "GSDML-V2.33-KUKA-KRC4-ProfiNet_5.0-20181102.xml",  // the copy left out when one is
    "GSDML-V2.34-SEW-MOVI-C-Decentralized-Electronics-20200731-071447.xml",
    "GSDML-V2.4-RT-Labs-P-Net-Sample-App-20230424.xml",
    "GSDML-V2.43-ABB-Robotics-OmniCore-20230327.xml",
    "gsdml-v2.25-keyence-sr-750-20121220.xml",
};
inline constexpr std::size_t kWithout_Copy = 5;

// `n` enabled rows of eight bytes for either frame file (each file reads the
// attributes it knows), identifiers 0 to n - 1; byte b (0 to 7) of row r at
// position(r, b).
inline std::string CAN_Rows(int n, const std::function<int(int row, int byte)>& position)
{
    std::string rows;
    for (int r = 0; r < n; ++r) {
        rows += "<row Enable=\"Y\" COBID=\"" + std::to_string(r) +
                "\" CAN_Type=\"2.0A (11 bits)\" Dim=\"8\" TimeOut=\"0\" OnChange=\"Y\" OnCMD=\"N\" OnTimer=\"Y\" "
                "Time=\"100\"";
        for (int b = 0; b < 8; ++b)
            rows += " Byte" + std::to_string(b + 1) + "=\"" + std::to_string(position(r, b)) + "\"";
        rows += " Mnemonic=\"frame\"/>\n";
    }
    return rows;
}

struct Ten_Device_Project {
    explicit Ten_Device_Project(bool leave_one_copy_out)
    {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("cfq_device_bench_" + std::to_string(rd()));
        std::filesystem::create_directories(folder / "GSDML");
        std::ofstream(folder / "ParGen.xml")
            << "<Par_Gen><PROFINET_Master_NAME_STA>plc</PROFINET_Master_NAME_STA></Par_Gen>";
        const std::filesystem::path corpus = CFQ_CORPUS_DIR;
        network::TPROFINET_Device_List devices;
        for (std::size_t i = 0; i < std::size(kTen_Devices); ++i) {
            auto g = std::make_unique<gsdml::TGSDML>();
            if (!g->Decode_GSDML(corpus.string() + "/", kTen_Devices[i])) continue;
            const auto& dap = g->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList.at(0);
            auto d = network::Build_PROFINET_Device(std::move(g), dap);
            for (auto& slot : d->SlotList)  // a module in every free slot
                if (!slot.Fixed && !slot.ModulesList.empty()) slot.Select_Module(slot.ModulesList.front());
            d->NameOfStation = "dev-" + std::to_string(i + 1);
            d->IPAddress = "127.0.0." + std::to_string(i + 11);  // compiled only: nothing is sent to it
            if (!leave_one_copy_out || i != kWithout_Copy) {
                std::filesystem::copy_file(corpus / kTen_Devices[i], folder / "GSDML" / kTen_Devices[i]);
                copies.push_back(kTen_Devices[i]);
            }
            devices.push_back(std::move(d));
        }
        network::Save_PROFINET_Network_Project(folder / network::kNetwork_File_Name, devices);
    }
    ~Ten_Device_Project()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Ten_Device_Project(const Ten_Device_Project&) = delete;
    Ten_Device_Project& operator=(const Ten_Device_Project&) = delete;

    void Write_CAN(const std::string& receive_rows, const std::string& send_rows) const
    {
        std::ofstream(folder / "CAN_Rec_Frames.xml") << "<Receive_Frames>" + receive_rows + "</Receive_Frames>";
        std::ofstream(folder / "CAN_Send_Frames.xml") << "<Transmit_Frames>" + send_rows + "</Transmit_Frames>";
    }

    std::filesystem::path folder;
    std::vector<std::string> copies;
};

}  // namespace cfq::bench
