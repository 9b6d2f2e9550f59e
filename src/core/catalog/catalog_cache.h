// The catalog cache: the summary (or the reason for skipping) of every
// catalog file, keyed by file name, size, modification time and the file's
// stamp (change time and identity), so that a load decodes only new or
// changed files. A cache that is missing, damaged or
// of another format version reads as empty.
#pragma once

#include "core/catalog/catalog_loader.h"
#include "core/platform/files.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace cfq::catalog {

// Raised whenever the summary or the cache layout changes, so that an older
// cache is ignored and rewritten.
inline constexpr int kCatalog_Cache_Version = 3;

struct TCache_Entry {
    std::uintmax_t Size = 0;
    std::int64_t Time = 0;  // modification time, in the file system's ticks
    platform::TFile_Stamp Stamp;
    TDecoded_File Result;  // the summary's folder is not kept
};

using TCatalog_Cache = std::map<std::string, TCache_Entry, std::less<>>;  // by file name

// The cache file's entries; empty when the file is missing, damaged or of
// another version.
TCatalog_Cache Read_Catalog_Cache(const std::filesystem::path& file);

// Writes the whole cache atomically; throws File_Write_Error.
void Write_Catalog_Cache(const std::filesystem::path& file, const TCatalog_Cache& cache);

}  // namespace cfq::catalog
