// Filling and reading frame table rows by attribute name in the CAN tests.
#pragma once

#include "core/can/can_frame_rules.h"

#include <map>
#include <string>

namespace cfq::test {

using CAN_Cells = std::map<std::string, std::string>;  // attribute -> cell text

// Table column of the attribute ("COBID", "Byte3", ...); fails the test when none.
int CAN_Column(const TCAN_Frames_Desc& desc, const std::string& attribute);

std::string CAN_Cell(const TCAN_Frames& frames, int row, const std::string& attribute);

// Sets the named cells of the row; the others keep their text.
void Set_CAN_Row(TCAN_Frames& frames, int row, const CAN_Cells& cells);

}  // namespace cfq::test
