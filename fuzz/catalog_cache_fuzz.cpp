// The catalog's cache file: a damaged one reads as empty, so nothing is refused.
#include "fuzz_support.h"

#include "core/catalog/catalog_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = cfq::fuzz::Scratch_Folder() / "catalog.cache";
    (void)cfq::catalog::Read_Catalog_Cache(cfq::fuzz::Put_File(file, cfq::fuzz::Bytes_Of(data, size)));
    return 0;
}
