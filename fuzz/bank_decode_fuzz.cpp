// The bank files as inspect and the process-image map read them: the input as
// bank 1 (cut or padded to the settings block's size) and as bank 2 twice, as
// it is and behind an empty CAN table so that its bytes are the device section.
// A file the decoder cannot take is refused with Bank_Format_Error.
#include "fuzz_support.h"

#include "core/image/bank_decode.h"
#include "core/image/image_layout.h"

#include <algorithm>

namespace {

void Decode_As_Bank2(const cfq::Byte_Buffer& bank)
{
    try {
        const cfq::TBank2_Contents contents = cfq::Decode_Bank2(bank);
        (void)cfq::Layout_From_Banks(contents);
    } catch (const cfq::Bank_Format_Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t kBank1_Size = 2048;
    constexpr std::size_t kCAN_Table_Size = 32768;
    cfq::Byte_Buffer bank1(kBank1_Size);
    std::copy_n(data, std::min(size, kBank1_Size), bank1.bytes().begin());
    try {
        (void)cfq::Decode_Bank1(bank1);
    } catch (const cfq::Bank_Format_Error&) {
    }

    cfq::Byte_Buffer bank2(size);
    std::copy_n(data, size, bank2.bytes().begin());
    Decode_As_Bank2(bank2);

    cfq::Byte_Buffer behind(kCAN_Table_Size + size, 0xFF);
    std::copy_n(data, size, behind.bytes().begin() + kCAN_Table_Size);
    Decode_As_Bank2(behind);
    return 0;
}
