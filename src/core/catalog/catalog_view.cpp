/*
 * Turns the catalog tree into the nested nodes the catalog dialog shows, and supplies search
 * matching and the detail texts of a device. Matching decodes UTF-8 into code points, lower-cases
 * a fixed set of Latin, Greek and Cyrillic capitals on both sides, and then searches for the
 * folded needle. Show_Catalog walks the levels in tree order and groups each file's access points
 * under its own category and subcategory folders. Under a search it drops devices that do not
 * match and any folder left without children. A device node refers to its entry by address and to
 * its access point by index into Daps.
 */
#include "core/catalog/catalog_view.h"

#include <algorithm>
#include <cstdio>

namespace cfq::catalog {

namespace {

// The next code point of a UTF-8 text; a byte that starts no valid sequence
// stands for itself.
char32_t Next_Code_Point(std::string_view s, std::size_t& i)
{
    // Each multi-byte branch needs all of its continuation bytes inside the text. For example, C3
    // A9 gives (0x03 << 6) | 0x29 = U+00E9. Leads C0 and C1 fall through to the single-byte case.
    const auto b = static_cast<unsigned char>(s[i]);
    const auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    const auto bits = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F); };
    if (b >= 0xC2 && b < 0xE0 && cont(1)) {
        const char32_t cp = (static_cast<char32_t>(b & 0x1F) << 6) | bits(1);
        i += 2;
        return cp;
    }
    if (b >= 0xE0 && b < 0xF0 && cont(1) && cont(2)) {
        const char32_t cp = (static_cast<char32_t>(b & 0x0F) << 12) | (bits(1) << 6) | bits(2);
        i += 3;
        return cp;
    }
    if (b >= 0xF0 && b < 0xF5 && cont(1) && cont(2) && cont(3)) {
        const char32_t cp = (static_cast<char32_t>(b & 0x07) << 18) | (bits(1) << 12) | (bits(2) << 6) | bits(3);
        i += 4;
        return cp;
    }
    // A byte that starts no sequence, or a truncated one, becomes a code point of its own value.
    // So a lone 0xC3 reads as U+00C3 and is then folded to U+00E3.
    ++i;
    return b;
}

// The lower-case form of the letters device descriptions use.
char32_t Fold(char32_t c)
{
    if (c >= U'A' && c <= U'Z') return c + 32;
    // U+00D7 sits among the Latin-1 capitals but has no small form, so it is left out. For
    // example, U+00C4 becomes U+00E4.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;  // Latin-1 capitals
    // The excluded code points have no partner in the alternating scheme and are returned
    // unchanged.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A: capital and small letters alternate, with the
        // pairs starting on an even code point up to U+0137, on an odd one
        // from U+0139 to U+0148 and again on an even one from U+014A.
        const bool odd_pairs = c >= 0x139 && c <= 0x148;
        // The capital of U+00FF lies in this block, so it maps back into Latin-1.
        if (c == 0x178) return 0xFF;
        // From U+0179 the capitals are odd: U+0179 becomes U+017A, and U+017A stays.
        if (c >= 0x179) return (c % 2 == 1) ? c + 1 : c;
        // U+0100 (even) becomes U+0101, U+0139 (odd, odd pairs) becomes U+013A, and U+014A becomes
        // U+014B. The other parity is already small and is returned as is.
        return (odd_pairs ? (c % 2 == 1) : (c % 2 == 0)) ? c + 1 : c;
    }
    // U+03A2 has no capital letter, so it is skipped. For example, U+0391 becomes U+03B1.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic
    // U+0400 to U+040F have their small forms 80 above, at U+0450 to U+045F.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

std::u32string Folded(std::string_view s)
{
    std::u32string out;
    // A text has at most as many code points as bytes, so reserving s.size() avoids growing the
    // buffer.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out += Fold(Next_Code_Point(s, i));
    return out;
}

