// What every builder of one device's part of the device section shares: the
// device's place for messages, the warnings of the compile, and the reading
// of stored numbers with the file's rules.
#pragma once

#include "core/messages/message_text.h"
#include "core/network/network_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfq {

struct TDevice_Context {
    std::filesystem::path Network_File;
    std::size_t Position = 0;  // from 0
    std::string Station;       // the name of station, or the device name without one
    std::vector<TMessage_Text>* Warnings = nullptr;

    // The device as the user counts it (from 1).
    std::string Device_Number() const { return std::to_string(Position + 1); }

    // A catalog warning; the device's number and name go first (%1, %2).
    void Warn(int number, std::vector<std::string> args) const;

    // Refuses the compile: `attribute` of the element at slot / subslot ("-"
    // for none) is missing or not a number.
    [[noreturn]] void Refuse_Attribute(std::string_view slot, std::string_view subslot,
                                       std::string_view attribute) const;
};

// An unsigned 32-bit number as the network file stores ident numbers and
// APIs: decimal 0 to 4294967295 or hexadecimal; a negative decimal of 32 bits
// is taken as its bit pattern. Blanks around it are ignored.
std::optional<std::uint32_t> Parse_U32_Text(std::string_view text);

// Stored numbers: the text trimmed and read by the integer text rule.
std::optional<std::int32_t> Stored_Int(const network::TStored_Attributes& e, std::string_view name);
// Absent or not a number: `def`.
std::int32_t Stored_Int_Def(const network::TStored_Attributes& e, std::string_view name, std::int32_t def);
// Absent or not a number: 0.
std::uint32_t Stored_U32(const network::TStored_Attributes& e, std::string_view name);
// Absent or not a number refuses the compile.
std::int32_t Required_Int(const network::TStored_Attributes& e, std::string_view name, const TDevice_Context& context,
                          std::string_view slot = "-", std::string_view subslot = "-");

}  // namespace cfq
