// The parameter records of one device: for every parameter group of every
// stored subslot, the record exactly as it goes on the wire at connection
// set-up (multi-byte values most significant byte first), built from the
// group's constant data and the value of each parameter for its data type.
// Values are read and turned into bytes by the value model (gsdml_values.h).
// No byte outside a record is ever written: what would leave the record is
// cut at its end with a warning, and a value that cannot be converted for its
// type leaves the record's bytes as they were, with a warning. A value the
// modules dialog would mark but that has bytes (an integer outside its type,
// a value outside the allowed values, a string longer than its length) is
// written, with a warning.
#pragma once

#include "core/image/device_context.h"
#include "core/image/device_section.h"
#include "core/network/network_file.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cfq {

// Where a parameter record lies, for warnings.
struct TRecord_Where {
    std::string Slot;
    std::string Subslot;
    std::string Index;
};

// Writes the comma-separated byte values of `list` from `offset` on. An
// element that is not a number from 0 to 255 is skipped and takes no place.
void Put_Constant_Data(std::vector<std::uint8_t>& data, std::string_view list, std::int64_t offset,
                       const TRecord_Where& where, const TDevice_Context& context);

// Encodes one stored "Param" into the record's data.
void Encode_Param(std::vector<std::uint8_t>& data, const network::TStored_Attributes& param, const TRecord_Where& where,
                  const TDevice_Context& context);

// Replaces `list` with the records of every group of every subslot that takes
// part in the connection (Is_Usable_Subslot, in a slot with a module), in
// file order.
void Build_Parameter_Records(TDevice_wr_Data& list, const network::TStored_Device& device,
                             const TDevice_Context& context);

}  // namespace cfq