// The child folder `text` of `parent` (found among the folders added for the
// same file from `first`), added at the end when there is none.
TCatalog_View_Node& Folder(std::vector<TCatalog_View_Node>& children, std::size_t first, const std::string& text)
{
    // The search starts at `first` so that a folder of an earlier file is never reused. Only
    // folder nodes match, so a device node with the same text is passed over.
    for (std::size_t i = first; i < children.size(); ++i)
        if (children[i].Node_Kind == TCatalog_View_Node::Kind::Folder && children[i].Text == text) return children[i];
    // A default node is of kind Folder, so only its text needs setting.
    auto& folder = children.emplace_back();
    folder.Text = text;
    return folder;
}

}  // namespace

bool Contains_Ignoring_Case(std::string_view haystack, std::string_view needle)
{
    // An empty needle matches everything. Otherwise both texts are folded in full on every call.
    if (needle.empty()) return true;
    return Folded(haystack).find(Folded(needle)) != std::u32string::npos;
}

bool Device_Matches(const TCat_GSDML& entry, const TCat_Dap& dap, std::string_view search)
{
    const auto& s = entry.GSDML;
    // Order number, releases and info text are not searched. The first field that matches ends the
    // scan.
    for (const std::string* field :
         {&dap.Name, &s.GSDML_FileName, &s.Vendor, &s.MainFamily, &s.ProductFamily, &dap.Category, &dap.SubCategory})
        if (Contains_Ignoring_Case(*field, search)) return true;
    return false;
}

std::string Device_Node_Text(const TCat_GSDML& entry, const TCat_Dap& dap)
{
    return dap.Name + " (" + entry.GSDML.GSDML_FileName + ")";
}

TName_Version_Date Version_And_Date_From_Name(std::string_view file_name)
{
    const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    const auto digits = [](std::string_view t, std::size_t n) {
        return t.size() == n && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto number = [](std::string_view t, std::size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    const auto same = [&](std::string_view a, std::string_view b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return upper(x) == upper(y); });
    };
    // The suffix is removed case-insensitively, and only when something precedes it, so a name of
    // just ".xml" stays whole.
    if (file_name.size() > 4 && same(file_name.substr(file_name.size() - 4), ".xml")) file_name.remove_suffix(4);
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const std::size_t dash = file_name.find('-', from);
        // Every dash splits, so consecutive dashes give empty parts. Past the last dash, npos as
        // the length takes the rest of the text.
        parts.push_back(file_name.substr(from, dash == std::string_view::npos ? dash : dash - from));
        if (dash == std::string_view::npos) break;
        from = dash + 1;
    }
    TName_Version_Date result;
    // Without a leading "GSDML" part, both Version and Date stay empty.
    if (parts.size() < 2 || !same(parts[0], "GSDML")) return result;
    const std::string_view version = parts[1];
    // "v2.35" is accepted and returned as "V2.35". A version such as "Vx" or "V" alone is left
    // empty.
    if (version.size() >= 2 && upper(version[0]) == 'V' && version[1] >= '0' && version[1] <= '9' &&
        std::all_of(version.begin() + 1, version.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }))
        result.Version = "V" + std::string(version.substr(1));
    // The date is the last part, or the last but one when a time of day
    // follows it; "GSDML", the version and the vendor come before it.
    std::string_view time;
    std::size_t at = parts.size() - 1;
    // The time is taken only when a six-digit last part follows an eight-digit one. For
    // "GSDML-V2.4-Vendor-Device-20170328-103700", at goes from 5 to 4.
    if (at >= 4 && digits(parts[at], 6) && digits(parts[at - 1], 8)) time = parts[at--];
    const std::string_view date = parts[at];
    // At least "GSDML", the version and the vendor must precede the date. So
    // "GSDML-V2.35-20261201" (date at index 2) gives no date.
    if (at < 3 || !digits(date, 8)) return result;
    const int month = number(date, 4), day = number(date, 6);
    // Only the month range 1 to 12 and the day range 1 to 31 are checked; the year digits are
    // taken as they stand.
    if (month < 1 || month > 12 || day < 1 || day > 31) return result;
    result.Date =
        std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" + std::string(date.substr(6, 2));
    // A time with an out-of-range field is dropped, while the date is kept.
    if (!time.empty() && number(time, 0) < 24 && number(time, 2) < 60 && number(time, 4) < 60)
        result.Date += " " + std::string(time.substr(0, 2)) + ":" + std::string(time.substr(2, 2)) + ":" +
                       std::string(time.substr(4, 2));
    return result;
}

