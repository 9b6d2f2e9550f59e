// Small GSDML documents for the decoder tests: a valid skeleton into which
// each test puts the elements it is about.
#pragma once

#include "core/gsdml/gsdml_model.h"

#include <string>
#include <string_view>

namespace cfq::gsdml::test {

// One access point with the required parts only.
inline constexpr std::string_view kMinimalDapList =
    R"(<DeviceAccessPointList><DeviceAccessPointItem ID="DAP1"><ModuleInfo><Name TextId="T_Dap"/>)"
    R"(<InfoText TextId="T_Info"/></ModuleInfo><IOConfigData/></DeviceAccessPointItem></DeviceAccessPointList>)";

inline constexpr std::string_view kMinimalTexts =
    R"(<ExternalTextList><PrimaryLanguage><Text TextId="T_Dap" Value="Head"/></PrimaryLanguage></ExternalTextList>)";

struct Fixture {
    std::string declaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
    std::string header = "<ProfileHeader/>";
    std::string identity = R"(<DeviceIdentity VendorID="0x002A" DeviceID="0x0301"><InfoText TextId="T_Info"/>)"
                           R"(<VendorName Value="Acme"/></DeviceIdentity>)";
    std::string function = R"(<DeviceFunction><Family MainFamily="I/O" ProductFamily="Blocks"/></DeviceFunction>)";
    std::string dap_list = std::string(kMinimalDapList);
    std::string process;  // further children of the application process
    std::string texts = std::string(kMinimalTexts);

    std::string Document() const
    {
        return declaration + R"(<ISO15745Profile xmlns="http://www.profibus.com/GSDML/2003/11/DeviceProfile">)" +
               header + "<ProfileBody>" + identity + function + "<ApplicationProcess>" + dap_list + process + texts +
               "</ApplicationProcess></ProfileBody></ISO15745Profile>";
    }
};

// Decodes the fixture's document; the result of the decode.
inline bool Decode(TGSDML& gsdml, const Fixture& fixture)
{
    return gsdml.Decode_GSDML_Bytes(fixture.Document(), "fixture.xml");
}

// A fixture whose application process also holds `process`.
inline Fixture With_Process(std::string process)
{
    Fixture f;
    f.process = std::move(process);
    return f;
}

// A fixture whose access point list is `dap_list`.
inline Fixture With_Daps(std::string dap_list)
{
    Fixture f;
    f.dap_list = std::move(dap_list);
    return f;
}

// An access point with the required parts and the given attributes and children.
inline std::string Dap(std::string_view attributes, std::string_view children = {}, std::string_view name_id = "T_Dap",
                       std::string_view category = {})
{
    std::string s = "<DeviceAccessPointItem " + std::string(attributes) + "><ModuleInfo";
    if (!category.empty()) s += " CategoryRef=\"" + std::string(category) + "\"";
    s += "><Name TextId=\"" + std::string(name_id) + "\"/><InfoText TextId=\"T_Info\"/></ModuleInfo><IOConfigData/>" +
         std::string(children) + "</DeviceAccessPointItem>";
    return s;
}

}  // namespace cfq::gsdml::test
