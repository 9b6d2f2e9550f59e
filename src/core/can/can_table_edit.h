// Editing helpers of the frame tables that are not widgets: the rule for a
// typed byte position, filling positions over rows, and the counts of the
// status line.
#pragma once

#include "core/can/can_frame_rules.h"
#include "core/shell/table_data.h"

#include <string>
#include <string_view>
#include <vector>

namespace cfq {

// A byte position as the user types it: empty or "None" (any case) for no
// position, or a decimal number 0 to max_byte-1; a beginning of "None" is
// Intermediate. `stored` gets "", "None" or the number without leading zeros.
TTyped_Text CAN_Position_Typed(std::string_view text, int max_byte, std::string* stored);

// Sets Byte1..ByteDim of each row (in the order given) to consecutive
// positions from `start`; returns the position after the last one set.
// Refused with Message_Error, the table unchanged, when a row's Dim is not 1
// to 8 or the positions would pass the last one.
int CAN_Fill_Positions(TCAN_Frames& frames, const std::vector<int>& rows, int start);

struct TCAN_Table_Counts {
    int rows_in_use = 0;     // rows from 1 to the first without CobID
    int enabled = 0;         // of those, the enabled ones
    int free_positions = 0;  // positions no enabled row in use maps a byte to
};
TCAN_Table_Counts CAN_Table_Counts(const TCAN_Frames& frames);

// True for the rows the table is filled up with: no CobID.
bool CAN_Row_Unused(const TCAN_Frames& frames, int row);

}  // namespace cfq
