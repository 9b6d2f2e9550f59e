// The device catalog in memory: the catalog folder's description files,
// grouped by main family, vendor and product family.
//
// The tree keeps a summary of each file (its identity, families and device
// access points with their texts and module-info details), not the decoded model: that is all the
// tree and a pick need, and whoever needs the full description decodes the
// file again. Every list keeps insertion order; every key comparison is
// exact and case-sensitive.
//
//     TPROFINET_Catalog catalog;
//     TGSDML gsdml;
//     if (gsdml.Decode_GSDML(folder, name)) catalog.Insert_in_Catalog(Summarize(gsdml));
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::gsdml {
class TGSDML;
}

namespace cfq::catalog {

// One device access point as the catalog shows and picks it.
struct TCat_Dap {
    std::string ID;           // the access point's ID
    std::string Name;         // text of its module-info name
    std::string CategoryRef;  // text of its module-info category reference: what a project stores
    std::string Category;     // category folder text; empty when the access point has no category
    std::string SubCategory;  // subcategory folder text; empty when it has none
    // From its module info, raw; empty when the description has none.
    std::string OrderNumber;
    std::string SoftwareRelease;
    std::string HardwareRelease;
    std::string InfoText;  // text of its info text

    friend bool operator==(const TCat_Dap&, const TCat_Dap&) = default;
};

// What the catalog keeps of one decoded description file.
struct TGSDML_Summary {
    std::string GSDML_FileName;  // the file's name
    std::string GSDML_Path;      // its folder, ending with the separator
    std::string MainFamily;      // the device function's family, raw
    std::string ProductFamily;
    std::string Vendor;          // the device identity's vendor name, raw
    std::uint16_t VendorID = 0;  // the device identity's numbers
    std::uint16_t DeviceID = 0;
    std::vector<TCat_Dap> Daps;  // in document order

    // The file's full name (folder and name).
    std::string File() const { return GSDML_Path + GSDML_FileName; }
    // The access point whose name text is `name` and, when `category_ref` is
    // not empty, whose category reference text is `category_ref`; null when none.
    const TCat_Dap* Find_Dap(std::string_view name, std::string_view category_ref) const;

    friend bool operator==(const TGSDML_Summary&, const TGSDML_Summary&) = default;
};

// The summary of a description whose decode returned true.
TGSDML_Summary Summarize(const gsdml::TGSDML& gsdml);

struct TCat_GSDML {
    TGSDML_Summary GSDML;
};

struct TCat_ProductFamily {
    std::string ProductFamily;
    std::vector<std::unique_ptr<TCat_GSDML>> GSDML_List;
    TCat_GSDML* SearchGSDML(std::string_view Name_GSDML) const;
};

struct TCat_Vendor {
    std::string Vendor;
    std::vector<std::unique_ptr<TCat_ProductFamily>> ProductFamily_List;
    TCat_ProductFamily* SearchProductFamily(std::string_view ProductFamily) const;
};

struct TCat_MainFamily {
    std::string MainFamily;
    std::vector<std::unique_ptr<TCat_Vendor>> Vendor_List;
    TCat_Vendor* SearchVendor(std::string_view Vendor) const;
};

// The catalog root. Entries keep their addresses for the life of the
// catalog (or until Replace_in_Catalog replaces them).
class TPROFINET_Catalog {
public:
    std::vector<std::unique_ptr<TCat_MainFamily>> MainFamily_list;

    TCat_MainFamily* SearchMainFamily(std::string_view MainFamily) const;

    // Files one description under its main family, vendor and product family,
    // appending whatever level is new. False (and nothing changes) when a
    // file of the same name is already filed under the same three keys.
    bool Insert_in_Catalog(TGSDML_Summary app_GSDML);

    // Files a description whose file has just been rewritten: an entry of the
    // same identity (families, vendor, file name) is replaced where it stands;
    // otherwise every entry of the same file (folder and name) is taken out,
    // with the levels it leaves empty, and the description is filed anew.
    // Returns the entry that now holds it.
    const TCat_GSDML* Replace_in_Catalog(TGSDML_Summary app_GSDML);

    // The entry of the file `folder` + `name` (the first in tree order); null when none.
    const TCat_GSDML* Find_File(std::string_view folder, std::string_view name) const;

    // Number of filed descriptions.
    std::size_t Count() const;
    void Clear() { MainFamily_list.clear(); }
};

// True when the two catalogs hold the same levels and entries in the same order.
bool Same_Tree(const TPROFINET_Catalog& a, const TPROFINET_Catalog& b);

}  // namespace cfq::catalog
