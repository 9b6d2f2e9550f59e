// Importing a description file from anywhere into the catalog folder and the
// catalog tree. Every way an import can fail comes back to the caller, who
// shows it; nothing is filed unless the copy in the catalog folder is
// complete and decodes.
#pragma once

#include "core/catalog/catalog_loader.h"

#include <filesystem>
#include <functional>
#include <string>

namespace cfq::catalog {

// The questions an import may ask; each returns true for Yes.
struct TImport_Questions {
    // The file's name does not match "GSDML*.xml": import it as `matching_name`?
    // No imports nothing.
    std::function<bool(const std::string& matching_name)> Rename;
    // `target` is already in the catalog folder: overwrite it? No imports nothing.
    std::function<bool(const std::string& target)> Overwrite;
};

enum class TImport_Outcome {
    Imported,
    Declined,     // the user answered No
    Not_Decoded,  // the chosen file is no description the catalog takes (Skipped says why)
    Onto_Itself,  // the chosen file is the catalog's own file of that name
    Copy_Failed,  // the copy into the catalog folder failed (Detail says why)
};

struct TImport_Result {
    TImport_Outcome Outcome = TImport_Outcome::Declined;
    std::string File;                   // the file the outcome names (the chosen file or the target)
    std::string Detail;                 // the reason of a failed copy
    TSkipped_File Skipped;              // the reason of a file that did not decode
    const TCat_GSDML* Entry = nullptr;  // the entry that now holds the description
};

// Decodes `source` where it lies, copies it into `catalog_folder` (whole or
// not at all) and files the copy; a description already filed for that file
// is replaced in the tree at once.
TImport_Result Import_Catalog_File(TPROFINET_Catalog& catalog, const std::filesystem::path& catalog_folder,
                                   const std::filesystem::path& source, const TImport_Questions& questions);

}  // namespace cfq::catalog
