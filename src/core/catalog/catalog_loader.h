// Loading the catalog folder into the catalog tree.
//
// The catalog files are the regular files of the folder (no subfolders) whose
// name matches "GSDML*.xml" without regard to case, taken in file-name order
// (case-insensitive, then byte order) so that the tree is the same on every
// machine and file system. Files are decoded on a pool of worker threads (all
// the large ones by the same worker, so that the memory a large decode needs
// is taken once, not once a worker) and filed in that order, so that the tree
// is exactly the one a single thread builds. Every file that is not filed is
// listed with its reason.
//
// A cache file keeps the summary of every file by name, size and
// modification time; at the next load only new or changed files are decoded.
#pragma once

#include "core/catalog/catalog_tree.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cfq {
class TMessage_Catalog;
}

namespace cfq::catalog {

// Why a catalog file is not in the tree.
enum class TSkip_Reason {
    Not_Well_Formed,   // the parser's message and offset in the detail, the line and column beside
    Not_Complete,      // the decode returned false; the decoder's path in the detail
    Unreadable,        // the file could not be read; the system's reason in the detail
    Read_Only,         // no write permission bit set
    Not_Regular_File,  // a folder, link or device of a matching name
    Already_Filed,     // a file of that name under the same family, vendor and product family
};

struct TSkipped_File {
    std::string File;  // the file's name
    TSkip_Reason Reason = TSkip_Reason::Not_Complete;
    std::string Detail;
    // Where the parser stopped, counted from 1 (the column in characters);
    // 0 when not known.
    int Line = 0;
    int Column = 0;

    friend bool operator==(const TSkipped_File&, const TSkipped_File&) = default;
};

// The reason as the user reads it, through the message catalog; for a file
// that is not well-formed, with the line and column where the parser stopped.
std::string Skip_Reason_Text(const TSkipped_File& skipped, const TMessage_Catalog& texts);

// What the user does to have the file in the catalog: give a read-only file
// write permission; correct or replace a file that is not a device
// description. Empty when there is no such step to name.
std::string Skip_Fix_Text(const TSkipped_File& skipped, const TMessage_Catalog& texts);

// The line and column (counted from 1, the column in characters) of byte
// `offset` of a UTF-8 text; {0, 0} when the text is not valid UTF-8, holds a
// zero byte or the offset lies outside it.
std::pair<int, int> Text_Line_Column(std::string_view text, std::ptrdiff_t offset);

// True when `name` matches "GSDML*.xml" without regard to case.
bool Is_Catalog_File_Name(std::string_view name);

// A name that matches "GSDML*.xml" for a file named `name`: "GSDML-" in
// front when the name does not start with "GSDML", ".xml" behind when it does
// not end with ".xml"; `name` itself when it already matches.
std::string Catalog_File_Name_For(std::string_view name);

// The order of catalog files: case-insensitive, then byte order.
bool Catalog_Name_Less(std::string_view a, std::string_view b);

// The result of decoding one file: a summary, or why there is none.
struct TDecoded_File {
    bool Ok = false;
    TGSDML_Summary Summary;
    TSkipped_File Skipped;
};

// Decodes the file `folder_with_separator` + `name` completely and keeps its
// summary; the decoded model is released before returning.
TDecoded_File Decode_Catalog_File(const std::string& folder_with_separator, const std::string& name);

struct TLoad_Options {
    unsigned Threads = 0;              // worker threads; 0: one per core
    std::filesystem::path Cache_File;  // empty: neither read nor write a cache
    // Called on the loading thread after every file: files done, files found.
    std::function<void(std::size_t, std::size_t)> Progress;
    // Set by another thread to end the load early (the tree is then partial).
    const std::atomic<bool>* Stop = nullptr;
};

struct TLoad_Result {
    bool Folder_Found = false;
    std::size_t Files_Found = 0;         // catalog files in the folder
    std::size_t Files_Decoded = 0;       // decoded by this load (the others came from the cache)
    std::vector<TSkipped_File> Skipped;  // in file-name order
    double Seconds = 0;
    std::string Cache_Error;  // why the cache could not be written; empty otherwise
};

// Files every catalog file of `folder` into `catalog`. A missing folder
// leaves the catalog as it is.
TLoad_Result Load_Catalog(TPROFINET_Catalog& catalog, const std::filesystem::path& folder,
                          const TLoad_Options& options = {});

// The folder that holds the cache of the catalog folder `catalog_folder`.
std::filesystem::path Catalog_Cache_Folder(const std::filesystem::path& catalog_folder);

// The cache file of the catalog folder `catalog_folder`, in Catalog_Cache_Folder.
std::filesystem::path Catalog_Cache_File(const std::filesystem::path& catalog_folder);

}  // namespace cfq::catalog
