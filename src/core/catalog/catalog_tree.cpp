/*
 * Builds and queries the in-memory catalog tree (main family, vendor, product family, then file
 * entries), whose levels are vectors of unique_ptr in insertion order. Summarize copies what the
 * tree keeps out of a decoded description: identity, families and each access point's texts.
 * Insert_in_Catalog walks down the levels with linear, exact-match searches and appends any level
 * that is missing. Replace_in_Catalog either overwrites a matching entry in place or removes every
 * entry of the same file, prunes the levels left empty and files the summary again. Same_Tree
 * compares two trees level by level, order included.
 */
#include "core/catalog/catalog_tree.h"

#include "core/gsdml/gsdml_model.h"

#include <algorithm>

namespace cfq::catalog {

namespace {

// The first item of `list` whose `key` member equals `text`.
template <class T, class Key>
T* Search(const std::vector<std::unique_ptr<T>>& list, Key T::*key, std::string_view text)
{
    // Linear scan, so the first match in insertion order wins. The pointer to member lets one
    // helper serve all three named levels.
    for (const auto& item : list)
        if ((*item).*key == text) return item.get();
    return nullptr;
}

}  // namespace

const TCat_Dap* TGSDML_Summary::Find_Dap(std::string_view name, std::string_view category_ref) const
{
    // An empty category_ref accepts any category. The first access point in Daps order that
    // matches is returned.
    for (const auto& dap : Daps)
        if (dap.Name == name && (category_ref.empty() || dap.CategoryRef == category_ref)) return &dap;
    return nullptr;
}

TGSDML_Summary Summarize(const gsdml::TGSDML& gsdml)
{
    TGSDML_Summary s;
    s.GSDML_FileName = gsdml.GSDML_FileName;
    s.GSDML_Path = gsdml.GSDML_Path;
    const auto& body = gsdml.ProfileBody;
    s.MainFamily = body.DeviceFunction.Family.MainFamily.str();
    s.ProductFamily = body.DeviceFunction.Family.ProductFamily.str();
    s.Vendor = body.DeviceIdentity.VendorName.str();
    s.VendorID = body.DeviceIdentity.VendorID;
    s.DeviceID = body.DeviceIdentity.DeviceID;
    // The access point list is tested before use; when it is absent, Daps stays empty and the file
    // still gets a summary.
    if (const auto& daps = body.ApplicationProcess.DeviceAccessPointList) {
        s.Daps.reserve(daps->DevAccPointItemList.size());
        for (const auto& d : daps->DevAccPointItemList) {
            const auto& info = d.ModuleInfo;
            // Aggregate initialization follows TCat_Dap's field order. Name, category reference
            // and info text are resolved through the external text list. Category and subcategory
            // go through Category_Text. Order number and releases are copied raw.
            s.Daps.push_back({d.ID.str(), gsdml.GetString_ExternalTextList(info.Name),
                              gsdml.GetString_ExternalTextList(info.CategoryRef), gsdml.Category_Text(info.CategoryRef),
                              gsdml.Category_Text(info.SubCategory1Ref), info.OrderNumber.str(),
                              info.SoftwareRelease.str(), info.HardwareRelease.str(),
                              gsdml.GetString_ExternalTextList(info.InfoText)});
        }
    }
    return s;
}

TCat_GSDML* TCat_ProductFamily::SearchGSDML(std::string_view Name_GSDML) const
{
    // Only the file name is compared, not the folder, so two files of the same name from different
    // folders count as one here.
    for (const auto& entry : GSDML_List)
        if (entry->GSDML.GSDML_FileName == Name_GSDML) return entry.get();
    return nullptr;
}

TCat_ProductFamily* TCat_Vendor::SearchProductFamily(std::string_view ProductFamily) const
{
    return Search(ProductFamily_List, &TCat_ProductFamily::ProductFamily, ProductFamily);
}

TCat_Vendor* TCat_MainFamily::SearchVendor(std::string_view Vendor) const
{
    return Search(Vendor_List, &TCat_Vendor::Vendor, Vendor);
}

TCat_MainFamily* TPROFINET_Catalog::SearchMainFamily(std::string_view MainFamily) const
{
    return Search(MainFamily_list, &TCat_MainFamily::MainFamily, MainFamily);
}

bool TPROFINET_Catalog::Insert_in_Catalog(TGSDML_Summary app_GSDML)
{
    TCat_MainFamily* main = SearchMainFamily(app_GSDML.MainFamily);
    // A new level is appended at the end, which keeps sibling order equal to the order of first
    // insertion.
    if (!main)
        main =
            MainFamily_list.emplace_back(std::make_unique<TCat_MainFamily>(TCat_MainFamily{app_GSDML.MainFamily, {}}))
                .get();
    TCat_Vendor* vendor = main->SearchVendor(app_GSDML.Vendor);
    if (!vendor)
        vendor = main->Vendor_List.emplace_back(std::make_unique<TCat_Vendor>(TCat_Vendor{app_GSDML.Vendor, {}})).get();
    TCat_ProductFamily* product = vendor->SearchProductFamily(app_GSDML.ProductFamily);
    // A product family created just now is empty, so only an existing one needs the duplicate
    // check. When that check fails, every level above already existed, so nothing was added.
    if (!product) {
        product =
            vendor->ProductFamily_List
                .emplace_back(std::make_unique<TCat_ProductFamily>(TCat_ProductFamily{app_GSDML.ProductFamily, {}}))
                .get();
    } else if (product->SearchGSDML(app_GSDML.GSDML_FileName)) {
        return false;
    }
    // The summary is moved into the new entry, so the caller's argument is left moved-from.
    product->GSDML_List.push_back(std::make_unique<TCat_GSDML>(TCat_GSDML{std::move(app_GSDML)}));
    return true;
}

const TCat_GSDML* TPROFINET_Catalog::Replace_in_Catalog(TGSDML_Summary app_GSDML)
{
    // Same four keys: overwrite in place, so the entry keeps its address and its position in the
    // tree.
    if (const auto* main = SearchMainFamily(app_GSDML.MainFamily))
        if (const auto* vendor = main->SearchVendor(app_GSDML.Vendor))
            if (const auto* product = vendor->SearchProductFamily(app_GSDML.ProductFamily))
                if (auto* entry = product->SearchGSDML(app_GSDML.GSDML_FileName)) {
                    entry->GSDML = std::move(app_GSDML);
                    return entry;
                }
    // The file's old description may sit under other keys: take it out.
    const auto same_file = [&](const std::unique_ptr<TCat_GSDML>& e) {
        return e->GSDML.GSDML_Path == app_GSDML.GSDML_Path && e->GSDML.GSDML_FileName == app_GSDML.GSDML_FileName;
    };
    for (auto& main : MainFamily_list) {
        for (auto& vendor : main->Vendor_List) {
            // Pruning goes bottom-up so that an emptied product family can empty its vendor, and
            // that vendor its main family. Any level without entries is removed, including one
            // that was already empty.
            for (auto& product : vendor->ProductFamily_List) std::erase_if(product->GSDML_List, same_file);
            std::erase_if(vendor->ProductFamily_List, [](const auto& p) { return p->GSDML_List.empty(); });
        }
        std::erase_if(main->Vendor_List, [](const auto& v) { return v->ProductFamily_List.empty(); });
    }
    std::erase_if(MainFamily_list, [](const auto& m) { return m->Vendor_List.empty(); });
    // The keys are copied because Insert_in_Catalog takes the summary by value and moves out of
    // it.
    const std::string main_key = app_GSDML.MainFamily, vendor_key = app_GSDML.Vendor,
                      product_key = app_GSDML.ProductFamily, name = app_GSDML.GSDML_FileName;
    Insert_in_Catalog(std::move(app_GSDML));
    // Every level on this path exists after the insert, because Insert_in_Catalog either found or
    // created it. That makes the chained lookups non-null down to SearchGSDML.
    return SearchMainFamily(main_key)->SearchVendor(vendor_key)->SearchProductFamily(product_key)->SearchGSDML(name);
}

const TCat_GSDML* TPROFINET_Catalog::Find_File(std::string_view folder, std::string_view name) const
{
    // Depth-first in insertion order, so with several entries of the same file, the first one in
    // tree order is returned.
    for (const auto& main : MainFamily_list)
        for (const auto& vendor : main->Vendor_List)
            for (const auto& product : vendor->ProductFamily_List)
                for (const auto& entry : product->GSDML_List)
                    if (entry->GSDML.GSDML_Path == folder && entry->GSDML.GSDML_FileName == name) return entry.get();
    return nullptr;
}

std::size_t TPROFINET_Catalog::Count() const
{
    std::size_t n = 0;
    for (const auto& main : MainFamily_list)
        for (const auto& vendor : main->Vendor_List)
            for (const auto& product : vendor->ProductFamily_List) n += product->GSDML_List.size();
    return n;
}

// The two-range std::equal is false when the lengths differ. Entries are compared with the
// summaries' defaulted ==, so access points and IDs count too. The same entries in a different
// order give false.
bool Same_Tree(const TPROFINET_Catalog& a, const TPROFINET_Catalog& b)
{
    const auto same_list = [](const auto& x, const auto& y, const auto& same_item) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [&](const auto& p, const auto& q) { return same_item(*p, *q); });
    };
    const auto same_entry = [](const TCat_GSDML& x, const TCat_GSDML& y) { return x.GSDML == y.GSDML; };
    const auto same_product = [&](const TCat_ProductFamily& x, const TCat_ProductFamily& y) {
        return x.ProductFamily == y.ProductFamily && same_list(x.GSDML_List, y.GSDML_List, same_entry);
    };
    const auto same_vendor = [&](const TCat_Vendor& x, const TCat_Vendor& y) {
        return x.Vendor == y.Vendor && same_list(x.ProductFamily_List, y.ProductFamily_List, same_product);
    };
    const auto same_main = [&](const TCat_MainFamily& x, const TCat_MainFamily& y) {
        return x.MainFamily == y.MainFamily && same_list(x.Vendor_List, y.Vendor_List, same_vendor);
    };
    return same_list(a.MainFamily_list, b.MainFamily_list, same_main);
}

}  // namespace cfq::catalog
