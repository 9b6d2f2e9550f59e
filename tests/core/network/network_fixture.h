// Small device descriptions for the network model tests, built on the GSDML
// test skeleton, and a device built from one of them.
#pragma once

#include "core/gsdml/gsdml_fixture.h"
#include "core/network/network_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace cfq::network::test {

using gsdml::test::Dap;
using gsdml::test::Fixture;

// A description whose access point list is `daps` and whose application
// process also holds `process` (module list, submodule list, value list).
inline Fixture Description(std::string daps, std::string process = {})
{
    Fixture f;
    f.dap_list = "<DeviceAccessPointList>" + daps + "</DeviceAccessPointList>";
    f.process = std::move(process);
    return f;
}

// A module item named by its ID (the name text id has no text, so the name
// reads as the ID).
inline std::string Module(std::string_view id, std::string_view attributes = {}, std::string_view children = {})
{
    return "<ModuleItem ID=\"" + std::string(id) + "\" " + std::string(attributes) + "><ModuleInfo><Name TextId=\"" +
           std::string(id) + "\"/><InfoText TextId=\"T_Info\"/></ModuleInfo>" + std::string(children) + "</ModuleItem>";
}

// A submodule item (or, with `fixed_in`, a virtual submodule item) named by
// its ID, with the given IO data and record data list.
inline std::string Submodule(std::string_view id, std::string_view io = "<IOData/>", std::string_view records = {},
                             std::string_view fixed_in = {}, std::string_view attributes = {})
{
    const std::string element = fixed_in.empty() ? "SubmoduleItem" : "VirtualSubmoduleItem";
    std::string s = "<" + element + " ID=\"" + std::string(id) + "\" " + std::string(attributes);
    if (!fixed_in.empty()) s += " FixedInSubslots=\"" + std::string(fixed_in) + "\"";
    s += ">" + std::string(io) + std::string(records) + "<ModuleInfo><Name TextId=\"" + std::string(id) +
         "\"/><InfoText TextId=\"T_Info\"/></ModuleInfo></" + element + ">";
    return s;
}

// One parameter record with one Unsigned8 parameter per name in `params`.
inline std::string Record(int index, std::initializer_list<std::string_view> params)
{
    std::string s = "<RecordDataList><ParameterRecordDataItem Index=\"" + std::to_string(index) +
                    "\" Length=\"4\"><Name TextId=\"R" + std::to_string(index) + "\"/>";
    int offset = 0;
    for (const auto p : params)
        s += "<Ref ByteOffset=\"" + std::to_string(offset++) +
             "\" DataType=\"Unsigned8\" DefaultValue=\"1\" TextId=\"" + std::string(p) + "\"/>";
    return s + "</ParameterRecordDataItem></RecordDataList>";
}

inline std::unique_ptr<gsdml::TGSDML> Decoded(const Fixture& f, const std::string& file_name = "fixture.xml")
{
    auto g = std::make_unique<gsdml::TGSDML>();
    EXPECT_TRUE(g->Decode_GSDML_Bytes(f.Document(), file_name)) << g->Decode_Failure();
    return g;
}

// A device built as the network dialog builds one from the catalog's pick.
inline std::unique_ptr<TPROFINET_Device> Build(const Fixture& f, std::string name = "Head", std::string category = {},
                                               std::string dap_id = {})
{
    return Build_PROFINET_Device(Decoded(f), std::move(name), std::move(category), std::move(dap_id));
}

// Slot numbers in list order.
inline std::vector<int> Slot_Numbers(const TPROFINET_Device& d)
{
    std::vector<int> out;
    for (const auto& s : d.SlotList) out.push_back(s.SlotNum);
    return out;
}

inline std::vector<int> Subslot_Numbers(const std::vector<TPROFINET_Subslot>& subslots)
{
    std::vector<int> out;
    for (const auto& s : subslots) out.push_back(s.SubslotNum);
    return out;
}

inline const TPROFINET_Slot* Slot(const TPROFINET_Device& d, int number)
{
    for (const auto& s : d.SlotList)
        if (s.SlotNum == number) return &s;
    return nullptr;
}

}  // namespace cfq::network::test
