/*
 * Builds the 2048-byte settings block: Init_Settings_Block writes the defaults, Read_ParGen
 * overlays the ParGen file's values, and Put_Settings_Block stamps the checksum and copies the
 * block into bank 1. The checksum sums every earlier byte, so Put_Settings_Block must come after
 * all other writes.
 */
#include "core/image/settings_block.h"

#include "core/image/compile_error.h"
#include "core/image/text_field.h"
#include "core/messages/message_numbers.h"
#include "core/settings/pargen.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"

#include <array>
#include <system_error>

namespace cfq {

namespace {

constexpr std::array<std::uint8_t, 4> kDefault_IP = {192, 168, 2, 205};
constexpr std::array<std::uint8_t, 4> kDefault_Mask = {255, 255, 255, 0};
constexpr std::array<std::uint8_t, 4> kNo_Gateway = {255, 255, 255, 255};
constexpr std::uint32_t kDefault_Baudrate = 250000;

}  // namespace

void Init_Settings_Block(TSettings_Block& block)
{
    Byte_Buffer& b = block.Bytes;
    b.resize(kSettings_Block_Size);
    b.fill(0);
    b.put_u32le(settings_field::CAN_Baudrate, kDefault_Baudrate);
    b.put_bytes(settings_field::IP_Address, kDefault_IP.data(), kDefault_IP.size());
    b.put_bytes(settings_field::Subnet_Mask, kDefault_Mask.data(), kDefault_Mask.size());
    b.put_bytes(settings_field::Gateway, kNo_Gateway.data(), kNo_Gateway.size());
    for (const auto& r : kReserved_Defaults) {
        if (r.Width == 2)
            b.put_u16le(r.Offset, static_cast<std::uint16_t>(r.Value));
        else
            b.put_u32le(r.Offset, r.Value);
    }
}

std::uint32_t CAN_Baudrate_Of_Index(int index)
{
    static constexpr std::array<std::uint32_t, 9> kRates = {10000,  20000,  50000,  62500, 100000,
                                                            125000, 250000, 500000, 800000};
    if (index >= 0 && index < static_cast<int>(kRates.size())) return kRates[static_cast<std::size_t>(index)];
    // Index 6 gives 250000, the default; index 9, -1 or any other index outside the table gives
    // 1000000.
    return 1000000;
}

void Read_ParGen(TSettings_Block& block, const std::filesystem::path& pargen_file)
{
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, returns with the block unchanged.
    if (!std::filesystem::exists(pargen_file, ec)) return;
    const TParGen settings = Read_ParGen_File(pargen_file);
    Byte_Buffer& b = block.Bytes;

    // Address, mask and gateway octets lie one after the other in field order.
    for (std::size_t f = 0; f < settings.Address.size(); ++f) {
        const std::int32_t value = Str_To_Int_Def(settings.Address[f], kParGen_Address_Defaults[f]);
        // Octets run on past the address: f 4 lands on Subnet_Mask and f 8 on Gateway. Only the
        // low byte is kept, so 300 is stored as 44.
        b.put_u8(settings_field::IP_Address + f, static_cast<std::uint8_t>(value & 0xFF));
    }
    // Comes after the octet loop so that a disabled gateway overrides whatever octets the loop
    // wrote there.
    if (!settings.Gateway_Enabled) b.put_bytes(settings_field::Gateway, kNo_Gateway.data(), kNo_Gateway.size());

    const std::string name = Text_Field_Bytes(settings.Station_Name);
    // The limit counts stored bytes, not characters: a character beyond U+FFFF takes two.
    if (name.size() > settings_field::Station_Name_Size)
        throw Compile_Error(msg::kStation_Name_Too_Long,
                            {settings.Station_Name, Utf8_From_Path(pargen_file), std::to_string(name.size()),
                             std::to_string(settings_field::Station_Name_Size)});
    // Zero-filled, so a shorter name is padded and no byte of an earlier name remains.
    std::array<std::uint8_t, settings_field::Station_Name_Size> field{};
    std::copy(name.begin(), name.end(), field.begin());
    b.put_bytes(settings_field::Station_Name, field.data(), field.size());

    b.put_u32le(settings_field::CAN_Baudrate, CAN_Baudrate_Of_Index(settings.Baudrate_Index));
}

std::uint32_t Settings_Checksum(const Byte_Buffer& block)
{
    std::uint32_t sum = 0;
    // Covers bytes 0 to 0x7FB; even with all of them at 255 the sum is 521220, far below the
    // 32-bit limit.
    for (std::size_t i = 0; i < settings_field::Checksum; ++i) sum += block.u8(i);
    return sum;
}

void Put_Settings_Block(TSettings_Block& block, Byte_Buffer& bank1)
{
    block.Bytes.put_u32le(settings_field::Checksum, Settings_Checksum(block.Bytes));
    // A larger bank 1 keeps its bytes past the block; a smaller one grows to 2048.
    if (bank1.size() < kSettings_Block_Size) bank1.resize(kSettings_Block_Size);
    bank1.put_bytes(0, block.Bytes.bytes().data(), kSettings_Block_Size);
}

}  // namespace cfq
