// PROFINET_Master_Network.xml in a project folder whose GSDML folder holds the
// sample description, so that each device naming it is rebuilt from it. The
// reader reports what it cannot read in its result; it refuses nothing.
#include "fuzz_support.h"

#include "core/messages/message_catalog.h"
#include "core/network/network_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const cfq::TMessage_Catalog catalog;
    const std::filesystem::path& project = cfq::fuzz::Project_Folder();
    const std::filesystem::path file =
        cfq::fuzz::Put_File(project / cfq::network::kNetwork_File_Name, cfq::fuzz::Bytes_Of(data, size));
    cfq::network::TNetwork_Load_Result result =
        cfq::network::Load_PROFINET_Network_Project(file, project / cfq::network::kGSDML_Folder_Name, catalog);
    const cfq::network::TPROFINET_Device_List devices = cfq::network::Take_Devices(result);
    (void)cfq::network::PROFINET_Network_Xml(devices);
    return 0;
}
