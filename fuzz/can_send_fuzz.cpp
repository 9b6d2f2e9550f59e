// CAN_Send_Frames.xml (see can_frames_fuzz.h).
#include "can_frames_fuzz.h"

// Hands the input to the shared frame-file routine, with the transmit table's description and file
// name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cfq::fuzz::Fuzz_CAN_Frame_File(cfq::Transmit_CAN_Desc(), "CAN_Send_Frames.xml", cfq::fuzz::Bytes_Of(data, size));
    return 0;
}
