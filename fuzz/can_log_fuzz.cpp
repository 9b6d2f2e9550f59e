// A CAN capture as text: every frame read, and each skipped line's message.
// The reader skips what it cannot read; nothing is refused.
#include "fuzz_support.h"

#include "core/can/can_log.h"
#include "core/messages/message_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const cfq::TMessage_Catalog catalog;
    cfq::TCAN_Log_Reader reader(cfq::fuzz::Bytes_Of(data, size));
    cfq::TCAN_Log_Frame frame;
    std::string out;
    while (reader.Next(frame)) {
        if (frame.Kind == cfq::TCAN_Log_Kind::Data)
            cfq::Append_CAN_Log_Line(out, frame.Micros, frame.Interface, frame.Identifier, frame.Extended,
                                     frame.Data.data(), frame.Length);
    }
    for (const cfq::TCAN_Log_Problem& problem : reader.Problems()) (void)cfq::CAN_Log_Problem_Text(problem, catalog);
    return 0;
}
