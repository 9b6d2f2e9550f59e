// A small project with PROFINET devices for the compile and inspect tests:
// a modular description and devices as the network dialog writes them.
#pragma once

#include "core/gsdml/gsdml_fixture.h"

#include <string>

namespace cfq::test {

// A modular description: an access point (ident 0x80000001, one virtual
// submodule in API 0) and the module M8 (ident 0x10).
inline std::string Description()
{
    gsdml::test::Fixture f;
    f.dap_list = "<DeviceAccessPointList>" +
                 gsdml::test::Dap(R"(ID="DAP1" ModuleIdentNumber="0x80000001" FixedInSlots="0")",
                                  R"(<VirtualSubmoduleList><VirtualSubmoduleItem ID="IF" FixedInSubslots="1">)"
                                  R"(<IOData/><ModuleInfo><Name TextId="IF"/><InfoText TextId="T_Info"/></ModuleInfo>)"
                                  R"(</VirtualSubmoduleItem></VirtualSubmoduleList>)") +
                 "</DeviceAccessPointList>";
    f.process = R"(<ModuleList><ModuleItem ID="M8" ModuleIdentNumber="0x10"><ModuleInfo><Name TextId="M8"/>)"
                R"(<InfoText TextId="T_Info"/></ModuleInfo></ModuleItem></ModuleList>)";
    return f.Document();
}

// A device as the network dialog writes it: the access point slot without
// subslots, slot 1 with an 8-byte input submodule and one parameter record
// (index 100, constant data 1, 2, an Unsigned8 at offset 1).
inline std::string Device(const std::string& file, int n, const std::string& value, const std::string& spi)
{
    return R"(<Device GSDML_FileName=")" + file + R"(" NameOfStation="io-)" + std::to_string(n) +
           R"(" DeviceName="Head" DeviceCategoryRef="" IPAddress="192.168.0.1)" + std::to_string(n) +
           R"(" NewSessionSPI=")" + spi +
           R"(" UpdateTime="0" SendClock="32" ReductionRadio="2" AnswerTime="0" DAP_ID="DAP1"><Slots>)"
           R"(<Slot Module_ID="DAP1" ModuleIdentNumber="2147483649" SlotNumber="0"/>)"
           R"(<Slot Module_ID="M8" ModuleIdentNumber="16" SlotNumber="1"><Subslots>)"
           R"(<Subslot SubslotNumber="1" Submodule_ID="SM8" Submodule_IdentNumber="5" Submodule_LenIN="8" )"
           R"(Submodule_LenOUT="0" API="0" ParameterizationDisallowed="false" StartAddIn="0" QuantityIn="8" )"
           R"(StartAddOut="0" QuantityOut="0" Status="N" Word_Pos="N" Mnemonic=""><Parameters>)"
           R"(<ParamGroup GroupName="G" Index="100" DataConst="1,2" DataByteOffset="0" Length="2">)"
           R"(<Param Value=")" +
           value +
           R"(" Mnemonic="" ByteOffset="1" BitOffset="0" BitLength="0" Name="P" Length="1" )"
           R"(DataType="Unsigned8" DefaultValue="0"/></ParamGroup></Parameters></Subslot></Subslots></Slot>)"
           R"(</Slots></Device>)";
}

}  // namespace cfq::test
