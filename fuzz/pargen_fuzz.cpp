// ParGen.xml, the general parameters, then their check as the dialog and the
// compile run it. A file that is not well-formed is refused with Xml_Error.
#include "fuzz_support.h"

#include "core/settings/pargen.h"
#include "core/shell/xml_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = cfq::fuzz::Scratch_Folder() / "ParGen.xml";
    try {
        const cfq::TParGen settings = cfq::Read_ParGen_File(cfq::fuzz::Put_File(file, cfq::fuzz::Bytes_Of(data, size)));
        (void)cfq::Controllo_Dati(settings);
        (void)cfq::Converter_IP_Text(settings);
    } catch (const cfq::Xml_Error&) {
    }
    return 0;
}
