// A clipboard block pasted into a CAN table: the first byte chooses the table,
// the next two the row and column. A refused paste is a result, not an error.
#include "fuzz_support.h"

#include "core/can/can_frame_rules.h"
#include "core/can/can_table_text.h"
#include "core/messages/message_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) return 0;
    static const cfq::TMessage_Catalog catalog;
    cfq::TCAN_Frames frames((data[0] & 1) != 0 ? cfq::Transmit_CAN_Desc() : cfq::Receive_CAN_Desc());
    const int row = 1 + data[1] * 2;  // 1 to 511
    const int col = data[2] % 20;
    const cfq::TCAN_Paste_Result r =
        cfq::CAN_Paste_Block(frames, cfq::fuzz::Bytes_Of(data + 3, size - 3), row, col, catalog);
    if (r.ok && r.last_row >= r.first_row && r.last_col >= r.first_col)
        (void)cfq::CAN_Copy_Block(frames, r.first_row, r.last_row, r.first_col, r.last_col);
    return 0;
}
