/*
 * Feeds hand-built records to the connection-block decoders and checks the fields they return. It
 * then shows that a byte too few, a byte too many, or a declared section that is absent makes the
 * decoder return no value rather than a partial result.
 */
#include "core/image/connect_blocks.h"

#include <gtest/gtest.h>

namespace cfq {
namespace {

TEST(ConnectBlocks, ExpectedSubmoduleSectionsReadFieldByField)
{
    TESMB_API_Description r;
    r.NumerofApi = 1;
    r.Data = {0, 0, 0x3A, 0, 0,    1,    0x80, 0, 0, 2, 0, 0,
              0, 1,                                             // API 0x3A00, slot 1, ident 0x80000002, 1 submodule
              0, 1, 0xC0, 0, 0xA0, 0x0A, 0,    3,               // subslot 1, ident 0xC000A00A, both ways
              0, 1, 0,    4, 1,    1,    0,    2, 0, 2, 1, 1};  // input 4, output 2
    // Len follows Data's size here and after each edit, so the rejections below come from the
    // bytes alone.
    r.Len = static_cast<std::uint16_t>(r.Data.size());
    const auto s = Decode_Expected_Submodules(r);
    ASSERT_TRUE(s.has_value());
    ASSERT_EQ(s->size(), 1u);
    EXPECT_EQ((*s)[0].API, 0x3A00u);
    EXPECT_EQ((*s)[0].Module_Ident, 0x80000002u);
    ASSERT_EQ((*s)[0].Submodules.size(), 1u);
    const auto& m = (*s)[0].Submodules[0];
    EXPECT_EQ(m.Ident, 0xC000A00Au);
    ASSERT_EQ(m.Descriptions.size(), 2u);
    EXPECT_EQ(m.Descriptions[0].Length, 4);
    EXPECT_EQ(m.Descriptions[1].Type, 2);
    EXPECT_EQ(m.Descriptions[1].Length, 2);

    r.Data.pop_back();  // one byte short
    r.Len = static_cast<std::uint16_t>(r.Data.size());
    EXPECT_FALSE(Decode_Expected_Submodules(r).has_value());
    // Restores the dropped byte. With the next push, Data holds 35 bytes, one past the 34 the
    // section takes.
    r.Data.push_back(1);
    r.Data.push_back(0);  // one byte too many
    r.Len = static_cast<std::uint16_t>(r.Data.size());
    EXPECT_FALSE(Decode_Expected_Submodules(r).has_value());
}

TEST(ConnectBlocks, IOCRSectionsReadFieldByField)
{
    TIOCR_API_Description r;
    r.Num_Api = 1;
    r.Data = {0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 2, 0, 1, 0, 2, 0, 0, 0, 2, 0, 3, 0, 0};
    r.Len = static_cast<std::uint16_t>(r.Data.size());
    const auto s = Decode_IOCR_Sections(r);
    ASSERT_TRUE(s.has_value());
    ASSERT_EQ(s->size(), 1u);
    ASSERT_EQ((*s)[0].Data_Objects.size(), 1u);
    EXPECT_EQ((*s)[0].Data_Objects[0].Frame_Offset, 1);
    ASSERT_EQ((*s)[0].IOCS.size(), 2u);
    EXPECT_EQ((*s)[0].IOCS[1].Subslot, 3);
    // The bytes stay the same, so the decoder must notice that the count outruns the data rather
    // than return the one section it found.
    r.Num_Api = 2;  // a second section that is not there
    EXPECT_FALSE(Decode_IOCR_Sections(r).has_value());
}

}  // namespace
}  // namespace cfq
