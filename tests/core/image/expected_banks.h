// Expected bank bytes built from the layout, written out offset by offset,
// independently of the compiler's own writers.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace cfq::test {

using Bytes = std::vector<std::uint8_t>;

// Equal bytes; otherwise the sizes and the first offset that differs.
inline ::testing::AssertionResult Same_Bytes(const Bytes& actual, const Bytes& expected)
{
    if (actual == expected) return ::testing::AssertionSuccess();
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
    auto r = ::testing::AssertionFailure();
    r << "sizes " << actual.size() << " and " << expected.size() << ", first difference at offset 0x" << std::hex << i;
    if (i < actual.size() && i < expected.size()) r << ": 0x" << int{actual[i]} << " instead of 0x" << int{expected[i]};
    return r;
}

inline void Le16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b.at(at) = static_cast<std::uint8_t>(v & 0xFF);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8);
}

inline void Le32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

inline void Put(Bytes& b, std::size_t at, std::initializer_list<std::uint8_t> bytes)
{
    for (std::uint8_t x : bytes) b.at(at++) = x;
}

struct Expected_Settings {
    std::uint32_t baudrate = 250000;
    std::array<std::uint8_t, 4> ip{192, 168, 2, 205};
    std::array<std::uint8_t, 4> mask{255, 255, 255, 0};
    std::array<std::uint8_t, 4> gateway{255, 255, 255, 255};
    std::string name;  // bytes of the station name field
    std::uint32_t can_entries = 0;
    std::uint32_t devices = 0;
};

// The 2048-byte settings block of bank 1 with its checksum.
inline Bytes Expected_Bank1(const Expected_Settings& s)
{
    Bytes b(2048, 0);
    Le32(b, 0x000, s.baudrate);
    Le32(b, 0x00C, 9600);
    for (std::size_t i = 0; i < 4; ++i) {
        b[0x028 + i] = s.ip[i];
        b[0x02C + i] = s.mask[i];
        b[0x030 + i] = s.gateway[i];
    }
    Le16(b, 0x034, 5000);
    Le16(b, 0x036, 10001);
    Le16(b, 0x038, 10001);
    Le32(b, 0x03C, 9600);
    for (std::size_t i = 0; i < s.name.size(); ++i) b[0x050 + i] = static_cast<std::uint8_t>(s.name[i]);
    Le32(b, 0x070, s.can_entries);
    Le32(b, 0x0C8, 0x50000);
    Le32(b, 0x280, s.devices);
    Le32(b, 0x284, 0x58000);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 0x7FC; ++i) sum += b[i];
    Le32(b, 0x7FC, sum);
    return b;
}

// 32 bytes of one CAN table entry.
inline Bytes Empty_CAN_Entry()
{
    Bytes e(32, 0);
    for (std::size_t i = 16; i < 32; ++i) e[i] = 0xFF;
    return e;
}

// Bank 2 with the given CAN entries (each 32 bytes) followed by empty ones
// and the device section of a network without devices.
inline Bytes Expected_Bank2_Without_Devices(const std::vector<Bytes>& entries = {})
{
    Bytes b;
    for (std::size_t i = 0; i < 1024; ++i) {
        const Bytes e = i < entries.size() ? entries[i] : Empty_CAN_Entry();
        b.insert(b.end(), e.begin(), e.end());
    }
    // Device section at 0x58000 (bank offset 0x8000).
    Bytes s(16 + 560 + 320 + 3 * 80, 0);
    Le32(s, 0, 0x58010);   // rule table
    Le32(s, 4, 0x58380);   // parameter table
    Le32(s, 8, 0x583D0);   // expected-submodule table
    Le32(s, 12, 0x58420);  // IOCR table
    // Ten empty rules from 16, each holding only the addresses of its two
    // position lists; the lists are ten pairs of bare terminators from 576.
    for (std::uint32_t r = 0; r < 10; ++r) {
        Le32(s, 16 + 56 * r + 4, 0x58240 + 32 * r);
        Le32(s, 16 + 56 * r + 8, 0x58240 + 32 * r + 16);
    }
    for (std::size_t i = 576; i < 576 + 320; ++i) s[i] = 0xFF;
    // Three tables: ten list addresses, each list a single zero terminator.
    const std::uint32_t tables[] = {0x58380, 0x583D0, 0x58420};
    for (const std::uint32_t t : tables) {
        const std::size_t at = t - 0x58000;
        for (std::uint32_t d = 0; d < 10; ++d) Le32(s, at + 4 * d, t + 40 + 4 * d);
        // the ten terminators stay zero
    }
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

}  // namespace cfq::test
