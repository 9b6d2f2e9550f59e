// The catalog as the catalog dialog shows it: folders for main families,
// vendors and product families, per file the category and subcategory
// folders of its device access points, and one device node per access point,
// "name (file name)". Built anew at every showing and for every search text.
#pragma once

#include "core/catalog/catalog_tree.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::catalog {

// One device leaf: the access point it stands for.
struct TCat_Node {
    std::string ModuleName;   // the access point's name text
    std::string CategoryRef;  // its category reference text (what a project stores)
    const TCat_GSDML* Entry = nullptr;
    std::size_t Dap = 0;  // index into Entry->GSDML.Daps
};

struct TCatalog_View_Node {
    enum class Kind { Folder, Device };
    Kind Node_Kind = Kind::Folder;
    std::string Text;
    TCat_Node Device;  // for a device node
    std::vector<TCatalog_View_Node> Children;
};

// True when `needle` occurs in `haystack`, ignoring case (ASCII, Latin,
// Greek and Cyrillic letters of UTF-8 texts).
bool Contains_Ignoring_Case(std::string_view haystack, std::string_view needle);

// True when a device node of access point `dap` of `entry` stays under the
// search text `search`: it occurs in the node's name, its file name, its
// vendor, its main or product family or its category or subcategory.
bool Device_Matches(const TCat_GSDML& entry, const TCat_Dap& dap, std::string_view search);

// The view of the whole catalog, or, for a search text that is not empty,
// only the device nodes that match it and the folders on their paths.
std::vector<TCatalog_View_Node> Show_Catalog(const TPROFINET_Catalog& catalog, std::string_view search = {});

// The device node text: name, a blank, the file name in parentheses.
std::string Device_Node_Text(const TCat_GSDML& entry, const TCat_Dap& dap);

// The GSDML version and the date a description file's name states, as in
// "GSDML-V2.35-Vendor-Device-20261201.xml" or, with the time of day,
// "...-20170328-103700.xml" (the case of "GSDML" and "V" does not matter).
// Version "V2.35"; date "2026-12-01" or "2017-03-28 10:37:00". A part the
// name does not state in that form is empty.
struct TName_Version_Date {
    std::string Version;
    std::string Date;
};
TName_Version_Date Version_And_Date_From_Name(std::string_view file_name);

// The details of a device access point as the catalog dialog shows them,
// one text a field; a field the description leaves out is empty.
struct TDevice_Details {
    std::string Vendor;
    std::string Family;  // main family, an em dash, product family (either alone when the other is empty)
    std::string OrderNumber;
    std::string SoftwareRelease;
    std::string HardwareRelease;
    std::string Ids;      // vendor ID and device ID in hexadecimal: "0x002A / 0x0101"
    std::string Version;  // GSDML version and date from the file name: "V2.35, 2026-12-01"
    std::string File;     // the file's name
    std::string InfoText;
};
TDevice_Details Device_Details(const TCat_GSDML& entry, const TCat_Dap& dap);

}  // namespace cfq::catalog
