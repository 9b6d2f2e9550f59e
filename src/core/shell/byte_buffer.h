// The one byte writer of the banks and the PROFINET blocks: little- and
// big-endian stores at an offset, so no layout is written with hand shifts.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace cfq {

// Owns a byte vector. Every store and load at an offset is bounds-checked first and throws
// std::out_of_range rather than growing the buffer; only resize and the append writers grow it.
class Byte_Buffer {
public:
    Byte_Buffer() = default;
    explicit Byte_Buffer(std::size_t size, std::uint8_t fill = 0) : bytes_(size, fill) {}

    std::size_t size() const noexcept { return bytes_.size(); }
    void resize(std::size_t size, std::uint8_t fill = 0) { bytes_.resize(size, fill); }
    void fill(std::uint8_t value) { std::fill(bytes_.begin(), bytes_.end(), value); }
    const std::vector<std::uint8_t>& bytes() const noexcept { return bytes_; }
    std::vector<std::uint8_t>& bytes() noexcept { return bytes_; }
    // The view stays valid only until the buffer is resized or appended to.
    std::string_view view() const noexcept { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }

    void put_u8(std::size_t at, std::uint8_t v)
    {
        check(at, 1);
        bytes_[at] = v;
    }
    void put_u16le(std::size_t at, std::uint16_t v) { put_le(at, v, 2); }
    void put_u32le(std::size_t at, std::uint32_t v) { put_le(at, v, 4); }
    void put_u16be(std::size_t at, std::uint16_t v) { put_be(at, v, 2); }
    void put_u32be(std::size_t at, std::uint32_t v) { put_be(at, v, 4); }
    void put_bytes(std::size_t at, const void* data, std::size_t n)
    {
        check(at, n);
        const auto* p = static_cast<const std::uint8_t*>(data);
        std::copy(p, p + n, bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    }

    std::uint8_t u8(std::size_t at) const
    {
        check(at, 1);
        return bytes_[at];
    }
    std::uint16_t u16le(std::size_t at) const { return static_cast<std::uint16_t>(get_le(at, 2)); }
    std::uint32_t u32le(std::size_t at) const { return static_cast<std::uint32_t>(get_le(at, 4)); }
    std::uint16_t u16be(std::size_t at) const { return static_cast<std::uint16_t>(get_be(at, 2)); }
    std::uint32_t u32be(std::size_t at) const { return static_cast<std::uint32_t>(get_be(at, 4)); }

    // Appending writers for blocks that grow as they are built.
    void append_u8(std::uint8_t v) { bytes_.push_back(v); }
    // Big-endian puts the high byte first: 0x1234 appends 0x12, then 0x34.
    void append_u16be(std::uint16_t v)
    {
        append_u8(static_cast<std::uint8_t>(v >> 8));
        append_u8(static_cast<std::uint8_t>(v));
    }
    // Built from two 16-bit halves, the high half first.
    void append_u32be(std::uint32_t v)
    {
        append_u16be(static_cast<std::uint16_t>(v >> 16));
        append_u16be(static_cast<std::uint16_t>(v));
    }
    // Little-endian puts the low byte first: 0x1234 appends 0x34, then 0x12.
    void append_u16le(std::uint16_t v)
    {
        append_u8(static_cast<std::uint8_t>(v));
        append_u8(static_cast<std::uint8_t>(v >> 8));
    }
    void append_u32le(std::uint32_t v)
    {
        append_u16le(static_cast<std::uint16_t>(v));
        append_u16le(static_cast<std::uint16_t>(v >> 16));
    }

private:
    void check(std::size_t at, std::size_t n) const
    {
        // Compares n with the room left instead of forming at + n, which could wrap for a huge n.
        // For example, with size 8, at 6 and n 4, 4 > 2 throws.
        if (at > bytes_.size() || n > bytes_.size() - at) throw std::out_of_range("byte buffer access beyond its end");
    }
    void put_le(std::size_t at, std::uint64_t v, std::size_t n)
    {
        check(at, n);
        // Byte i takes bits 8i to 8i+7, so put_u32le(0, 0x11223344) stores 44 33 22 11.
        for (std::size_t i = 0; i < n; ++i) bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void put_be(std::size_t at, std::uint64_t v, std::size_t n)
    {
        check(at, n);
        // Stores the same bytes in reverse positions: put_u32be(0, 0x11223344) stores 11 22 33 44.
        for (std::size_t i = 0; i < n; ++i) bytes_[at + n - 1 - i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    std::uint64_t get_le(std::size_t at, std::size_t n) const
    {
        check(at, n);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{bytes_[at + i]} << (8 * i);
        return v;
    }
    std::uint64_t get_be(std::size_t at, std::size_t n) const
    {
        check(at, n);
        std::uint64_t v = 0;
        // Shifts in each byte, so the first byte read ends up most significant.
        for (std::size_t i = 0; i < n; ++i) v = (v << 8) | bytes_[at + i];
        return v;
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace cfq
