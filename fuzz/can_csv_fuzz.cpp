// The CSV import of a CAN table; the first byte chooses the table. A text the
// import refuses throws Message_Error (TCAN_Empty_File among them).
#include "fuzz_support.h"

#include "core/can/can_frame_rules.h"
#include "core/can/can_table_text.h"
#include "core/messages/message_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    static const cfq::TMessage_Catalog catalog;
    cfq::TCAN_Frames frames((data[0] & 1) != 0 ? cfq::Transmit_CAN_Desc() : cfq::Receive_CAN_Desc());
    try {
        (void)cfq::CAN_Import_CSV(frames, cfq::fuzz::Bytes_Of(data + 1, size - 1), catalog);
        (void)cfq::CAN_Export_CSV(frames);
    } catch (const cfq::Message_Error&) {
    }
    return 0;
}
