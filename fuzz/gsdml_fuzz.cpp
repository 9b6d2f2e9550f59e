// The device-description decoder, from memory. A description that is not
// well-formed or has another root is refused with Xml_Error; anything else it
// reads or refuses (false) without a finding.
#include "fuzz_support.h"

#include "core/gsdml/gsdml_model.h"
#include "core/shell/xml_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cfq::gsdml::TGSDML gsdml;
    try {
        if (gsdml.Decode_GSDML_Bytes(std::string(cfq::fuzz::Bytes_Of(data, size)), "fuzz.xml")) {
            (void)gsdml.GetString_ExternalTextList("T1");
        }
    } catch (const cfq::Xml_Error&) {
    }
    return 0;
}
