/*
 * Implements the shared device context and the reading of stored numbers. Warnings get the
 * device's number and station put ahead of their own arguments. A required attribute that is
 * missing or not a number throws a Compile_Error naming the network file and the slot and subslot.
 * Stored_Int, Stored_Int_Def, Stored_U32 and Required_Int each look the attribute up by name and
 * then parse its text.
 */
#include "core/image/device_context.h"

#include "core/image/compile_error.h"
#include "core/messages/message_numbers.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"

#include <limits>

namespace cfq {

void TDevice_Context::Warn(int number, std::vector<std::string> args) const
{
    // With no warning list set, the warning is dropped without notice.
    if (!Warnings) return;
    // The number and the station become %1 and %2, so the caller's own arguments start at %3.
    args.insert(args.begin(), {Device_Number(), Station});
    Warnings->push_back({number, std::move(args)});
}

void TDevice_Context::Refuse_Attribute(std::string_view slot, std::string_view subslot,
                                       std::string_view attribute) const
{
    throw Compile_Error(msg::kDevice_Attribute_Not_Number,
                        {Utf8_From_Path(Network_File), Device_Number(), Station, std::string(slot),
                         std::string(subslot), std::string(attribute)});
}

std::optional<std::uint32_t> Parse_U32_Text(std::string_view text)
{
    const auto value = Parse_Int64_Text(Trim_View(text));
    if (!value) return std::nullopt;
    // Worked case: "-1" reads as int64 -1. That lies in the int32 range, so it is cast to int32 -1
    // and then to uint32 4294967295. "4294967296" fits neither range and gives nullopt.
    if (*value >= 0 && *value <= std::int64_t{std::numeric_limits<std::uint32_t>::max()})
        return static_cast<std::uint32_t>(*value);
    if (*value < 0 && *value >= std::int64_t{std::numeric_limits<std::int32_t>::min()})
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(*value));
    return std::nullopt;
}

std::optional<std::int32_t> Stored_Int(const network::TStored_Attributes& e, std::string_view name)
{
    const auto* text = e.Find(name);
    return text ? Parse_Int_Text(Trim_View(*text)) : std::nullopt;
}

std::int32_t Stored_Int_Def(const network::TStored_Attributes& e, std::string_view name, std::int32_t def)
{
    return Stored_Int(e, name).value_or(def);
}

std::uint32_t Stored_U32(const network::TStored_Attributes& e, std::string_view name)
{
    const auto* text = e.Find(name);
    // Text that is not a number or is out of range gives 0, the same as an absent attribute.
    return text ? Parse_U32_Text(*text).value_or(0) : 0;
}

std::int32_t Required_Int(const network::TStored_Attributes& e, std::string_view name, const TDevice_Context& context,
                          std::string_view slot, std::string_view subslot)
{
    const auto value = Stored_Int(e, name);
    // Refuse_Attribute is [[noreturn]], so the dereference below is reached only with a value.
    if (!value) context.Refuse_Attribute(slot, subslot, name);
    return *value;
}

}  // namespace cfq
