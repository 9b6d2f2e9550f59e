// Whole compiles of projects with PROFINET devices: bank 2's device section
// and bank 1's totals, worked out by hand from the layout.
#include "core/image/compile_image.h"

#include "core/image/bank_decode.h"
#include "core/image/device_project.h"
#include "core/image/expected_banks.h"
#include "core/messages/message_numbers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace cfq {
namespace {

using test::Bytes;
using test::Description;
using test::Device;
using test::Le16;
using test::Le32;
using test::Put;

// Fills one 16-byte entry with 0xFF, the end mark of a position list. at() throws on a bad offset,
// so a layout slip fails the test instead of writing past the vector.
void Put_Terminator(Bytes& b, std::size_t at)
{
    for (std::size_t i = 0; i < 16; ++i) b.at(at + i) = 0xFF;
}

// The records of one device of the project above at the given addresses
// (bank offsets).
void Put_Device_Records(Bytes& b, std::size_t prm, std::uint8_t value, std::size_t esmb_dap, std::size_t esmb_1,
                        std::size_t iocr_in, std::size_t iocr_out)
{
    Le32(b, prm, 2);      // Len
    Le32(b, prm + 4, 0);  // API
    // The three words 1, 1 and 100 reappear as the conversion warning's third to fifth arguments
    // for device 3.
    Le16(b, prm + 8, 1);
    Le16(b, prm + 10, 1);
    Le16(b, prm + 12, 100);
    // Two data bytes, matching Len above: 0x7F for device 1 and 0x02 for device 3.
    Put(b, prm + 14, {0x01, value});

    Le16(b, esmb_dap, 14);
    Le16(b, esmb_dap + 2, 1);
    Put(b, esmb_dap + 4, {0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0x01, 0, 0, 0, 0});
    Le16(b, esmb_1, 28);
    Le16(b, esmb_1 + 2, 1);
    Put(b, esmb_1 + 4, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0, 1, 0, 1, 0, 0, 0, 5, 0, 1, 0, 1, 0, 8, 1, 1});

    // Both IOCR records share this header and differ only in the second and third words. The
    // leading 14 equals the number of bytes written at offset 18 below.
    for (const auto& [at, iocr, frame] : {std::tuple{iocr_in, 1, 0x8000}, std::tuple{iocr_out, 2, 0xFFFF}}) {
        Le16(b, at, 14);
        Le16(b, at + 2, static_cast<std::uint16_t>(iocr));
        Le16(b, at + 4, static_cast<std::uint16_t>(frame));
        Le16(b, at + 6, 32);
        Le16(b, at + 8, 2);
        Le16(b, at + 10, 3);
        Le16(b, at + 12, 3);
        Le16(b, at + 14, 0xC000);
        Le16(b, at + 16, 1);
    }
    Put(b, iocr_in + 18, {0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0});
    Put(b, iocr_out + 18, {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0});
}

