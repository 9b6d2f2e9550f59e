// The values of the device-description data types: what each type is (its
// kind, width, sign and range) and the one rule by which a value text is
// read, checked and turned into the bytes of a parameter record. The modules
// dialog marks a typed value with it and the compile writes with it, so both
// always agree.
//
// Reading, whatever the locale:
// - Integer types, Bit, BitArea and the elements of an octet string: the
//   integer text rule (Parse_Int64_Text). A hexadecimal text is its number
//   (0xFF is 255, outside Integer8), except that sixteen hexadecimal digits
//   are the 64-bit pattern: -1 for Integer64, 18446744073709551615 for
//   Unsigned64. Unsigned64 also takes decimals above the signed 64-bit range.
// - Float32 and Float64: a decimal number with "." or "," as its decimal
//   point, an optional sign and exponent. Infinities, NaN and a value the
//   type cannot hold (too large, or too small to be anything but zero) are
//   not numbers of the type.
// - Strings: one byte per character, its code; a character above code 255
//   has no byte of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::gsdml {

enum class TValue_Kind {
    Integer,       // two's complement or unsigned, Width bytes
    Float,         // IEEE 754, Width bytes
    Bit,           // one bit
    Bit_Area,      // a field of BitLength bits
    String,        // one byte per character, Length bytes at most
    Octet_String,  // comma-separated byte values
    Other,         // a type this model does not write
};

struct TData_Type {
    TValue_Kind Kind = TValue_Kind::Other;
    std::size_t Width = 0;  // bytes of an integer or float; 0 for the other kinds
    bool Signed = false;    // integers and floats
};

// The type of a data-type name, compared exactly ("Unsigned8", not
// "unsigned8"). Ranges: an integer type holds what its width and sign hold,
// except Boolean, which is 0 to 255; Bit is 0 to 1; a BitArea of n bits is
// 0 to 2^n - 1 (n taken from 1 to 64); a float holds its finite values.
TData_Type Data_Type(std::string_view name);

// What is wrong with a value text for its type.
enum class TValue_Fault {
    Not_Number,          // not a number of the type (for an octet string: an element)
    Out_Of_Range,        // outside the type's range (for an octet string: an element outside 0 to 255)
    Not_Allowed,         // not among the allowed values
    Too_Long,            // a string of more characters than its length
    Character_Not_Byte,  // a string character above code 255
};

struct TValue_Problem {
    TValue_Fault Fault = TValue_Fault::Not_Number;
    std::string Lowest;          // Out_Of_Range: the range, as decimal texts
    std::string Highest;         //
    std::size_t Characters = 0;  // Too_Long: the value's characters
    std::size_t Length = 0;      // Too_Long: the parameter's length
};

// A value and what it is checked against.
struct TValue_Input {
    std::string_view Type;            // the data-type name
    std::string_view Text;            // the value; blanks around it do not count
    std::string_view Allowed_Values;  // blank-separated numbers and ranges "low..high" (integers and bits)
    std::int64_t Bit_Length = 0;      // a BitArea's width in bits
    std::int64_t Length = 0;          // a string's length in bytes; 0: unknown, not checked
};

// The bytes to write and the problem of a value, if any.
//
// Bytes, most significant first: integers and floats their Width bytes;
// strings one byte per character (the low 8 bits of its code); octet strings
// one byte per element; Bit and BitArea the field's value cut to the field's
// width, in the fewest whole bytes. An integer or octet outside its range
// still gives its low bytes, a string too long gives all its characters, a
// value not among the allowed values gives its bytes, and a string with a
// character above code 255 gives the low bytes of that character, each with
// its problem. An octet element that is not a number gives 0xFF, with the
// problem. Empty bytes: nothing can be written; then there is a problem,
// except for an empty text and for the kind Other, which are never checked.
//
// Problems come in this order, the first one found is given: Not_Number,
// Character_Not_Byte, Out_Of_Range, Too_Long, Not_Allowed.
struct TEncoded_Value {
    std::vector<std::uint8_t> Bytes;
    std::optional<TValue_Problem> Problem;
};
TEncoded_Value Encode_Value(const TValue_Input& input);

}  // namespace cfq::gsdml
