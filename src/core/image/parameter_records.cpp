#include "core/image/parameter_records.h"

#include "core/image/compile_error.h"
#include "core/image/device_compile.h"
#include "core/messages/message_numbers.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace cfq {

namespace {

using network::TStored_Attributes;

// The attributes every stored group and parameter carries.
constexpr const char* kParam_Attributes[] = {"DataType",   "Value",     "DefaultValue",
                                             "ByteOffset", "BitOffset", "BitLength"};
constexpr const char* kGroup_Attributes[] = {"Index", "Length", "DataConst", "DataByteOffset"};

// The width in bytes of the integer types; 0 for other names.
std::size_t Integer_Width(std::string_view type)
{
    for (const auto* name : {"Integer8", "Unsigned8", "Boolean", "Unsigned8_S"})
        if (type == name) return 1;
    for (const auto* name : {"Integer16", "Unsigned16", "Unsigned16_S", "Integer16_S"})
        if (type == name) return 2;
    if (type == "Integer32" || type == "Unsigned32") return 4;
    if (type == "Integer64" || type == "Unsigned64") return 8;
    return 0;
}

bool Is_String_Type(std::string_view type)
{
    return type == "VisibleString" || type == "UnicodeString8" || type == "61131_STRING" || type == "61131_WSTRING";
}

// A decimal number with "." or "," as its decimal point, whatever the locale,
// an exponent allowed; only finite values in the type's range.
template <class Float>
std::optional<Float> Parse_Float_Text(std::string_view text)
{
    std::string s(text);
    for (auto& c : s)
        if (c == ',') c = '.';
    std::string_view v = s;
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    if (v.empty() || v.front() == '+') return std::nullopt;
    Float value{};
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, std::chars_format::general);
    if (ec != std::errc{} || end != v.data() + v.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Puts the `width` low bytes of `bits` at `offset`, most significant first,
// those inside the record only; false when some were cut.
bool Put_Big_Endian(std::vector<std::uint8_t>& data, std::int64_t offset, std::uint64_t bits, std::size_t width)
{
    bool whole = true;
    for (std::size_t i = 0; i < width; ++i) {
        const std::int64_t at = offset + static_cast<std::int64_t>(i);
        const auto byte = static_cast<std::uint8_t>(bits >> (8 * (width - 1 - i)));
        if (at >= 0 && at < static_cast<std::int64_t>(data.size()))
            data[static_cast<std::size_t>(at)] = byte;
        else
            whole = false;
    }
    return whole;
}

class TParam_Encoder {
public:
    TParam_Encoder(std::vector<std::uint8_t>& data, const TStored_Attributes& param, const TRecord_Where& where,
                   const TDevice_Context& context)
        : data_(data), param_(param), where_(where), context_(context)
    {
    }

    void Encode()
    {
        for (const auto* name : kParam_Attributes)
            if (!param_.Find(name)) context_.Refuse_Attribute(where_.Slot, where_.Subslot, name);
        const std::string type = param_.Text("DataType");
        value_ = Trim(param_.Text("Value"));
        if (value_.empty()) value_ = Trim(param_.Text("DefaultValue"));
        offset_ = Required("ByteOffset");
        const std::int64_t bit_offset = Required("BitOffset");
        const std::int64_t bit_length = Required("BitLength");
        if (value_.empty() || type.empty()) return;

        if (type == "Bit" || type == "BitArea") {
            Put_Bit_Field(type, bit_offset, type == "Bit" ? 1 : bit_length);
        } else if (Is_String_Type(type)) {
            Put_String(type);
        } else if (type == "OctetString" || type == "OctetString_S") {
            Put_Octets(type);
        } else if (const std::size_t width = Integer_Width(type)) {
            const auto value = Parse_Int64_Text(value_);
            if (!value) return Not_Converted(type);
            Put(static_cast<std::uint64_t>(*value), width, type);
        } else if (type == "Float32") {
            const auto value = Parse_Float_Text<float>(value_);
            if (!value) return Not_Converted(type);
            Put(std::bit_cast<std::uint32_t>(*value), 4, type);
        } else if (type == "Float64") {
            const auto value = Parse_Float_Text<double>(value_);
            if (!value) return Not_Converted(type);
            Put(std::bit_cast<std::uint64_t>(*value), 8, type);
        }
        // Every other type leaves the record's bytes (constant data or zeros).
    }

private:
    std::int64_t Required(const char* name) const
    {
        const auto value = Parse_Int64_Text(Trim_View(param_.Text(name)));
        if (!value) context_.Refuse_Attribute(where_.Slot, where_.Subslot, name);
        return *value;
    }

    std::vector<std::string> Args(const std::string& type) const
    {
        return {where_.Slot, where_.Subslot, where_.Index, param_.Text("Name"), value_, type};
    }

    void Not_Converted(const std::string& type) const { context_.Warn(msg::kPrm_Value_Not_Converted, Args(type)); }

    void Cut(const std::string& type) const
    {
        auto args = Args(type);
        args.push_back(std::to_string(data_.size()));
        context_.Warn(msg::kPrm_Value_Cut, std::move(args));
    }

    void Put(std::uint64_t bits, std::size_t width, const std::string& type)
    {
        if (!Put_Big_Endian(data_, offset_, bits, width)) Cut(type);
    }

    // The field's bits of the byte at the offset; the value is cut to the
    // field's width first, so that it never changes another field's bits.
    void Put_Bit_Field(const std::string& type, std::int64_t bit_offset, std::int64_t width)
    {
        const auto value = Parse_Int64_Text(value_);
        if (!value) return Not_Converted(type);
        if (offset_ < 0 || offset_ >= static_cast<std::int64_t>(data_.size()) || bit_offset < 0 || bit_offset > 7 ||
            width < 1)
            return Cut(type);
        const std::uint64_t field_max = (std::uint64_t{1} << std::min<std::int64_t>(width, 63)) - 1;
        if (*value < 0 || static_cast<std::uint64_t>(*value) > field_max) {
            auto args = Args(type);
            args.push_back(std::to_string(width));
            context_.Warn(msg::kPrm_Bit_Value_Cut, std::move(args));
        }
        const auto mask = static_cast<std::uint8_t>(field_max << bit_offset);
        const auto bits = static_cast<std::uint8_t>((static_cast<std::uint64_t>(*value) & field_max) << bit_offset);
        auto& byte = data_[static_cast<std::size_t>(offset_)];
        byte = static_cast<std::uint8_t>((byte & ~mask) | bits);
        if (bit_offset + width > 8) Cut(type);  // the field's bits above its byte
    }

    // One byte per character, its low 8 bits; no terminator, no padding.
    void Put_String(const std::string& type)
    {
        std::int64_t at = offset_;
        bool whole = true;
        bool converted = true;
        for (const char32_t cp : Characters(value_)) {
            if (cp > 0xFF) converted = false;
            whole = Put_Big_Endian(data_, at++, cp & 0xFF, 1) && whole;
        }
        if (!converted) Not_Converted(type);
        if (!whole) Cut(type);
    }

    // Comma-separated byte values; an element that is not a number gives 0xFF.
    void Put_Octets(const std::string& type)
    {
        std::int64_t at = offset_;
        bool whole = true;
        bool converted = true;
        std::string_view rest = value_;
        while (true) {
            const auto comma = rest.find(',');
            const auto element = Parse_Int64_Text(Trim_View(rest.substr(0, comma)));
            if (!element) converted = false;
            whole = Put_Big_Endian(data_, at++, static_cast<std::uint64_t>(element.value_or(-1)), 1) && whole;
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        if (!converted) Not_Converted(type);
        if (!whole) Cut(type);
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
    const std::string_view text = Trim_View(list);
    if (text.empty()) return;
    std::int64_t at = offset;
    bool whole = true;
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        const auto element = Parse_Int64_Text(Trim_View(rest.substr(0, comma)));
        if (element && *element >= 0 && *element <= 255)
            whole = Put_Big_Endian(data, at++, static_cast<std::uint64_t>(*element), 1) && whole;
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
                if (record.Len > kBank2_Capacity)
                    throw Compile_Error(msg::kDevice_Section_Too_Big,
                                        {std::to_string(record.Len), std::to_string(kBank2_Capacity)});
                record.API = api;
                record.Slot = static_cast<std::uint16_t>(slot_number);
                record.Subslot = static_cast<std::uint16_t>(subslot_number);
                record.Index = static_cast<std::uint16_t>(index);
                record.Data.assign(record.Len, 0);
                Put_Constant_Data(record.Data, group.Text("DataConst"), data_offset, where, context);
                for (const auto& param : group.Params) Encode_Param(record.Data, param, where, context);
                list.Records.push_back(std::move(record));
            }
        }
    }
}

}  // namespace cfq
