// One device of the network in the device section: its rule with the
// position lists, its expected-submodule records (one per slot) and its two
// IOCR records, built from the device as the network file stores it and, for
// what the file does not hold, from its decoded description. Inside the
// records' data every multi-byte number is big-endian, as on the wire.
#pragma once

#include "core/image/device_context.h"
#include "core/image/device_section.h"
#include "core/network/network_file.h"

#include <cstdint>
#include <vector>

namespace cfq {

namespace gsdml {
class TGSDML;
}

// A subslot that takes part in the connection: it has a submodule and may be
// parameterised.
bool Is_Usable_Subslot(const network::TStored_Subslot& subslot);
// A slot whose module is chosen.
bool Has_Module(const network::TStored_Slot& slot);

// Fills the rule of the device and adds its frame bytes to the running totals.
void Read_Device_Rule(TPROFINET_Master_Rule& rule, TNetwork_Totals& totals, const network::TStored_Device& device,
                      const TDevice_Context& context);

// Replaces `list` with one record per slot of the device: the API sections of
// the expected-submodule block.
void Build_Expected_Submodules(TDevice_ESMB& list, const gsdml::TGSDML& gsdml, const network::TStored_Device& device,
                               const TDevice_Context& context);

// Replaces `list` with the input and the output IOCR record of the device;
// none when it has no usable subslot.
void Build_IOCR_Blocks(TDevice_IOCR& list, const network::TStored_Device& device, const TDevice_Context& context);

}  // namespace cfq
