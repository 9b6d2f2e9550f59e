/*
 * Supplies the sample description carried in the executable as bytes and a file name. It writes
 * the sample into a catalog folder only when the folder exists, can be listed and holds no .xml
 * file.
 */
#include "core/network/sample_device.h"

#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"

#include <cstddef>
#include <system_error>

namespace cfq::network {

// Generated from the XML file in sample/ at build time.
extern const unsigned char kSample_GSDML_Bytes[];
extern const std::size_t kSample_GSDML_Size;
extern const char kSample_GSDML_Name[];

std::string_view Sample_GSDML_Bytes()
{
    // The length comes from kSample_GSDML_Size, so the bytes need no terminator.
    return {reinterpret_cast<const char*>(kSample_GSDML_Bytes), kSample_GSDML_Size};
}

std::string_view Sample_GSDML_File_Name() { return kSample_GSDML_Name; }

bool Provide_Sample_Device(const std::filesystem::path& catalog_folder)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(catalog_folder, ec)) return false;
    // Extensions are compared after ASCII upper-casing, so ".xml" and ".Xml" both count, and any
    // one of them stops the write.
    for (std::filesystem::directory_iterator it(catalog_folder, ec), end; !ec && it != end; it.increment(ec))
        if (Upper_Ascii(Utf8_From_Path(it->path().extension())) == ".XML") return false;
    // An error while listing counts as an unreadable folder, and nothing is written.
    if (ec) return false;
    try {
        Write_File_Atomic(catalog_folder / Path_From_Utf8(Sample_GSDML_File_Name()), Sample_GSDML_Bytes());
    } catch (const File_Write_Error&) {
        // A failed write becomes false.
        return false;
    }
    return true;
}

}  // namespace cfq::network
