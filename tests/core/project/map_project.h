// A project for the process-image map tests: a head description with an
// access point and two modules, devices of it as the network dialog writes
// them, and CAN rules over their positions.
#pragma once

#include "core/gsdml/gsdml_fixture.h"
#include "support/temp_folder.h"
#include "support/writable_copy.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::test {

// A head with an access point (one virtual submodule without data) and two
// modules: MIX (4 input bytes: Speed and Torque, 2 output bytes: Setpoint)
// and OUT2 (2 output bytes, one Unsigned16 "Valve").
inline std::string Head_Description()
{
    gsdml::test::Fixture f;
    f.dap_list = "<DeviceAccessPointList>" +
                 gsdml::test::Dap(R"(ID="DAP1" ModuleIdentNumber="0x80000001" FixedInSlots="0")",
                                  R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="IF" SubmoduleIdentNumber="1" )"
                                  R"(FixedInSubslots="1"><IOData/><ModuleInfo><Name TextId="T_If"/>)"
                                  R"(<InfoText TextId="T_Info"/></ModuleInfo></VirtualSubmoduleItem>)"
                                  R"(</VirtualSubmoduleList>)") +
                 "</DeviceAccessPointList>";
    const auto module = [](const char* id, const char* ident, const char* name, const char* sub, const char* io) {
        return std::string(R"(<ModuleItem ID=")") + id + R"(" ModuleIdentNumber=")" + ident +
               R"("><ModuleInfo><Name TextId=")" + name + R"("/><InfoText TextId="T_Info"/></ModuleInfo>)" +
               R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID=")" + sub + R"(" SubmoduleIdentNumber="2"><IOData>)" +
               io + R"(</IOData><ModuleInfo><Name TextId=")" + name +
               R"(_S"/><InfoText TextId="T_Info"/></ModuleInfo></VirtualSubmoduleItem></VirtualSubmoduleList>)" +
               "</ModuleItem>";
    };
    f.process = "<ModuleList>" +
                module("MIX", "0x10", "T_Mix", "SMX",
                       R"(<Input><DataItem DataType="Unsigned16" TextId="T_Speed"/>)"
                       R"(<DataItem DataType="Unsigned16" TextId="T_Torque"/></Input>)"
                       R"(<Output><DataItem DataType="Unsigned16" TextId="T_Set"/></Output>)") +
                module("OUT2", "0x20", "T_Out", "SO2",
                       R"(<Output><DataItem DataType="Unsigned16" TextId="T_Valve"/></Output>)") +
                "</ModuleList>";
    f.texts = R"(<ExternalTextList><PrimaryLanguage><Text TextId="T_Dap" Value="Head"/>)"
              R"(<Text TextId="T_If" Value="Interface"/><Text TextId="T_Mix" Value="Mixed 4/2"/>)"
              R"(<Text TextId="T_Mix_S" Value="Mixed data"/><Text TextId="T_Out" Value="Valves"/>)"
              R"(<Text TextId="T_Out_S" Value="Valve data"/><Text TextId="T_Speed" Value="Speed"/>)"
              R"(<Text TextId="T_Torque" Value="Torque"/><Text TextId="T_Set" Value="Setpoint"/>)"
              R"(<Text TextId="T_Valve" Value="Valve"/></PrimaryLanguage></ExternalTextList>)";
    return f.Document();
}

inline std::string Subslot(int number, const char* id, int ident, int in, int out, const char* extra = "", int api = 0)
{
    return R"(<Subslot SubslotNumber=")" + std::to_string(number) + R"(" Submodule_ID=")" + id +
           R"(" Submodule_IdentNumber=")" + std::to_string(ident) + R"(" Submodule_LenIN=")" + std::to_string(in) +
           R"(" Submodule_LenOUT=")" + std::to_string(out) + R"(" API=")" + std::to_string(api) +
           R"(" ParameterizationDisallowed="false" )" + extra + "/>";
}

// Device n: the access point's interface (no data), slot 1 MIX, slot 2 OUT2
// (in API `out2_api`).
inline std::string Head_Device(int n, const char* flags = R"(Status="N" Word_Pos="N")", int out2_api = 0)
{
    return R"(<Device GSDML_FileName="head.xml" NameOfStation="io-head-)" + std::to_string(n) +
           R"(" DeviceName="Head" DeviceCategoryRef="" IPAddress="192.168.0.)" + std::to_string(10 + n) +
           R"(" NewSessionSPI="0" UpdateTime="0" SendClock="32" ReductionRadio="2" AnswerTime="0" DAP_ID="DAP1">)"
           R"(<Slots><Slot Module_ID="DAP1" ModuleIdentNumber="2147483649" SlotNumber="0"><Subslots>)" +
           Subslot(1, "IF", 1, 0, 0) +
           R"(</Subslots></Slot><Slot Module_ID="MIX" ModuleIdentNumber="16" )"
           R"(SlotNumber="1"><Subslots>)" +
           Subslot(1, "SMX", 2, 4, 2, flags) +
           R"(</Subslots></Slot><Slot Module_ID="OUT2" ModuleIdentNumber="32" )"
           R"(SlotNumber="2"><Subslots>)" +
           Subslot(1, "SO2", 2, 0, 2, "", out2_api) + "</Subslots></Slot></Slots></Device>";
}

// An enabled CAN rule; an identifier of more than three digits is a 29-bit
// one. The mnemonic is the identifier unless one is given.
inline std::string Frame_Row(const char* cobid, int dim, std::vector<std::string> bytes, const char* extra = "",
                             const std::string& mnemonic = {})
{
    const bool extended = std::string_view(cobid).size() > 5;
    std::string row = R"(<Frame Enable="Y" COBID=")" + std::string(cobid) + R"(" CAN_Type=")" +
                      (extended ? "2.0B (29 bits)" : "2.0A (11 bits)") + R"(" Dim=")" + std::to_string(dim) + "\" " +
                      extra;
    for (std::size_t i = 0; i < 8; ++i)
        row += " Byte" + std::to_string(i + 1) + "=\"" + (i < bytes.size() ? bytes[i] : "None") + "\"";
    std::string text;
    for (const char c : mnemonic.empty() ? std::string(cobid) : mnemonic)
        text += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
    return row + " Mnemonic=\"" + text + "\"/>";
}

// A project folder `Line 3` with the communication settings of the CLI
// fixture, the head's description, no devices and no CAN rules, for a test
// to fill.
struct Map_Project_Folder {
    Map_Project_Folder()
    {
        Copy_Files_Writable(std::filesystem::path(CFQ_CLI_FIXTURES_DIR) / "can_project", folder);
        std::filesystem::create_directories(folder / "GSDML");
        Write_Text(folder / "GSDML" / "head.xml", Head_Description());
        Write_CAN({}, {});
    }

    void Write_Network(const std::string& devices) const
    {
        Write_Text(folder / "PROFINET_Master_Network.xml",
                   "<PROFINET_Master_Network><Network>" + devices + "</Network></PROFINET_Master_Network>");
    }

    void Write_CAN(const std::vector<std::string>& receive, const std::vector<std::string>& send) const
    {
        std::string r = "<CAN_Rec_Frames>", s = "<CAN_Send_Frames>";
        for (const auto& row : receive) r += row;
        for (const auto& row : send) s += row;
        Write_Text(folder / "CAN_Rec_Frames.xml", r + "</CAN_Rec_Frames>");
        Write_Text(folder / "CAN_Send_Frames.xml", s + "</CAN_Send_Frames>");
    }

    Temp_Folder root;
    std::filesystem::path folder = root / "Line 3";
};

}  // namespace cfq::test
