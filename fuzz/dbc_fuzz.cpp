// A CAN database (DBC) text, then its messages as rows of either table. A text
// the reader cannot read is refused with DBC_Error.
#include "fuzz_support.h"

#include "core/can/can_dbc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const cfq::TDBC_File dbc = cfq::Parse_DBC(cfq::fuzz::Bytes_Of(data, size));
        (void)cfq::Format_DBC(dbc);
    } catch (const cfq::DBC_Error&) {
    }
    return 0;
}
