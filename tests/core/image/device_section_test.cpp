/*
 * Tests the device section of bank 2. Place_Device_Section gives every table, list and record a
 * device address counted from a base, Put_Device_Section writes the placed section after the CAN
 * table into a bank buffer, and Decode_Bank2 reads it back. Placement must come first, since the
 * written bytes contain the addresses it computed. Expected_Filled_Bank2 holds the exact bytes of
 * a small section worked out by hand, so the writer and the decoder are each checked against the
 * layout and not only against each other.
 */
#include "core/image/device_section.h"

#include "core/image/bank_decode.h"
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
    // Device 0 gets a rule with positions and an expected-submodule record, device 1 a parameter
    // record and device 9 an IOCR record, so each table has empty and filled lists side by side.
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

// Bank 2 holding Filled_Section() placed at 0x58000 after 32768 bytes of
// `can_filler`: worked out by hand from the layout.
Bytes Expected_Filled_Bank2(std::uint8_t can_filler)
{
    // Device addresses are bank offsets plus 0x50000: the section at 0x58000 starts at byte
    // 0x8000, right after the CAN part, and ends at 0x584D6, byte 0x84D6.
    Bytes e(0x84D6, 0);
    for (std::size_t i = 0; i < 0x8000; ++i) e[i] = can_filler;
    const std::size_t o = 0x8000;  // device address 0x58000
    // The header holds the addresses of the rule, parameter, expected-submodule and IOCR tables.
    Le32(e, o + 0, 0x58010);
    Le32(e, o + 4, 0x583B0);
    Le32(e, o + 8, 0x58415);
    Le32(e, o + 12, 0x5846F);
    // Rule 0.
    Put(e, o + 0x10, {192, 168, 0, 20});
    // Each rule is 56 bytes: IP at +0, input and output list addresses at +4 and +8, the 32-byte
    // name at +0x0C, lengths at +0x2C and +0x2E, Time_Poll at +0x30 and Options at +0x34. Ten
    // rules end at 0x58240.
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
    // Rules 1 to 9 have empty lists, each only a 16-byte terminator, so each rule's pair of lists
    // takes 32 bytes, starting at 0x58290.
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
    // Two terminators for each of the nine remaining rules.
    for (std::size_t i = 80; i < 80 + 9 * 32; ++i) e[lists + i] = 0xFF;
    // Parameter table.
    const std::uint32_t prm_lists[] = {0x583D8, 0x583DC, 0x583F5, 0x583F9, 0x583FD,
                                       0x58401, 0x58405, 0x58409, 0x5840D, 0x58411};
    // Ten list addresses, 40 bytes. Each device's list is its record addresses ended by a zero
    // word, followed at once by those records. Device 0's empty list takes 4 bytes; device 1's
    // list of 8 bytes plus its 17-byte record moves device 2 to 0x583F5.
    for (std::size_t d = 0; d < 10; ++d) Le32(e, 0x83B0 + 4 * d, prm_lists[d]);
    Le32(e, 0x83DC, 0x583E4);  // device 1's record address, then its zero
    // A parameter record is a 32-bit length and API, then a 16-bit slot, subslot and index, then
    // the data, all little-endian.
    Put(e, 0x83E4, {3, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 1, 0, 0x01, 0x80, 0x00, 0x01, 0xAA, 0xBB, 0xCC});
    // Expected-submodule table.
    const std::uint32_t esmb_lists[] = {0x5843D, 0x5844B, 0x5844F, 0x58453, 0x58457,
                                        0x5845B, 0x5845F, 0x58463, 0x58467, 0x5846B};
    // Same scheme. Device 0's list and its 6-byte record (16-bit length and API count, then data)
    // take 14 bytes, from 0x5843D to 0x5844B.
    for (std::size_t d = 0; d < 10; ++d) Le32(e, 0x8415 + 4 * d, esmb_lists[d]);
    Le32(e, 0x843D, 0x58445);
    Put(e, 0x8445, {2, 0, 1, 0, 0x01, 0x02});
    // IOCR table.
    for (std::size_t d = 0; d < 10; ++d) Le32(e, 0x846F + 4 * d, 0x58497 + 4 * d);
    Le32(e, 0x84BB, 0x584C3);
    Put(e, 0x84C3, {1, 0, 2, 0, 0xFF, 0xFF, 32, 0, 2, 0, 3, 0, 3, 0, 0x00, 0xC0, 1, 0, 0x7E});
    return e;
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
    // Put returns the bank bytes used, which is the end address less 0x50000.
    EXPECT_EQ(Put_Device_Section(s, bank), 0x84D6u);

    EXPECT_TRUE(test::Same_Bytes(bank.bytes(), Expected_Filled_Bank2(0x5A)));
}

