/*
 * Builds a device's parameter records: each stored group of each usable subslot in a slot with a
 * module becomes one record of its stated length, zero-filled, then given the group's constant
 * bytes at its data offset, then each parameter's encoded value written over them in turn. Values
 * go in most significant byte first, and bit-field values into bits of one byte; bytes that would
 * fall outside the record are dropped and reported with a warning through the device context.
 * Missing attributes go to the context's Refuse_Attribute, and a record longer than bank 2's
 * capacity throws Compile_Error.
 */
#include "core/image/parameter_records.h"

#include "core/gsdml/gsdml_values.h"
#include "core/image/compile_error.h"
#include "core/image/device_compile.h"
#include "core/messages/message_numbers.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <optional>

namespace cfq {

namespace {

using network::TStored_Attributes;

// The attributes every stored group and parameter carries.
constexpr const char* kParam_Attributes[] = {"DataType",   "Value",     "DefaultValue",
                                             "ByteOffset", "BitOffset", "BitLength"};
// Each group is checked for all of these before its numbers are read.
constexpr const char* kGroup_Attributes[] = {"Index", "Length", "DataConst", "DataByteOffset"};

// Puts the `width` low bytes of `bits` at `offset`, most significant first,
// those inside the record only; false when some were cut.
bool Put_Big_Endian(std::vector<std::uint8_t>& data, std::int64_t offset, std::uint64_t bits, std::size_t width)
{
    // With offset -1, width 2 and a 4-byte record, the high byte is dropped, the low byte goes to
    // index 0 and false is returned; a negative offset is only cut.
    bool whole = true;
    for (std::size_t i = 0; i < width; ++i) {
        const std::int64_t at = offset + static_cast<std::int64_t>(i);
        // The shift picks byte i counting from the most significant of the width low bytes.
        const auto byte = static_cast<std::uint8_t>(bits >> (8 * (width - 1 - i)));
        if (at >= 0 && at < static_cast<std::int64_t>(data.size()))
            data[static_cast<std::size_t>(at)] = byte;
        else
            whole = false;
    }
    return whole;
}

// Encodes one stored parameter into the record; it holds references to all four arguments, so it
// lives only for one Encode call.
class TParam_Encoder {
public:
    TParam_Encoder(std::vector<std::uint8_t>& data, const TStored_Attributes& param, const TRecord_Where& where,
                   const TDevice_Context& context)
        : data_(data), param_(param), where_(where), context_(context)
    {
    }

    void Encode()
    {
        // Every missing attribute is reported before any is parsed.
        for (const auto* name : kParam_Attributes)
            if (!param_.Find(name)) context_.Refuse_Attribute(where_.Slot, where_.Subslot, name);
        const std::string type = param_.Text("DataType");
        value_ = Trim(param_.Text("Value"));
        // An empty Value falls back to DefaultValue.
        if (value_.empty()) value_ = Trim(param_.Text("DefaultValue"));
        // The offsets are parsed before the empty-value check, so a parameter without a value is
        // still refused for a missing or non-numeric offset.
        offset_ = Required("ByteOffset");
        const std::int64_t bit_offset = Required("BitOffset");
        const std::int64_t bit_length = Required("BitLength");
        if (value_.empty() || type.empty()) return;

        const std::string allowed = Trim(param_.Text("AllowedValues"));
        const auto length = Parse_Int64_Text(Trim_View(param_.Text("Length"))).value_or(0);
        const auto kind = gsdml::Data_Type(type).Kind;
        if (kind == gsdml::TValue_Kind::Other) return;  // the record keeps its bytes there
        const auto encoded = gsdml::Encode_Value({type, value_, allowed, bit_length, length});
        // An encoding with no bytes writes nothing and warns that the value was not converted.
        if (encoded.Bytes.empty()) return Not_Converted(type);
        // A Bit type is one bit wide whatever BitLength says; a Bit_Area takes BitLength bits.
        if (kind == gsdml::TValue_Kind::Bit || kind == gsdml::TValue_Kind::Bit_Area)
            return Put_Bit_Field(type, bit_offset, kind == gsdml::TValue_Kind::Bit ? 1 : bit_length, encoded, allowed);

        bool whole = true;
        std::int64_t at = offset_;
        // The write comes before && so each byte is still placed after an earlier one was cut.
        for (const auto byte : encoded.Bytes) whole = Put_Big_Endian(data_, at++, byte, 1) && whole;
        // Problems are warned after the bytes are written, so the record keeps the encoded value.
        if (encoded.Problem) Warn_Problem(type, *encoded.Problem, allowed);
        if (!whole) Cut(type);
    }

private:
    std::int64_t Required(const char* name) const
    {
        // The text is trimmed before parsing, so surrounding spaces are accepted.
        const auto value = Parse_Int64_Text(Trim_View(param_.Text(name)));
        if (!value) context_.Refuse_Attribute(where_.Slot, where_.Subslot, name);
        return *value;
    }

