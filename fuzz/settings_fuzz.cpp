// Orvanel.xml, the application settings: a file that cannot be read gives the
// defaults (and a notice), so nothing is refused.
#include "fuzz_support.h"

#include "core/shell/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = cfq::fuzz::Scratch_Folder() / "Orvanel.xml";
    cfq::TApp_State state;
    (void)cfq::Read_Settings(state, cfq::fuzz::Put_File(file, cfq::fuzz::Bytes_Of(data, size)));
    return 0;
}
