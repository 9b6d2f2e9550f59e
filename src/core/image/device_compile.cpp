// One device of the network at its position: the rule with its position
// lists, the expected-submodule and IOCR records, then the parameter records.
#include "core/image/device_compile.h"

#include "core/image/parameter_records.h"

namespace cfq {

bool Compile_Device(TDevice_Section& section, TNetwork_Totals& totals, const network::TStored_Device& device,
                    const gsdml::TGSDML& gsdml, const TDevice_Context& context)
{
    const std::size_t p = context.Position;
    Read_Device_Rule(section.Rules.at(p), totals, device, context);
    Build_Expected_Submodules(section.ESMB.at(p), gsdml, device, context);
    Build_IOCR_Blocks(section.IOCR.at(p), device, context);
    Build_Parameter_Records(section.wr_Data.at(p), device, context);
    return true;
}

}  // namespace cfq
