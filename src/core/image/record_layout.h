// The layouts of the bank records, each written down once: a record type
// names its size and, for every field, the offset and the member that holds
// it (a specialisation of TRecord_Layout beside the record's struct). The
// compiler writes a record with Put_Record and the bank decoder reads it back
// with Get_Record, so the two can never disagree on an offset. Values are
// stored little-endian; an array field is its elements one after the other.
//
// A new record of the banks needs only its struct and its layout:
//
//     template <> struct TRecord_Layout<TExample> {
//         static constexpr std::size_t kSize = 6;
//         static constexpr auto kFields = std::tuple{Field(0, &TExample::Len), Field(2, &TExample::Address)};
//     };
//     static_assert(Fields_Fill_Record<TExample>());
#pragma once

#include "core/shell/byte_buffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

namespace cfq {

// One field of a record: its offset from the start of the record and the
// member that holds its value.
template <class Record, class Value>
struct TField {
    using Value_Type = Value;
    std::size_t Offset;
    Value Record::*Member;
};

template <class Record, class Value>
constexpr TField<Record, Value> Field(std::size_t offset, Value Record::*member)
{
    return {offset, member};
}

// Specialised for every record of the banks with kSize (bytes) and kFields.
template <class Record>
struct TRecord_Layout;

// ---- stored values -------------------------------------------------------------

// A number takes its own size; an array its elements one after the other.
template <class Value>
struct TStored {
    static_assert(std::is_integral_v<Value>, "a bank field is a number or an array of numbers");
    static constexpr std::size_t kSize = sizeof(Value);
};
template <class Element, std::size_t N>
struct TStored<std::array<Element, N>> {
    static constexpr std::size_t kSize = N * TStored<Element>::kSize;
};

// Bytes a value takes in a bank.
template <class Value>
inline constexpr std::size_t kStored_Size = TStored<Value>::kSize;

inline void Put_Value(Byte_Buffer& bank, std::size_t at, std::uint8_t v) { bank.put_u8(at, v); }
inline void Put_Value(Byte_Buffer& bank, std::size_t at, std::uint16_t v) { bank.put_u16le(at, v); }
inline void Put_Value(Byte_Buffer& bank, std::size_t at, std::uint32_t v) { bank.put_u32le(at, v); }
inline void Put_Value(Byte_Buffer& bank, std::size_t at, std::int32_t v)
{
    bank.put_u32le(at, static_cast<std::uint32_t>(v));
}
template <class Element, std::size_t N>
void Put_Value(Byte_Buffer& bank, std::size_t at, const std::array<Element, N>& v)
{
    for (std::size_t i = 0; i < N; ++i) Put_Value(bank, at + i * kStored_Size<Element>, v[i]);
}

inline void Get_Value(const Byte_Buffer& bank, std::size_t at, std::uint8_t& v) { v = bank.u8(at); }
inline void Get_Value(const Byte_Buffer& bank, std::size_t at, std::uint16_t& v) { v = bank.u16le(at); }
inline void Get_Value(const Byte_Buffer& bank, std::size_t at, std::uint32_t& v) { v = bank.u32le(at); }
inline void Get_Value(const Byte_Buffer& bank, std::size_t at, std::int32_t& v)
{
    v = static_cast<std::int32_t>(bank.u32le(at));
}
template <class Element, std::size_t N>
void Get_Value(const Byte_Buffer& bank, std::size_t at, std::array<Element, N>& v)
{
    for (std::size_t i = 0; i < N; ++i) Get_Value(bank, at + i * kStored_Size<Element>, v[i]);
}

// ---- records -------------------------------------------------------------------

// Bytes a record takes in a bank.
template <class Record>
inline constexpr std::size_t kRecord_Size = TRecord_Layout<Record>::kSize;

// Writes the fields of `record` at `at`.
template <class Record>
void Put_Record(Byte_Buffer& bank, std::size_t at, const Record& record)
{
    std::apply([&](const auto&... field) { (Put_Value(bank, at + field.Offset, record.*(field.Member)), ...); },
               TRecord_Layout<Record>::kFields);
}

// Reads a record from `at`: its fields from the bank, every other member
// (lists, addresses kept beside the record) at its default.
template <class Record>
Record Get_Record(const Byte_Buffer& bank, std::size_t at)
{
    Record record{};
    std::apply([&](const auto&... field) { (Get_Value(bank, at + field.Offset, record.*(field.Member)), ...); },
               TRecord_Layout<Record>::kFields);
    return record;
}

// True when the fields follow one another without gap or overlap, in offset
// order, from 0 to the record's size: checked at compile time for every
// record, so a mistyped offset does not build.
template <class Record>
constexpr bool Fields_Fill_Record()
{
    std::size_t end = 0;
    bool in_order = true;
    std::apply(
        [&](const auto&... field) {
            ((in_order = in_order && field.Offset == end,
              end = field.Offset + kStored_Size<typename std::remove_cvref_t<decltype(field)>::Value_Type>),
             ...);
        },
        TRecord_Layout<Record>::kFields);
    return in_order && end == TRecord_Layout<Record>::kSize;
}

}  // namespace cfq