    // The first six message arguments of every parameter warning, in this order; Warn appends one
    // more.
    std::vector<std::string> Args(const std::string& type) const
    {
        return {where_.Slot, where_.Subslot, where_.Index, param_.Text("Name"), value_, type};
    }

    void Not_Converted(const std::string& type) const { context_.Warn(msg::kPrm_Value_Not_Converted, Args(type)); }

    void Warn(int number, const std::string& type, std::string last) const
    {
        auto args = Args(type);
        args.push_back(std::move(last));
        context_.Warn(number, std::move(args));
    }

    // Reports the record's size as the limit the value overran.
    void Cut(const std::string& type) const { Warn(msg::kPrm_Value_Cut, type, std::to_string(data_.size())); }

    // The warning of a value the modules dialog would mark; what was written
    // stays written.
    void Warn_Problem(const std::string& type, const gsdml::TValue_Problem& problem, const std::string& allowed) const
    {
        // A non-number and a character that is no byte give the same not-converted warning.
        switch (problem.Fault) {
        case gsdml::TValue_Fault::Not_Number:
        case gsdml::TValue_Fault::Character_Not_Byte: return Not_Converted(type);
        case gsdml::TValue_Fault::Out_Of_Range:
            return Warn(msg::kPrm_Value_Out_Of_Type, type, problem.Lowest + ".." + problem.Highest);
        case gsdml::TValue_Fault::Not_Allowed: return Warn(msg::kPrm_Value_Not_Allowed, type, allowed);
        case gsdml::TValue_Fault::Too_Long: return Warn(msg::kPrm_Value_Too_Long, type, std::to_string(problem.Length));
        }
    }

    // The field's bits of the byte at the offset; the value comes cut to the
    // field's width, so that it never changes another field's bits.
    void Put_Bit_Field(const std::string& type, std::int64_t bit_offset, std::int64_t width,
                       const gsdml::TEncoded_Value& encoded, const std::string& allowed)
    {
        // An offset outside the record, a bit offset beyond 7 or a width below 1 writes nothing.
        if (offset_ < 0 || offset_ >= static_cast<std::int64_t>(data_.size()) || bit_offset < 0 || bit_offset > 7 ||
            width < 1)
            return Cut(type);
        // An out-of-range value gets the bit-cut warning naming the width instead of the general
        // range warning.
        if (encoded.Problem && encoded.Problem->Fault == gsdml::TValue_Fault::Out_Of_Range)
            Warn(msg::kPrm_Bit_Value_Cut, type, std::to_string(width));
        else if (encoded.Problem)
            Warn_Problem(type, *encoded.Problem, allowed);
        std::uint64_t field = 0;
        // The encoded bytes are joined most significant first into one number.
        for (const auto byte : encoded.Bytes) field = (field << 8) | byte;
        // The width is held to 63 so the shift stays within 64 bits.
        const std::uint64_t field_max = (std::uint64_t{1} << std::min<std::int64_t>(width, 63)) - 1;
        // Only bits inside the byte survive the cast: width 3 at bit offset 6 gives mask 0xC0,
        // keeping two of the three bits, and the lost one is reported by Cut below.
        const auto mask = static_cast<std::uint8_t>(field_max << bit_offset);
        const auto bits = static_cast<std::uint8_t>(field << bit_offset);
        auto& byte = data_[static_cast<std::size_t>(offset_)];
        // Bits outside the mask keep their old value, so other fields sharing the byte are left as
        // they were.
        byte = static_cast<std::uint8_t>((byte & ~mask) | bits);
        if (bit_offset + width > 8) Cut(type);  // the field's bits above its byte
    }