TDevice_Details Device_Details(const TCat_GSDML& entry, const TCat_Dap& dap)
{
    const auto& s = entry.GSDML;
    const auto joined = [](const std::string& a, const std::string& sep, const std::string& b) {
        // When either side is empty, the other is returned alone, without the separator.
        return a.empty() ? b : b.empty() ? a : a + sep + b;
    };
    const auto hex = [](unsigned value) {
        char text[8];
        // Eight bytes hold "0x", four digits and the terminator. VendorID 42 gives "0x002A".
        std::snprintf(text, sizeof text, "0x%04X", value);
        return std::string(text);
    };
    const auto name = Version_And_Date_From_Name(s.GSDML_FileName);
    TDevice_Details d;
    d.Vendor = s.Vendor;
    d.Family = joined(s.MainFamily, " \xE2\x80\x94 ", s.ProductFamily);  // an em dash: "I/O" is a family
    d.OrderNumber = dap.OrderNumber;
    d.SoftwareRelease = dap.SoftwareRelease;
    d.HardwareRelease = dap.HardwareRelease;
    d.Ids = hex(s.VendorID) + " / " + hex(s.DeviceID);
    d.Version = joined(name.Version, ", ", name.Date);
    d.File = s.GSDML_FileName;
    d.InfoText = dap.InfoText;
    return d;
}

std::vector<TCatalog_View_Node> Show_Catalog(const TPROFINET_Catalog& catalog, std::string_view search)
{
    using Kind = TCatalog_View_Node::Kind;
    // A folder survives a search only when something below it survived.
    const auto keep = [](const TCatalog_View_Node& n) { return n.Node_Kind == Kind::Device || !n.Children.empty(); };
    std::vector<TCatalog_View_Node> roots;
    for (const auto& main : catalog.MainFamily_list) {
        TCatalog_View_Node main_node;
        main_node.Text = main->MainFamily;
        for (const auto& vendor : main->Vendor_List) {
            TCatalog_View_Node vendor_node;
            vendor_node.Text = vendor->Vendor;
            for (const auto& product : vendor->ProductFamily_List) {
                TCatalog_View_Node product_node;
                product_node.Text = product->ProductFamily;
                for (const auto& entry : product->GSDML_List) {
                    // Category folders belong to one file: two files with the
                    // same category give two folders of the same name.
                    const std::size_t first_of_file = product_node.Children.size();
                    const auto& daps = entry->GSDML.Daps;
                    for (std::size_t k = 0; k < daps.size(); ++k) {
                        const auto& dap = daps[k];
                        // With an empty search every access point is shown; otherwise only those
                        // that Device_Matches accepts.
                        if (!search.empty() && !Device_Matches(*entry, dap, search)) continue;
                        TCatalog_View_Node device;
                        device.Node_Kind = Kind::Device;
                        device.Text = Device_Node_Text(*entry, dap);
                        // Index k lets the dialog reach the summarized access point through
                        // Entry->GSDML.Daps.
                        device.Device = {dap.Name, dap.CategoryRef, entry.get(), k};
                        // An access point without a category goes directly under the product
                        // family, in document order.
                        if (dap.Category.empty()) {
                            product_node.Children.push_back(std::move(device));
                            continue;
                        }
                        auto& category = Folder(product_node.Children, first_of_file, dap.Category);
                        if (dap.SubCategory.empty())
                            category.Children.push_back(std::move(device));
                        else
                            Folder(category.Children, 0, dap.SubCategory).Children.push_back(std::move(device));
                    }
                }
                // Without a search, empty product families are still shown. Category folders are
                // created only when a device goes into them, so they are never empty.
                if (search.empty() || keep(product_node)) vendor_node.Children.push_back(std::move(product_node));
            }
            if (search.empty() || keep(vendor_node)) main_node.Children.push_back(std::move(vendor_node));
        }
        if (search.empty() || keep(main_node)) roots.push_back(std::move(main_node));
    }
    return roots;
}

}  // namespace cfq::catalog