TEST(DeviceCompile, ThreeDevicesWithTheMiddleOneMissing)
{
    test::Temp_Folder project;
    std::filesystem::create_directories(project / "GSDML");
    test::Write_Text(project / "GSDML" / "head.xml", Description());
    test::Write_Text(project / "PROFINET_Master_Network.xml",
                     "<PROFINET_Master_Network><Network>" + Device("head.xml", 1, "0x7F", "0") +
                         Device("gone.xml", 2, "1", "0") + Device("head.xml", 3, "abc", "1") +
                         "</Network></PROFINET_Master_Network>");
    const TCompile_Result r = Compile_Image(TCompile_Input::For_Project(project.path()));
    ASSERT_TRUE(r.Ok()) << r.Error;
    EXPECT_EQ(r.Banks->Devices, 2u);

    // Keeps bank 2's first 0x8000 bytes and zero-fills up to 0x85DC, the end of rule 9's IOCR list
    // (0x585D8 + 4, less 0x50000).
    Bytes e = test::Expected_Bank2_Without_Devices();
    e.assign(e.begin(), e.begin() + 0x8000);  // the CAN table
    e.resize(0x85DC, 0);
    // Stored addresses are bank offsets plus 0x50000: 0x58010 points at 0x8010, where rule 0
    // begins.
    Le32(e, 0x8000, 0x58010);  // rule table
    Le32(e, 0x8004, 0x583C0);  // parameter table
    Le32(e, 0x8008, 0x58438);  // expected-submodule table
    Le32(e, 0x800C, 0x584FC);  // IOCR table
    // Rules 0 and 2: one input and one output entry each; rule 1 and 3 to 9 bare.
    for (const auto& [at, ip, in, out, name, spi] :
         {std::tuple{0x8010u, 11, 0x58240u, 0x58260u, '1', 0u}, std::tuple{0x8080u, 13, 0x582A0u, 0x582C0u, '3', 1u}}) {
        // Rules are 56 bytes apart, so rule 2 sits at 0x8010 + 2 × 56 = 0x8080. The last address
        // byte is the device number plus 10.
        Put(e, at, {192, 168, 0, static_cast<std::uint8_t>(ip)});
        Le32(e, at + 4, in);
        Le32(e, at + 8, out);
        Put(e, at + 12, {'i', 'o', '-', static_cast<std::uint8_t>(name)});
        // 9 and 1 are each device's input and output bytes; bank 1's sums below, 18 and 2, are
        // twice these.
        Le16(e, at + 44, 9);
        Le16(e, at + 46, 1);
        Le32(e, at + 48, 0x00020020);
        Le32(e, at + 52, spi);
    }
    // Rule 1, the device without a copy, still points at lists, each holding only the terminator
    // at 0x8280 or 0x8290.
    Le32(e, 0x8048 + 4, 0x58280);
    Le32(e, 0x8048 + 8, 0x58290);
    for (std::uint32_t i = 3; i < 10; ++i) {
        // Rules 3 to 9 get 32 bytes each: the input list, then the output list 16 bytes later,
        // filling 0x82E0 to 0x83C0 in all.
        Le32(e, 0x8010 + 56 * i + 4, 0x582E0 + 32 * (i - 3));
        Le32(e, 0x8010 + 56 * i + 8, 0x582E0 + 32 * (i - 3) + 16);
    }
    // Position lists: device 1 at input offset 0, device 3 at 9 (8 bytes and
    // their provider status); each has one output byte (the consumer status).
    Le32(e, 0x8240 + 4, 9);
    Put_Terminator(e, 0x8250);
    Le32(e, 0x8260 + 4, 1);
    Put_Terminator(e, 0x8270);
    Put_Terminator(e, 0x8280);
    Put_Terminator(e, 0x8290);
    // Device 3's input entry holds 9 at +4 like device 1's, and 9 at +8 where device 1's stays 0,
    // since device 3 starts after device 1's 9 bytes.
    Le32(e, 0x82A0 + 4, 9);
    Le32(e, 0x82A0 + 8, 9);
    Put_Terminator(e, 0x82B0);
    // Outputs work the same way: device 3 starts at 1, after device 1's single byte.
    Le32(e, 0x82C0 + 4, 1);
    Le32(e, 0x82C0 + 8, 1);
    Put_Terminator(e, 0x82D0);
    for (std::size_t at = 0x82E0; at < 0x83C0; at += 16) Put_Terminator(e, at);
    // Tables: ten list addresses, then per position its record addresses and a 0.
    const std::uint32_t prm_lists[] = {0x583E8, 0x58400, 0x58404, 0x5841C, 0x58420,
                                       0x58424, 0x58428, 0x5842C, 0x58430, 0x58434};
    const std::uint32_t esmb_lists[] = {0x58460, 0x5849E, 0x584A2, 0x584E0, 0x584E4,
                                        0x584E8, 0x584EC, 0x584F0, 0x584F4, 0x584F8};
    const std::uint32_t iocr_lists[] = {0x58524, 0x58570, 0x58574, 0x585C0, 0x585C4,
                                        0x585C8, 0x585CC, 0x585D0, 0x585D4, 0x585D8};
    for (std::size_t i = 0; i < 10; ++i) {
        Le32(e, 0x83C0 + 4 * i, prm_lists[i]);
        Le32(e, 0x8438 + 4 * i, esmb_lists[i]);
        Le32(e, 0x84FC + 4 * i, iocr_lists[i]);
    }
    // Device 1's parameter list follows the 40-byte table (0x83C0 + 40). Its address and closing 0
    // take 8 bytes, so the 16-byte record lands at 0x83F0 and rule 1's lone 0 at 0x8400.
    Le32(e, 0x83E8, 0x583F0);
    Le32(e, 0x8404, 0x5840C);
    // Two addresses and a 0 end at 0x846C. The access point's record is 4 + 14 = 18 bytes, so the
    // module record starts at 0x847E.
    Le32(e, 0x8460, 0x5846C);
    Le32(e, 0x8464, 0x5847E);
    Le32(e, 0x84A2, 0x584AE);
    Le32(e, 0x84A6, 0x584C0);
    // IOCR records take 18 + 14 = 32 bytes each: 0x8530, then 0x8550, then rule 1's list at
    // 0x8570.
    Le32(e, 0x8524, 0x58530);
    Le32(e, 0x8528, 0x58550);
    Le32(e, 0x8574, 0x58580);
    Le32(e, 0x8578, 0x585A0);
    Put_Device_Records(e, 0x83F0, 0x7F, 0x846C, 0x847E, 0x8530, 0x8550);
    Put_Device_Records(e, 0x840C, 0x02, 0x84AE, 0x84C0, 0x8580, 0x85A0);  // "abc": the constant data stay

    // Compares every byte of the section, so any shift in the addresses above fails here.
    EXPECT_TRUE(test::Same_Bytes(r.Banks->Bank2.bytes(), e));

    const Bytes bank1 = r.Banks->Bank1.bytes();
    EXPECT_EQ(bank1.at(0x074), 18);  // input sum
    EXPECT_EQ(bank1.at(0x078), 2);   // output sum
    EXPECT_EQ(bank1.at(0x280), 2);   // devices compiled

    ASSERT_EQ(r.Warnings.size(), 2u);
    EXPECT_EQ(r.Warnings[0].Number, msg::kDevice_Copy_Missing);
    EXPECT_EQ(r.Warnings[0].Args, (std::vector<std::string>{"2", "io-2", "gone.xml"}));
    EXPECT_EQ(r.Warnings[1].Number, msg::kPrm_Value_Not_Converted);
    EXPECT_EQ(r.Warnings[1].Args, (std::vector<std::string>{"3", "io-3", "1", "1", "100", "P", "abc", "Unsigned8"}));

    // The bank decoder reads the same section back.
    const TBank2_Contents decoded = Decode_Bank2(r.Banks->Bank2);
    // Rule 2's input entry reads back with 9 in both its second and third fields, matching the
    // words at +4 and +8 of 0x82A0.
    EXPECT_EQ(decoded.Section.Rules[2].Pos_In_Arr, (std::vector<TPosition_Rule>{{0, 9, 9, 0}}));
    EXPECT_EQ(decoded.Section.IOCR[2].Records.size(), 2u);
}

TEST(DeviceCompile, TotalsBeyondTheProcessImageRefuseTheCompile)
{
    test::Temp_Folder project;
    std::filesystem::create_directories(project / "GSDML");
    test::Write_Text(project / "GSDML" / "head.xml", Description());
    // A hand-edited input length: 3000 bytes and their provider status.
    std::string device = Device("head.xml", 1, "1", "0");
    // replace throws if the attribute is absent, since find then returns npos.
    const std::string length = R"(Submodule_LenIN="8")";
    device.replace(device.find(length), length.size(), R"(Submodule_LenIN="3000")");
    test::Write_Text(project / "PROFINET_Master_Network.xml",
                     "<PROFINET_Master_Network><Network>" + device + "</Network></PROFINET_Master_Network>");
    const TCompile_Result r = Compile_Image(TCompile_Input::For_Project(project.path()));
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Error_Text.Number, msg::kImage_Input_Too_Big);
    // 3001 is the 3000 edited bytes plus one provider-status byte, set against 2300.
    EXPECT_EQ(r.Error_Text.Args, (std::vector<std::string>{"3001", "2300"}));
}

}  // namespace
}  // namespace cfq
