// A fuzzed network file compiled into both banks in memory, in a project
// folder with a ParGen.xml, two CAN tables and the sample description in its
// GSDML folder; the banks are then decoded again as inspect reads them. The
// compile reports every failure in its result.
#include "fuzz_support.h"

#include "core/image/bank_decode.h"
#include "core/image/compile_image.h"
#include "core/network/network_file.h"

namespace {

const std::filesystem::path& Compile_Project()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path& project = cfq::fuzz::Project_Folder();
        cfq::fuzz::Put_File(project / "ParGen.xml",
                            "<Par_Gen><PROFINET_Master_NAME_STA>plc</PROFINET_Master_NAME_STA></Par_Gen>");
        cfq::fuzz::Put_File(project / "CAN_Rec_Frames.xml",
                            R"x(<Receive_Frames><row Enable="Y" COBID="0x181" CAN_Type="2.0A (11 bits)" Dim="2" )x"
                            R"x(TimeOut="500" Byte1="0" Byte2="1" Mnemonic="in"/></Receive_Frames>)x");
        cfq::fuzz::Put_File(project / "CAN_Send_Frames.xml",
                            R"x(<Transmit_Frames><row Enable="Y" COBID="0x201" CAN_Type="2.0A (11 bits)" Dim="2" )x"
                            R"x(OnChange="Y" OnCMD="N" OnTimer="Y" Time="100" Byte1="0" Byte2="1" Mnemonic="out"/>)x"
                            R"x(</Transmit_Frames>)x");
        return project;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path& project = Compile_Project();
    cfq::fuzz::Put_File(project / cfq::network::kNetwork_File_Name, cfq::fuzz::Bytes_Of(data, size));
    const cfq::TCompile_Result result = cfq::Compile_Image(cfq::TCompile_Input::For_Project(project));
    if (result.Ok()) {
        // What the compile writes, inspect must read.
        (void)cfq::Decode_Bank1(result.Banks->Bank1);
        (void)cfq::Decode_Bank2(result.Banks->Bank2);
    }
    return 0;
}
