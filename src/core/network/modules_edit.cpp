#include "core/network/modules_edit.h"

#include "core/messages/message_numbers.h"
#include "core/network/network_edit.h"
#include "core/shell/text_rules.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace cfq::network {

std::vector<TSlot_Row> Slot_Rows(const std::vector<TPROFINET_Slot>& slots)
{
    std::vector<TSlot_Row> rows;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const auto& slot = slots[s];
        if (!slot.Selected_Module) {
            rows.push_back({static_cast<int>(s), -1});
            continue;
        }
        for (std::size_t u = 0; u < slot.SubSlotList.size(); ++u)
            rows.push_back({static_cast<int>(s), static_cast<int>(u)});
    }
    return rows;
}

std::vector<TParam_Row> Param_Rows(const TPROFINET_Subslot& subslot)
{
    std::vector<TParam_Row> rows;
    for (std::size_t g = 0; g < subslot.ParametersList.size(); ++g) {
        rows.push_back({static_cast<int>(g), -1});
        for (std::size_t p = 0; p < subslot.ParametersList[g].Parameters_List.size(); ++p)
            rows.push_back({static_cast<int>(g), static_cast<int>(p)});
    }
    return rows;
}

TParam_Display Param_Value_Display(const TParam& param)
{
    const bool is_default = Trim_View(param.Value).empty();
    const std::string& value = is_default ? param.DefaultValue : param.Value;
    if (param.DiscreteList.empty()) return {value, is_default};
    return {param.GetDiscreteByValue(Str_To_Int_Def(value, 0)), is_default};
}

namespace {

// The integer text rule, telling a number from anything else.
std::optional<std::int64_t> Read_Integer(std::string_view text)
{
    const auto a = Str_To_Int64_Def(text, 0);
    const auto b = Str_To_Int64_Def(text, 1);
    if (a != b) return std::nullopt;
    return a;
}

struct TRange {
    std::int64_t low;
    std::int64_t high;
};

std::optional<TRange> Type_Range(const TParam& p)
{
    const std::string& t = p.DataType;
    constexpr auto i64 = std::numeric_limits<std::int64_t>::max();
    if (t == "Integer8") return TRange{-128, 127};
    if (t == "Unsigned8" || t == "Unsigned8_S" || t == "Boolean") return TRange{0, 255};
    if (t == "Integer16" || t == "Integer16_S") return TRange{-32768, 32767};
    if (t == "Unsigned16" || t == "Unsigned16_S") return TRange{0, 65535};
    if (t == "Integer32") return TRange{-2147483648LL, 2147483647LL};
    if (t == "Unsigned32") return TRange{0, 4294967295LL};
    if (t == "Integer64") return TRange{-i64 - 1, i64};
    if (t == "Unsigned64") return TRange{0, i64};
    if (t == "Bit") return TRange{0, 1};
    if (t == "BitArea") {
        const int width = p.BitLength > 0 && p.BitLength < 63 ? p.BitLength : 8;
        return TRange{0, (std::int64_t{1} << width) - 1};
    }
    return std::nullopt;
}

// Whether `value` is among the allowed values: blank-separated numbers and
// ranges "low..high". An empty or unreadable list allows everything.
bool Allowed(std::string_view allowed, std::int64_t value)
{
    bool any = false;
    std::size_t pos = 0;
    const std::string text = Trim(allowed);
    while (pos < text.size()) {
        auto end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        const std::string_view item = std::string_view(text).substr(pos, end - pos);
        pos = end + 1;
        if (item.empty()) continue;
        const auto dots = item.find("..");
        const auto low = Read_Integer(item.substr(0, dots));
        const auto high = dots == std::string_view::npos ? low : Read_Integer(item.substr(dots + 2));
        if (!low || !high) continue;
        any = true;
        if (value >= *low && value <= *high) return true;
    }
    return !any;
}

bool Is_String_Type(const std::string& t)
{
    return t == "VisibleString" || t == "UnicodeString8" || t == "61131_STRING" || t == "61131_WSTRING";
}

}  // namespace

std::optional<TMessage_Text> Param_Value_Problem(const TParam& p)
{
    const std::string value = Trim(p.Value);
    if (value.empty()) return std::nullopt;
    if (const auto range = Type_Range(p)) {
        const auto number = Read_Integer(value);
        if (!number) return TMessage_Text{msg::kMod_Value_Not_Number, {p.DataType}};
        if (*number < range->low || *number > range->high)
            return TMessage_Text{msg::kMod_Value_Out_Of_Type,
                                 {p.DataType, std::to_string(range->low), std::to_string(range->high)}};
        if (!Allowed(p.AllowedValues, *number)) return TMessage_Text{msg::kMod_Value_Not_Allowed, {p.AllowedValues}};
        return std::nullopt;
    }
    if (p.DataType == "Float32" || p.DataType == "Float64") {
        char* end = nullptr;
        std::strtod(value.c_str(), &end);
        if (end != value.c_str() + value.size()) return TMessage_Text{msg::kMod_Value_Not_Number, {p.DataType}};
        return std::nullopt;
    }
    if (Is_String_Type(p.DataType) && p.Length > 0 && Utf8_Length(p.Value) > p.Length)
        return TMessage_Text{msg::kMod_Value_Too_Long,
                             {std::to_string(Utf8_Length(p.Value)), std::to_string(p.Length)}};
    return std::nullopt;
}

bool Subslot_Settings_Editable(const TPROFINET_Subslot* subslot)
{
    return subslot != nullptr && subslot->Selected_SubModule != nullptr;
}

}  // namespace cfq::network