    std::vector<std::uint8_t>& data_;
    const TStored_Attributes& param_;
    const TRecord_Where& where_;
    const TDevice_Context& context_;
    std::string value_;
    std::int64_t offset_ = 0;
};

}  // namespace

void Put_Constant_Data(std::vector<std::uint8_t>& data, std::string_view list, std::int64_t offset,
                       const TRecord_Where& where, const TDevice_Context& context)
{
    // An empty or blank list leaves the record as it is.
    const std::string_view text = Trim_View(list);
    if (text.empty()) return;
    std::int64_t at = offset;
    bool whole = true;
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        // Elements are split at commas and trimmed; one that does not parse or lies outside 0 to
        // 255 is skipped without taking a position, so "1, x, 300, 4" at offset 2 puts 1 at 2 and
        // 4 at 3.
        const auto element = Parse_Int64_Text(Trim_View(rest.substr(0, comma)));
        if (element && *element >= 0 && *element <= 255)
            whole = Put_Big_Endian(data, at++, static_cast<std::uint64_t>(*element), 1) && whole;
        // The last element has no comma after it and is written before the loop ends.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (!whole)
        context.Warn(msg::kPrm_Constant_Data_Cut,
                     {where.Slot, where.Subslot, where.Index, std::to_string(data.size())});
}

void Encode_Param(std::vector<std::uint8_t>& data, const TStored_Attributes& param, const TRecord_Where& where,
                  const TDevice_Context& context)
{
    TParam_Encoder(data, param, where, context).Encode();
}

void Build_Parameter_Records(TDevice_wr_Data& list, const network::TStored_Device& device,
                             const TDevice_Context& context)
{
    // Records of an earlier call are discarded; the list is rebuilt from the device alone.
    list.Records.clear();
    for (const auto& slot : device.Slots) {
        if (!Has_Module(slot)) continue;
        const std::int32_t slot_number = Required_Int(slot, "SlotNumber", context);
        const std::string slot_text = std::to_string(slot_number);
        for (const auto& subslot : slot.Subslots) {
            // Records go only to the submodules that the connection expects.
            if (!Is_Usable_Subslot(subslot)) continue;
            const std::int32_t subslot_number = Required_Int(subslot, "SubslotNumber", context, slot_text);
            const std::uint32_t api = Stored_U32(subslot, "API");
            TRecord_Where where{slot_text, std::to_string(subslot_number), {}};
            for (const auto& group : subslot.Groups) {
                for (const auto* name : kGroup_Attributes)
                    if (!group.Find(name)) context.Refuse_Attribute(where.Slot, where.Subslot, name);
                const auto index = Required_Int(group, "Index", context, where.Slot, where.Subslot);
                const auto length = Parse_Int64_Text(Trim_View(group.Text("Length")));
                if (!length) context.Refuse_Attribute(where.Slot, where.Subslot, "Length");
                const auto data_offset = Required_Int(group, "DataByteOffset", context, where.Slot, where.Subslot);
                where.Index = std::to_string(index);

                TData_Prm_Description record;
                record.Len = static_cast<std::uint32_t>(*length);
                // A record longer than bank 2 can hold stops the compile.
                if (record.Len > kBank2_Capacity)
                    throw Compile_Error(msg::kDevice_Section_Too_Big,
                                        {std::to_string(record.Len), std::to_string(kBank2_Capacity)});
                record.API = api;
                record.Slot = static_cast<std::uint16_t>(slot_number);
                record.Subslot = static_cast<std::uint16_t>(subslot_number);
                record.Index = static_cast<std::uint16_t>(index);
                // Zero-filled, so bytes that no constant or parameter covers stay 0.
                record.Data.assign(record.Len, 0);
                // Constant data goes first so that parameters written after it overwrite those
                // bytes; a later parameter likewise overwrites an earlier one.
                Put_Constant_Data(record.Data, group.Text("DataConst"), data_offset, where, context);
                for (const auto& param : group.Params) Encode_Param(record.Data, param, where, context);
                list.Records.push_back(std::move(record));
            }
        }
    }
}

}  // namespace cfq
