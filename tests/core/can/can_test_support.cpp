/*
 * Test helpers that read and write cells of a CAN frame table by attribute name, turning each name
 * into its table column through the frame description.
 */
#include "core/can/can_test_support.h"

#include <gtest/gtest.h>

namespace cfq::test {

int CAN_Column(const TCAN_Frames_Desc& desc, const std::string& attribute)
{
    for (std::size_t i = 0; i < desc.columns.size(); ++i)
        if (attribute == desc.columns[i].attribute) return static_cast<int>(i) + 1;
    ADD_FAILURE() << "no column " << attribute;
    // Returning column 1 after the non-fatal failure gives callers a usable column, so the test
    // runs on and reports every missing name.
    return 1;
}

std::string CAN_Cell(const TCAN_Frames& frames, int row, const std::string& attribute)
{
    return frames.Table().Cell(row, CAN_Column(frames.Desc(), attribute));
}

void Set_CAN_Row(TCAN_Frames& frames, int row, const CAN_Cells& cells)
{
    for (const auto& [attribute, text] : cells)
        frames.Table().Set_Cell(row, CAN_Column(frames.Desc(), attribute), text);
}

}  // namespace cfq::test
