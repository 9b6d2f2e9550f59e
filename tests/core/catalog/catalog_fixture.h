// Small device descriptions for the catalog tests: families, vendor and
// access points as each test needs them.
#pragma once

#include "core/catalog/catalog_tree.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cfq::catalog::test {

struct Dap_Spec {
    std::string id;
    std::string name;             // the name text
    std::string category_ref;     // raw attribute; empty: none
    std::string subcategory_ref;  // raw attribute; empty: none
    std::string order_number;     // module-info details; empty: none
    std::string software_release;
    std::string hardware_release;
    std::string info;  // its info text; empty: the shared text id "T_Info", which has no text
};

struct Description {
    std::string vendor_id = "1";  // raw attributes of the device identity
    std::string device_id = "2";
    std::string main_family = "I/O";
    std::string vendor = "Acme";
    std::string product_family = "Blocks";
    std::vector<Dap_Spec> daps = {{"DAP1", "Head", "", ""}};
    std::string category_list;  // a "CategoryList" element, or empty
    std::string extra_texts;    // further "Text" elements of the primary language

    std::string Xml() const
    {
        std::string dap_list = "<DeviceAccessPointList>";
        std::string texts;
        for (const auto& d : daps) {
            dap_list += "<DeviceAccessPointItem ID=\"" + d.id + "\"><ModuleInfo";
            if (!d.category_ref.empty()) dap_list += " CategoryRef=\"" + d.category_ref + "\"";
            if (!d.subcategory_ref.empty()) dap_list += " SubCategory1Ref=\"" + d.subcategory_ref + "\"";
            const std::string info_id = d.info.empty() ? "T_Info" : "I_" + d.id;
            dap_list += "><Name TextId=\"N_" + d.id + "\"/><InfoText TextId=\"" + info_id + "\"/>";
            if (!d.order_number.empty()) dap_list += "<OrderNumber Value=\"" + d.order_number + "\"/>";
            if (!d.software_release.empty()) dap_list += "<SoftwareRelease Value=\"" + d.software_release + "\"/>";
            if (!d.hardware_release.empty()) dap_list += "<HardwareRelease Value=\"" + d.hardware_release + "\"/>";
            dap_list += "</ModuleInfo><IOConfigData/></DeviceAccessPointItem>";
            texts += "<Text TextId=\"N_" + d.id + "\" Value=\"" + d.name + "\"/>";
            if (!d.info.empty()) texts += "<Text TextId=\"" + info_id + "\" Value=\"" + d.info + "\"/>";
        }
        dap_list += "</DeviceAccessPointList>";
        return R"(<?xml version="1.0" encoding="utf-8"?><ISO15745Profile><ProfileHeader/><ProfileBody>)"
               R"(<DeviceIdentity VendorID=")" +
               vendor_id + R"(" DeviceID=")" + device_id + R"("><InfoText TextId="T_Info"/><VendorName Value=")" +
               vendor + R"("/></DeviceIdentity><DeviceFunction><Family MainFamily=")" + main_family +
               R"(" ProductFamily=")" + product_family + R"("/></DeviceFunction><ApplicationProcess>)" + dap_list +
               category_list + "<ExternalTextList><PrimaryLanguage>" + texts + extra_texts +
               "</PrimaryLanguage></ExternalTextList></ApplicationProcess></ProfileBody></ISO15745Profile>";
    }

    void Write(const std::filesystem::path& file) const { cfq::test::Write_Text(file, Xml()); }
};

// The summary of a description as the loader would file it from `folder`.
TGSDML_Summary Summary_Of(const Description& d, const std::string& file_name, const std::string& folder = "/cat/");

// Copies the description corpus into `folder` as writable files (the corpus
// itself is read-only, and the catalog passes read-only files over).
void Copy_Corpus(const std::filesystem::path& folder);

}  // namespace cfq::catalog::test
