/*
 * Builds a test project on disk: the sample GSDML copied into the project's GSDML folder, a
 * ParGen.xml naming the master, and a network file with one configured device per station name.
 * First_Data_Position then searches a compiled image map for a device's data byte 0.
 */
#include "support/sample_network.h"

#include "core/gsdml/gsdml_model.h"
#include "core/network/network_file.h"
#include "core/network/network_model.h"
#include "core/network/sample_device.h"
#include "support/temp_folder.h"

#include <stdexcept>

namespace cfq::test {

void Write_Sample_Network(const std::filesystem::path& project_folder, const std::vector<std::string>& stations)
{
    const auto gsdml_folder = project_folder / network::kGSDML_Folder_Name;
    std::filesystem::create_directories(gsdml_folder);
    const std::string name(network::Sample_GSDML_File_Name());
    Write_Text(gsdml_folder / name, network::Sample_GSDML_Bytes());
    Write_Text(project_folder / "ParGen.xml",
               "<Par_Gen><PROFINET_Master_NAME_STA>plc</PROFINET_Master_NAME_STA></Par_Gen>");
    network::TPROFINET_Device_List devices;
    for (std::size_t i = 0; i < stations.size(); ++i) {
        auto gsdml = std::make_unique<gsdml::TGSDML>();
        // The description is decoded again for each device because its unique_ptr is moved into
        // the device built from it.
        if (!gsdml->Decode_GSDML(gsdml_folder.string() + "/", name))
            throw std::runtime_error("the sample description did not decode");
        const auto& dap = gsdml->ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList.at(0);
        auto device = network::Build_PROFINET_Device(std::move(gsdml), dap);
        // Each free slot that offers modules gets the first one, while fixed slots and slots that
        // already have a module are left as they are.
        for (auto& slot : device->SlotList)
            if (!slot.Fixed && !slot.Selected_Module && !slot.ModulesList.empty())
                slot.Select_Module(slot.ModulesList.front());
        device->NameOfStation = stations[i];
        device->IPAddress = "127.0.0." + std::to_string(i + 11);
        devices.push_back(std::move(device));
    }
    network::Save_PROFINET_Network_Project(project_folder / network::kNetwork_File_Name, devices);
}

int First_Data_Position(const TImage_Map& map, bool input, int device)
{
    const auto& image = input ? map.Input : map.Output;
    for (std::size_t p = 0; p < image.Cells.size(); ++p)
        for (const auto& e : input ? image.Cells[p].Writers : image.Cells[p].Readers)
            if (!e.CAN && e.Device == device && e.Role == network::TImage_Role::Data && e.Byte == 0)
                return static_cast<int>(p);
    return -1;
}

}  // namespace cfq::test