// The bank decoder reads the hand-built bytes back into the section the
// compiler placed: every header, rule, list and record field at the offset
// the writer uses.
TEST(DeviceSection, DecoderReadsBackEveryFieldOfTheLayout)
{
    TDevice_Section placed = Filled_Section();
    Place_Device_Section(placed, 0x58000);

    // A zero filler for the CAN part; the loop below marks every CAN entry empty, so the decoder
    // should count none in use.
    const Bytes e = Expected_Filled_Bank2(0);
    Byte_Buffer bank(e.size());
    bank.put_bytes(0, e.data(), e.size());
    for (std::size_t i = 0; i < kCAN_Table_Size; i += 32)  // 1024 empty entries: positions 0xFFFF
        for (std::size_t k = 16; k < 32; ++k) bank.put_u8(i + k, 0xFF);
    const TBank2_Contents c = Decode_Bank2(bank);
    EXPECT_EQ(c.CAN_Used, 0u);

    const TDevice_Section& read = c.Section;
    EXPECT_EQ(read.Base, 0x58000u);
    EXPECT_EQ(read.Header, placed.Header);
    EXPECT_EQ(read.End_Address, 0x584D6u);
    for (std::size_t d = 0; d < kMax_Devices; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(read.Rules[d], placed.Rules[d]);
        EXPECT_EQ(read.wr_Data[d], placed.wr_Data[d]);
        EXPECT_EQ(read.ESMB[d], placed.ESMB[d]);
        EXPECT_EQ(read.IOCR[d], placed.IOCR[d]);
    }
    // A few fields against the numbers of the layout, not only against the writer's section.
    EXPECT_EQ(read.Rules[0].PROFINET_Device_Name[31], 'z');
    EXPECT_EQ(read.Rules[0].Time_Poll, 0x00020020u);
    EXPECT_EQ(read.Rules[0].Pos_Out_Arr.at(1), (TPosition_Rule{0, 1, 4, 3}));
    EXPECT_EQ(read.wr_Data[1].Records.at(0).Subslot, 0x8001);
    EXPECT_EQ(read.IOCR[9].Records.at(0).IOCRTagHeader, 0xC000);
    EXPECT_EQ(read.IOCR[9].Records.at(0).Data, std::vector<std::uint8_t>{0x7E});
}

// What the compiler writes, the decoder reads back unchanged, for a section
// with many entries and records in every place.
TEST(DeviceSection, EverySectionTheCompilerWritesReadsBackUnchanged)
{
    // Counts vary per device (d % 4, d % 3), so lists of zero to three entries and records of
    // several lengths, including an empty ESMB record, all occur. ESMB records are filed in
    // reverse device order so that the four tables do not line up.
    TDevice_Section s;
    for (std::size_t d = 0; d < kMax_Devices; ++d) {
        auto& r = s.Rules[d];
        const auto n = static_cast<std::uint8_t>(d);
        r.IP_Address = {10, n, static_cast<std::uint8_t>(n + 1), 250};
        for (int k = 0; k < static_cast<int>(d % 4); ++k) r.Pos_In_Arr.push_back({0, 2 + k, 100 * k + 1, k & 3});
        for (int k = 0; k < static_cast<int>(d % 3); ++k) r.Pos_Out_Arr.push_back({0, 3 + k, -k, 3 - (k & 3)});
        for (std::size_t i = 0; i < r.PROFINET_Device_Name.size(); ++i)
            r.PROFINET_Device_Name[i] = static_cast<std::uint8_t>(0x80 + i + d);
        r.PROFINET_Len_In = static_cast<std::uint16_t>(0xA000 + d);
        r.PROFINET_Len_Out = static_cast<std::uint16_t>(0x0B00 + d);
        r.Time_Poll = 0x01020304u * static_cast<std::uint32_t>(d + 1);
        r.Options = static_cast<std::uint32_t>(d & 1);
        for (std::size_t k = 0; k < d % 3; ++k) {
            TData_Prm_Description prm;
            prm.Len = static_cast<std::uint32_t>(k + 1);
            prm.API = 0xF0000000u + static_cast<std::uint32_t>(d);
            prm.Slot = static_cast<std::uint16_t>(d);
            prm.Subslot = static_cast<std::uint16_t>(0x8000 + k);
            prm.Index = static_cast<std::uint16_t>(0xAFF0 + k);
            prm.Data.assign(prm.Len, static_cast<std::uint8_t>(0xC0 + k));
            s.wr_Data[d].Records.push_back(prm);
            TESMB_API_Description esmb;
            esmb.Len = static_cast<std::uint16_t>(2 * k);
            esmb.NumerofApi = static_cast<std::uint16_t>(k + 1);
            esmb.Data.assign(esmb.Len, static_cast<std::uint8_t>(d));
            s.ESMB[kMax_Devices - 1 - d].Records.push_back(esmb);
            TIOCR_API_Description iocr;
            iocr.Len = static_cast<std::uint16_t>(k + 3);
            iocr.IOCR = static_cast<std::uint16_t>(k + 1);
            iocr.FrameID = static_cast<std::uint16_t>(0x8000 + d);
            iocr.SendClockFactor = 32;
            iocr.ReductionRate = static_cast<std::uint16_t>(1 << k);
            iocr.WatchDogRatio = 3;
            iocr.DataHoldFactor = 5;
            iocr.IOCRTagHeader = 0xC000;
            iocr.Num_Api = 1;
            iocr.Data.assign(iocr.Len, static_cast<std::uint8_t>(0x11 * k));
            s.IOCR[d].Records.push_back(iocr);
        }
    }
    Place_Device_Section(s, 0x58000);
    TCAN_Table can;
    // An initialised CAN table is written first, so the decoder meets a real CAN part ahead of the
    // section.
    Init_CAN_Table(can);
    Byte_Buffer bank;
    Put_CAN_Table(can, bank, 0);
    Put_Device_Section(s, bank);
    EXPECT_EQ(Decode_Bank2(bank).Section, s);
}

TEST(DeviceSection, SectionThatDoesNotFitBank2IsRefused)
{
    // A single 0x40000-byte parameter record cannot fit in bank 2 after 0x58000, so placement
    // itself refuses before anything is written.
    TDevice_Section s;
    TData_Prm_Description big;
    big.Len = 0x40000;
    big.Data.assign(big.Len, 0);
    s.wr_Data[0].Records.push_back(big);
    EXPECT_THROW(Place_Device_Section(s, 0x58000), Compile_Error);
}

}  // namespace
}  // namespace cfq
