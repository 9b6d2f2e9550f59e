/*
 * Imports one chosen file. It decodes the file where it lies, settles the catalog name (asking
 * Rename when the name does not match GSDML*.xml), and checks the target against the source and an
 * existing file. It then copies the file atomically, decodes the copy and replaces the catalog
 * entry. Any return before an Outcome is set reports Declined, which covers a No to either
 * question.
 */
#include "core/catalog/catalog_import.h"

#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"

namespace cfq::catalog {

namespace {

// Appending "" adds the trailing separator that Decode_Catalog_File needs, because it joins folder
// and name by plain concatenation.
std::string Folder_Text(const std::filesystem::path& folder) { return Utf8_From_Path(folder / ""); }

}  // namespace

TImport_Result Import_Catalog_File(TPROFINET_Catalog& catalog, const std::filesystem::path& catalog_folder,
                                   const std::filesystem::path& source, const TImport_Questions& questions)
{
    namespace fs = std::filesystem;
    TImport_Result result;
    result.File = Utf8_From_Path(source);
    const std::string source_name = Utf8_From_Path(source.filename());
    // Decoding the source first rejects a non-description before anything is copied.
    const TDecoded_File chosen = Decode_Catalog_File(Folder_Text(source.parent_path()), source_name);
    if (!chosen.Ok) {
        result.Outcome = TImport_Outcome::Not_Decoded;
        result.Skipped = chosen.Skipped;
        return result;
    }

    std::string name = source_name;
    if (!Is_Catalog_File_Name(name)) {
        name = Catalog_File_Name_For(name);
        // A missing Rename callback counts as No.
        if (!questions.Rename || !questions.Rename(name)) return result;
    }
    const fs::path target = catalog_folder / Path_From_Utf8(name);
    result.File = Utf8_From_Path(target);
    std::error_code ec;
    // On error, such as a missing target, the non-throwing overload yields false and the import
    // goes on.
    if (fs::equivalent(source, target, ec)) {
        result.Outcome = TImport_Outcome::Onto_Itself;
        return result;
    }
    // A missing Overwrite callback counts as No.
    if (fs::exists(target, ec) && (!questions.Overwrite || !questions.Overwrite(result.File))) return result;

    try {
        // Because the write is atomic, a failed copy leaves any existing target unchanged.
        Write_File_Atomic(target, Read_Whole_File(source));
    } catch (const File_Write_Error& e) {
        result.Outcome = TImport_Outcome::Copy_Failed;
        result.Detail = e.reason();
        return result;
    } catch (const std::runtime_error& e) {
        result.Outcome = TImport_Outcome::Copy_Failed;
        result.Detail = e.what();
        return result;
    }

    // File what the catalog folder now holds.
    TDecoded_File copy = Decode_Catalog_File(Folder_Text(catalog_folder), name);
    if (!copy.Ok) {
        result.Outcome = TImport_Outcome::Not_Decoded;
        result.Skipped = copy.Skipped;
        return result;
    }
    // The copy's summary carries the catalog folder as its path, so the filed entry points at the
    // copy rather than at the source.
    result.Entry = catalog.Replace_in_Catalog(std::move(copy.Summary));
    result.Outcome = TImport_Outcome::Imported;
    return result;
}

}  // namespace cfq::catalog
