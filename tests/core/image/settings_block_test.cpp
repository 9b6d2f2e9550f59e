#include "core/image/settings_block.h"

#include <gtest/gtest.h>

namespace cfq {
namespace {

TEST(SettingsBlock, ChecksumSumsEveryByteButItsOwnFour)
{
    Byte_Buffer block(kSettings_Block_Size);
    block.put_u8(0x028, 0xC0);
    block.put_u8(0x7FB, 0xA8);
    block.put_u32le(0x7FC, 0xFFFFFFFF);  // the checksum field itself does not count
    EXPECT_EQ(Settings_Checksum(block), 0x168u);

    // Every byte counts as unsigned: 2044 bytes of 0xFF.
    block.fill(0xFF);
    EXPECT_EQ(Settings_Checksum(block), 2044u * 0xFFu);
}

}  // namespace
}  // namespace cfq
