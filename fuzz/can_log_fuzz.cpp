// A CAN capture as text: every frame read, and each skipped line's message.
// The reader skips what it cannot read; nothing is refused. Each data frame
// is written again in the log form, and that line must read back as the same
// frame: a difference ends the run like a crash.
#include "fuzz_support.h"

#include "core/can/can_log.h"
#include "core/messages/message_catalog.h"

#include <cstdlib>
#include <string>

namespace {

void Check_Written_Line(const cfq::TCAN_Log_Frame& frame)
{
    std::string line;
    cfq::Append_CAN_Log_Line(line, frame.Micros, frame.Interface, frame.Identifier, frame.Extended, frame.Data.data(),
                             frame.Length);
    cfq::TCAN_Log_Reader again(line);
    cfq::TCAN_Log_Frame back;
    if (!again.Next(back) || back.Kind != cfq::TCAN_Log_Kind::Data || back.Micros != frame.Micros ||
        back.Interface != frame.Interface || back.Identifier != frame.Identifier || back.Extended != frame.Extended ||
        back.Length != frame.Length || back.Data != frame.Data)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const cfq::TMessage_Catalog catalog;
    cfq::TCAN_Log_Reader reader(cfq::fuzz::Bytes_Of(data, size));
    cfq::TCAN_Log_Frame frame;
    while (reader.Next(frame)) {
        if (frame.Kind == cfq::TCAN_Log_Kind::Data) Check_Written_Line(frame);
    }
    for (const cfq::TCAN_Log_Problem& problem : reader.Problems()) (void)cfq::CAN_Log_Problem_Text(problem, catalog);
    return 0;
}
