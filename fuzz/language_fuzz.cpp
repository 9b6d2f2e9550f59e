// A language file, read through a file as the program reads it: every text it
// cannot take is left at the built-in one, so nothing is refused.
#include "fuzz_support.h"

#include "core/language/language_file.h"
#include "core/messages/message_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = cfq::fuzz::Scratch_Folder() / "English.lng";
    cfq::TMessage_Catalog catalog;
    cfq::Read_Language_File(catalog, cfq::fuzz::Put_File(file, cfq::fuzz::Bytes_Of(data, size)));
    return 0;
}
