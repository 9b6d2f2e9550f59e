/*
 * Reads and writes the catalog cache as one XML document. Write_Catalog_Cache turns each map entry
 * into a File element, carrying either the skip data or the summary with its Dap children, and
 * hands the raw text to Write_File_Atomic. Read_Catalog_Cache parses that text back into the same
 * map. A missing root, a version other than kCatalog_Cache_Version, or any entry that fails to
 * parse makes the read return an empty cache rather than a partial one, so the loader decodes
 * every file again.
 */
#include "core/catalog/catalog_cache.h"

#include "core/shell/atomic_file.h"
#include "core/shell/text_rules.h"

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

namespace cfq::catalog {

// Layout of the cache file:
//
//   <PROFINET_Catalog_Cache Version="3">
//     <File Name="GSDML-a.xml" Size="1234" Time="-5678" Changed="..." FileID="..." Volume="..."
//           MainFamily=".." ProductFamily=".." Vendor=".." VendorID="42" DeviceID="257">
//       <Dap ID=".." Name=".." CategoryRef=".." Category=".." SubCategory=".." OrderNumber=".."
//            SoftwareRelease=".." HardwareRelease=".." InfoText=".."/>
//     </File>
//     <File Name="GSDML-b.xml" Size="99" Time="42" Changed="..." FileID="..." Volume="..." Skip="1" Detail=".."
//           Line="3" Column="7"/>
//   </PROFINET_Catalog_Cache>
//
// "Skip" holds the number of the skip reason of a file that was not filed;
// "Line" and "Column" are 0 when the place is not known.

namespace {

constexpr const char* kRoot = "PROFINET_Catalog_Cache";

// Accepts only text that from_chars consumes entirely, so "12x" fails. A value outside T's range
// fails too, and "-1" fails for an unsigned T. A missing attribute gives pugixml's empty value,
// which also fails.
template <class T>
bool Parse_Number(const char* text, T& value)
{
    const std::string_view s(text);
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

}  // namespace

TCatalog_Cache Read_Catalog_Cache(const std::filesystem::path& file)
{
    std::string bytes;
    try {
        // A missing or unreadable cache file reads as an empty cache, not as an error.
        bytes = Read_Whole_File(file);
    } catch (const std::runtime_error&) {
        return {};
    }
    pugi::xml_document doc;
    // In-place parsing keeps the node texts inside `bytes`, so `bytes` must outlive every read of
    // `doc` below.
    if (!doc.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8)) return {};
    const auto root = doc.child(kRoot);
    int version = 0;
    // A cache written with another version is treated as empty, so an older layout is rebuilt on
    // the next write.
    if (!root || !Parse_Number(root.attribute("Version").value(), version) || version != kCatalog_Cache_Version)
        return {};
    TCatalog_Cache cache;
    for (const auto f : root.children("File")) {
        TCache_Entry entry;
        const std::string name = f.attribute("Name").value();
        // One File element without a name or without any of the five stamp numbers discards the
        // whole cache, not just that entry.
        if (name.empty() || !Parse_Number(f.attribute("Size").value(), entry.Size) ||
            !Parse_Number(f.attribute("Time").value(), entry.Time) ||
            !Parse_Number(f.attribute("Changed").value(), entry.Stamp.Change_Time) ||
            !Parse_Number(f.attribute("FileID").value(), entry.Stamp.File_ID) ||
            !Parse_Number(f.attribute("Volume").value(), entry.Stamp.Volume))
            return {};
        auto& result = entry.Result;
        if (const auto skip = f.attribute("Skip")) {
            int reason = 0;
            // Numbers outside 0 to Already_Filed are rejected before the cast, so no out-of-range
            // value becomes a TSkip_Reason.
            if (!Parse_Number(skip.value(), reason) || reason < 0 ||
                reason > static_cast<int>(TSkip_Reason::Already_Filed))
                return {};
            result.Skipped = {name, static_cast<TSkip_Reason>(reason), f.attribute("Detail").value()};
            // Line and Column must be present even when they are 0; the writer always writes both.
            if (!Parse_Number(f.attribute("Line").value(), result.Skipped.Line) ||
                !Parse_Number(f.attribute("Column").value(), result.Skipped.Column))
                return {};
        } else {
            // An element without Skip counts as a successful decode. Its folder stays unset here,
            // and Load_Catalog fills it in on a cache hit.
            result.Ok = true;
            auto& s = result.Summary;
            s.GSDML_FileName = name;
            s.MainFamily = f.attribute("MainFamily").value();
            s.ProductFamily = f.attribute("ProductFamily").value();
            s.Vendor = f.attribute("Vendor").value();
            if (!Parse_Number(f.attribute("VendorID").value(), s.VendorID) ||
                !Parse_Number(f.attribute("DeviceID").value(), s.DeviceID))
                return {};
            // Dap children are read in document order, which is the order the writer gives Daps. A
            // missing attribute becomes an empty string.
            for (const auto d : f.children("Dap"))
                s.Daps.push_back({d.attribute("ID").value(), d.attribute("Name").value(),
                                  d.attribute("CategoryRef").value(), d.attribute("Category").value(),
                                  d.attribute("SubCategory").value(), d.attribute("OrderNumber").value(),
                                  d.attribute("SoftwareRelease").value(), d.attribute("HardwareRelease").value(),
                                  d.attribute("InfoText").value()});
        }
        // When two elements share a Name, the later one wins.
        cache.insert_or_assign(name, std::move(entry));
    }
    return cache;
}

void Write_Catalog_Cache(const std::filesystem::path& file, const TCatalog_Cache& cache)
{
    pugi::xml_document doc;
    auto root = doc.append_child(kRoot);
    root.append_attribute("Version") = kCatalog_Cache_Version;
    for (const auto& [name, entry] : cache) {
        auto f = root.append_child("File");
        f.append_attribute("Name") = name.c_str();
        // Numbers are written as decimal text, the form Parse_Number reads back. For example, a
        // Time of -5678 round-trips as "-5678".
        f.append_attribute("Size") = std::to_string(entry.Size).c_str();
        f.append_attribute("Time") = std::to_string(entry.Time).c_str();
        f.append_attribute("Changed") = std::to_string(entry.Stamp.Change_Time).c_str();
        f.append_attribute("FileID") = std::to_string(entry.Stamp.File_ID).c_str();
        f.append_attribute("Volume") = std::to_string(entry.Stamp.Volume).c_str();
        const auto& result = entry.Result;
        // A failed decode stores only its skip data and no summary, so reading it back yields Ok
        // false with Skipped filled in.
        if (!result.Ok) {
            f.append_attribute("Skip") = static_cast<int>(result.Skipped.Reason);
            f.append_attribute("Detail") = result.Skipped.Detail.c_str();
            f.append_attribute("Line") = result.Skipped.Line;
            f.append_attribute("Column") = result.Skipped.Column;
            continue;
        }
        const auto& s = result.Summary;
        f.append_attribute("MainFamily") = s.MainFamily.c_str();
        f.append_attribute("ProductFamily") = s.ProductFamily.c_str();
        f.append_attribute("Vendor") = s.Vendor.c_str();
        // The IDs go through pugixml's unsigned overload as decimal text; Parse_Number reads them
        // back into their own type.
        f.append_attribute("VendorID") = static_cast<unsigned>(s.VendorID);
        f.append_attribute("DeviceID") = static_cast<unsigned>(s.DeviceID);
        for (const auto& dap : s.Daps) {
            auto d = f.append_child("Dap");
            d.append_attribute("ID") = dap.ID.c_str();
            d.append_attribute("Name") = dap.Name.c_str();
            d.append_attribute("CategoryRef") = dap.CategoryRef.c_str();
            d.append_attribute("Category") = dap.Category.c_str();
            d.append_attribute("SubCategory") = dap.SubCategory.c_str();
            d.append_attribute("OrderNumber") = dap.OrderNumber.c_str();
            d.append_attribute("SoftwareRelease") = dap.SoftwareRelease.c_str();
            d.append_attribute("HardwareRelease") = dap.HardwareRelease.c_str();
            d.append_attribute("InfoText") = dap.InfoText.c_str();
        }
    }
    std::ostringstream out;
    // Raw format without a declaration adds no indentation or line breaks; the reader's default
    // parse accepts this form.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // The file is replaced whole or left as it was; a failure throws File_Write_Error out of this
    // function.
    Write_File_Atomic(file, out.str());
}

}  // namespace cfq::catalog
