/*
 * Computes the ICMP checksum over big-endian 16-bit words, padding an odd last byte with a zero
 * low byte, folding carries back in and complementing: bytes 08 00 00 00 give 0xF7FF.
 */
#include "core/platform/echo.h"

namespace cfq::platform {

unsigned short Icmp_Checksum(const unsigned char* data, std::size_t size)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<unsigned short>(~sum & 0xFFFF);
}

}  // namespace cfq::platform
