#include "core/image/device_section.h"

#include "core/image/can_table.h"
#include "core/image/compile_error.h"
#include "core/image/expected_banks.h"

#include <gtest/gtest.h>

namespace cfq {
namespace {

using test::Bytes;
using test::Le16;
using test::Le32;
using test::Put;

// A section with some content in places 0, 1 and 9, as the device builders
// leave it; placement and serialisation must follow the layout.
TDevice_Section Filled_Section()
{
    TDevice_Section s;
    auto& r0 = s.Rules[0];
    r0.IP_Address = {192, 168, 0, 20};
    r0.Pos_In_Arr = {{0, 6, 0, 1}};
    r0.Pos_Out_Arr = {{0, 4, 0, 2}, {0, 1, 4, 3}};
    r0.PROFINET_Device_Name[0] = 'd';
    r0.PROFINET_Device_Name[31] = 'z';
    r0.PROFINET_Len_In = 6;
    r0.PROFINET_Len_Out = 5;
    r0.Time_Poll = 0x00020020;
    r0.Options = 1;

    TData_Prm_Description prm;
    prm.Len = 3;
    prm.API = 0x11223344;
    prm.Slot = 1;
    prm.Subslot = 0x8001;
    prm.Index = 0x100;
    prm.Data = {0xAA, 0xBB, 0xCC};
    s.wr_Data[1].Records.push_back(prm);

    TESMB_API_Description esmb;
    esmb.Len = 2;
    esmb.NumerofApi = 1;
    esmb.Data = {0x01, 0x02};
    s.ESMB[0].Records.push_back(esmb);

    TIOCR_API_Description iocr;
    iocr.Len = 1;
    iocr.IOCR = 2;
    iocr.FrameID = 0xFFFF;
    iocr.SendClockFactor = 32;
    iocr.ReductionRate = 2;
    iocr.WatchDogRatio = 3;
    iocr.DataHoldFactor = 3;
    iocr.IOCRTagHeader = 0xC000;
    iocr.Num_Api = 1;
    iocr.Data = {0x7E};
    s.IOCR[9].Records.push_back(iocr);
    return s;
}

TEST(DeviceSection, PlacementAndBytesFollowTheLayout)
{
    TDevice_Section s = Filled_Section();
    Place_Device_Section(s, 0x58000);

    // Addresses worked out by hand from the layout.
    EXPECT_EQ(s.Header[Rule_Table], 0x58010u);
    EXPECT_EQ(s.Rules[0].Pos_Add_In, 0x58240u);
    EXPECT_EQ(s.Rules[0].Pos_Add_Out, 0x58260u);
    EXPECT_EQ(s.Rules[1].Pos_Add_In, 0x58290u);
    EXPECT_EQ(s.Rules[9].Pos_Add_Out, 0x583A0u);
    EXPECT_EQ(s.Header[Parameter_Table], 0x583B0u);
    EXPECT_EQ(s.wr_Data[0].Address, 0x583D8u);
    EXPECT_EQ(s.wr_Data[1].Address, 0x583DCu);
    EXPECT_EQ(s.wr_Data[1].Records[0].Address, 0x583E4u);
    EXPECT_EQ(s.wr_Data[2].Address, 0x583F5u);
    EXPECT_EQ(s.Header[ESMB_Table], 0x58415u);
    EXPECT_EQ(s.ESMB[0].Address, 0x5843Du);
    EXPECT_EQ(s.ESMB[0].Records[0].Address, 0x58445u);
    EXPECT_EQ(s.ESMB[1].Address, 0x5844Bu);
    EXPECT_EQ(s.Header[IOCR_Table], 0x5846Fu);
    EXPECT_EQ(s.IOCR[9].Address, 0x584BBu);
    EXPECT_EQ(s.IOCR[9].Records[0].Address, 0x584C3u);
    EXPECT_EQ(s.End_Address, 0x584D6u);

    Byte_Buffer bank(kCAN_Table_Size, 0x5A);  // the CAN part stays as it is
    EXPECT_EQ(Put_Device_Section(s, bank), 0x84D6u);

    Bytes e(0x84D6, 0);
    for (std::size_t i = 0; i < 0x8000; ++i) e[i] = 0x5A;
    const std::size_t o = 0x8000;  // device address 0x58000
    Le32(e, o + 0, 0x58010);
    Le32(e, o + 4, 0x583B0);
    Le32(e, o + 8, 0x58415);
    Le32(e, o + 12, 0x5846F);
    // Rule 0.
    Put(e, o + 0x10, {192, 168, 0, 20});
    Le32(e, o + 0x14, 0x58240);
    Le32(e, o + 0x18, 0x58260);
    e[o + 0x1C] = 'd';
    e[o + 0x1C + 31] = 'z';
    Le16(e, o + 0x3C, 6);
    Le16(e, o + 0x3E, 5);
    Le32(e, o + 0x40, 0x00020020);
    Le32(e, o + 0x44, 1);
    // Rules 1 to 9: only their list addresses.
    std::uint32_t a = 0x58290;
    for (std::size_t i = 1; i < 10; ++i) {
        Le32(e, o + 0x10 + 56 * i + 4, a);
        Le32(e, o + 0x10 + 56 * i + 8, a + 16);
        a += 32;
    }
    // Position lists of rule 0, then bare terminators.
    const std::size_t lists = 0x240 + o;
    Le32(e, lists + 4, 6);
    Le32(e, lists + 12, 1);
    for (std::size_t i = 16; i < 32; ++i) e[lists + i] = 0xFF;
    Le32(e, lists + 32 + 4, 4);
    Le32(e, lists + 32 + 12, 2);
    Le32(e, lists + 48 + 4, 1);
    Le32(e, lists + 48 + 8, 4);
    Le32(e, lists + 48 + 12, 3);
    for (std::size_t i = 64; i < 80; ++i) e[lists + i] = 0xFF;
    for (std::size_t i = 80; i < 80 + 9 * 32; ++i) e[lists + i] = 0xFF;
    // Parameter table.
    const std::uint32_t prm_lists[] = {0x583D8, 0x583DC, 0x583F5, 0x583F9, 0x583FD,
                                       0x58401, 0x58405, 0x58409, 0x5840D, 0x58411};
    for (std::size_t d = 0; d < 10; ++d) Le32(e, 0x83B0 + 4 * d, prm_lists[d]);
    Le32(e, 0x83DC, 0x583E4);  // device 1's record address, then its zero
    Put(e, 0x83E4, {3, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 1, 0, 0x01, 0x80, 0x00, 0x01, 0xAA, 0xBB, 0xCC});
    // Expected-submodule table.
    const std::uint32_t esmb_lists[] = {0x5843D, 0x5844B, 0x5844F, 0x58453, 0x58457,
                                        0x5845B, 0x5845F, 0x58463, 0x58467, 0x5846B};
    for (std::size_t d = 0; d < 10; ++d) Le32(e, 0x8415 + 4 * d, esmb_lists[d]);
    Le32(e, 0x843D, 0x58445);
    Put(e, 0x8445, {2, 0, 1, 0, 0x01, 0x02});
    // IOCR table.
    for (std::size_t d = 0; d < 10; ++d) Le32(e, 0x846F + 4 * d, 0x58497 + 4 * d);
    Le32(e, 0x84BB, 0x584C3);
    Put(e, 0x84C3, {1, 0, 2, 0, 0xFF, 0xFF, 32, 0, 2, 0, 3, 0, 3, 0, 0x00, 0xC0, 1, 0, 0x7E});

    EXPECT_TRUE(test::Same_Bytes(bank.bytes(), e));
}

TEST(DeviceSection, SectionThatDoesNotFitBank2IsRefused)
{
    TDevice_Section s;
    TData_Prm_Description big;
    big.Len = 0x40000;
    big.Data.assign(big.Len, 0);
    s.wr_Data[0].Records.push_back(big);
    EXPECT_THROW(Place_Device_Section(s, 0x58000), Compile_Error);
}

}  // namespace
}  // namespace cfq
