// The gsdml command, run as a script would: its output and exit status for a
// good file, a rejected file, a file that is not XML and a missing file.
#include "cli/cli_run_support.h"
#include "core/shell/text_encoding.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace cfq {
namespace {

using test::Read_Text;
using test::Temp_Folder;
using test::Write_Text;

// Prepends the gsdml command to the argument string and runs the tool in dir. The arguments travel
// as one string, so every test wraps the file path in double quotes itself.
test::Cli_Run Run_Gsdml(const Temp_Folder& dir, const std::string& args) { return test::Run_Cli(dir, "gsdml " + args); }

// A small description declared as iso-8859-1. The byte 0xFC sits in a literal of its own because
// raw strings take no escapes. The name text carries a quote, a backslash and a tab character
// reference, which the JSON must escape. The hex numbers here become decimals in the expected
// output.
const char* const kDevice =
    R"(<?xml version="1.0" encoding="iso-8859-1"?>)"
    R"(<ISO15745Profile xmlns="http://www.profibus.com/GSDML/2003/11/DeviceProfile"><ProfileHeader/><ProfileBody>)"
    R"(<DeviceIdentity VendorID="0x002A" DeviceID="0x0301"><VendorName Value="M)"
    "\xFC"
    R"(ller &amp; Co"/></DeviceIdentity>)"
    R"(<DeviceFunction><Family MainFamily="I/O" ProductFamily="Blocks"/></DeviceFunction><ApplicationProcess>)"
    R"(<DeviceAccessPointList><DeviceAccessPointItem ID="DAP 1" ModuleIdentNumber="0x100" PhysicalSlots="0..4" )"
    R"(FixedInSlots="0"><ModuleInfo CategoryRef="CAT" SubCategory1Ref="SUB"><Name TextId="T_Dap"/>)"
    R"(<InfoText TextId="T_Info"/></ModuleInfo><IOConfigData/><SystemDefinedSubmoduleList>)"
    R"(<InterfaceSubmoduleItem ID="IF" SubslotNumber="32768"/><PortSubmoduleItem ID="P1" SubslotNumber="32769"/>)"
    R"(</SystemDefinedSubmoduleList></DeviceAccessPointItem></DeviceAccessPointList>)"
    R"(<ModuleList><ModuleItem ID="M1" ModuleIdentNumber="0x20"><ModuleInfo><Name TextId="T_M1"/>)"
    R"(<InfoText TextId="T_Info"/></ModuleInfo><VirtualSubmoduleList><VirtualSubmoduleItem ID="V1" )"
    R"(SubmoduleIdentNumber="7" API="0x3A00"><IOData><Input><DataItem DataType="Float32+Status8"/></Input>)"
    R"(<Output><DataItem DataType="Unsigned16"/></Output></IOData></VirtualSubmoduleItem></VirtualSubmoduleList>)"
    R"(</ModuleItem></ModuleList>)"
    R"(<SubmoduleList><SubmoduleItem ID="S1" SubmoduleIdentNumber="9"><IOData><Output><DataItem DataType="Integer32"/>)"
    R"(</Output></IOData></SubmoduleItem><PortSubmoduleItem ID="P9" SubmoduleIdentNumber="0x8001"/></SubmoduleList>)"
    R"(<ExternalTextList><PrimaryLanguage><Text TextId="T_Dap" Value="Head &quot;A&quot; \ x&#9;y"/>)"
    R"(<Text TextId="CAT" Value="Heads"/><Text TextId="T_M1" Value="In/Out"/></PrimaryLanguage>)"
    R"(</ExternalTextList></ApplicationProcess></ProfileBody></ISO15745Profile>)";

// Runs the JSON form on kDevice and compares the whole document byte for byte.
TEST(CliGsdml, JsonListsIdentityAccessPointsModulesAndSubmodules)
{
    Temp_Folder dir;
    Write_Text(dir / "device.xml", kDevice);
    // The path is quoted inside the argument string because the command line is passed as one
    // string.
    const auto r = Run_Gsdml(dir, "--json \"" + (dir / "device.xml").string() + "\"");
    // An ASSERT stops the test on a non-zero status, so the comparison below never runs against an
    // error run; stderr is printed to show why.
    ASSERT_EQ(r.status, 0) << r.err;
    // Worked values: VendorID 0x002A is 42 and DeviceID 0x0301 is 769. ModuleIdentNumber 0x100 is
    // 256 and 0x20 is 32. API 0x3A00 is 14848 and port 0x8001 is 32769. Float32+Status8 gives
    // input_len 5 (4+1), Unsigned16 gives output_len 2 and Integer32 gives 4. The raw byte 0xFC
    // comes out as the UTF-8 pair C3 BC, and &amp; comes out as a plain &. A submodule with no API
    // attribute reports api 0.
    const std::string expected =
        R"({"ok":true,"reason":"","vendor_id":42,"device_id":769,"vendor_name":"M)"
        "\xC3\xBC"
        R"(ller & Co","main_family":"I/O","product_family":"Blocks",)"
        R"("daps":[{"id":"DAP 1","name":"Head \"A\" \\ x\ty","category":"Heads","subcategory":"SUB",)"
        R"("module_ident":256,"fixed_in_slots":"0","physical_slots":"0..4","subslots":[32768,32769]}],)"
        R"("modules":[{"id":"M1","name":"In/Out","module_ident":32,"virtual_submodules":[)"
        R"({"id":"V1","submodule_ident":7,"api":14848,"input_len":5,"output_len":2}]}],)"
        R"("submodules":[{"id":"S1","kind":"submodule","submodule_ident":9,"api":0,"input_len":0,"output_len":4},)"
        R"({"id":"P9","kind":"port","submodule_ident":32769,"api":0,"input_len":0,"output_len":0}]})"
        "\n";
    // The comparison is exact, so key order, the absence of spaces and the single trailing newline
    // are all part of what is checked.
    EXPECT_EQ(r.out, expected);
}

// A description in a code page other than Latin-1, with control characters
// in its texts: the JSON is UTF-8 throughout and every control character is
// escaped, so any JSON reader takes it.
TEST(CliGsdml, JsonIsValidForEveryEncodingAndControlCharacter)
{
    Temp_Folder dir;
    std::string doc = kDevice;
    // The length 10 is the length of "iso-8859-1". The new name is written in upper case, and the
    // run must still succeed, so the encoding name is matched whatever its case.
    doc.replace(doc.find("iso-8859-1"), 10, "ISO-8859-15");
    // The 15 is the length of the old vendor name in bytes: M, 0xFC, "ller", a space, "&amp;" (5),
    // a space and "Co". The replacement has two high bytes in the declared code page and character
    // references for controls, including a C1 control, U+2028 and a line feed.
    doc.replace(doc.find("M\xFCller &amp; Co"), 15, "5 \xA4 \xBC &#1;&#x7F;&#x85;&#x2028;&#xA;");
    Write_Text(dir / "device.xml", doc);
    const auto r = Run_Gsdml(dir, "--json \"" + (dir / "device.xml").string() + "\"");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"("vendor_name":"5 )"
                         "\xE2\x82\xAC \xC5\x92"
                         R"( \u0001\u007f\u0085\u2028\n",)"),
              std::string::npos)
        << r.out;
    // Is_Valid_Utf8 checks the whole stdout, not just the vendor name, so a raw high byte left
    // anywhere fails the test.
    EXPECT_TRUE(Is_Valid_Utf8(r.out));
    // Nothing below U+0020 but the line end after the document.
    ASSERT_FALSE(r.out.empty());
    // The string is built with an explicit length of 33 because the literal starts with a NUL,
    // which would otherwise end it at once. The 33 are the 32 controls below 0x20 plus 0x7F. The
    // first hit must be the final newline. The ASSERT above matters because on empty output
    // size()-1 would wrap to npos, and this check would then pass falsely.
    EXPECT_EQ(r.out.find_first_of(std::string("\0\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
                                              "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F",
                                              33)),
              r.out.size() - 1);
}

// The plain-text form of the same file: each fact is looked for as a substring, so the order and
// layout of the lines are not fixed here.
TEST(CliGsdml, TextFormShowsTheSameFacts)
{
    Temp_Folder dir;
    Write_Text(dir / "device.xml", kDevice);
    const auto r = Run_Gsdml(dir, "\"" + (dir / "device.xml").string() + "\"");
    ASSERT_EQ(r.status, 0) << r.err;
    // Ident numbers are printed as zero-padded eight-digit hex, while the API stays decimal
    // (14848). The vendor name is converted to UTF-8 here as well.
    for (const char* part : {"Decode: true", "VendorID: 0x0000002A", "Vendor: M\xC3\xBCller & Co", "Category: Heads",
                             "Subslots: 32768 32769", "M1 \"In/Out\" ModuleIdentNumber 0x00000020",
                             "V1 submodule SubmoduleIdentNumber 0x00000007 API 14848 input 5 output 2",
                             "P9 port SubmoduleIdentNumber 0x00008001"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

TEST(CliGsdml, RejectedFileGivesStatusOneWithTheReason)
{
    Temp_Folder dir;
    std::string doc = kDevice;
    // The erase runs from the opening ExternalTextList tag up to, but not including, the closing
    // ApplicationProcess tag. The file stays well-formed XML, so it parses but is rejected, giving
    // status 1 rather than the status 2 of a parse failure.
    const auto from = doc.find("<ExternalTextList>");
    doc.erase(from, doc.find("</ApplicationProcess>") - from);
    Write_Text(dir / "no_texts.xml", doc);
    const auto text = Run_Gsdml(dir, "\"" + (dir / "no_texts.xml").string() + "\"");
    EXPECT_EQ(text.status, 1);
    // On rejection, the text form still goes to stdout, with Decode false and the reason line.
    EXPECT_NE(text.out.find("Decode: false\nReason: ApplicationProcess: no ExternalTextList\n"), std::string::npos)
        << text.out;
    const auto json = Run_Gsdml(dir, "--json \"" + (dir / "no_texts.xml").string() + "\"");
    EXPECT_EQ(json.status, 1);
    // rfind(..., 0) == 0 is a starts-with test. The trailing comma shows that more fields follow
    // ok and reason even when the file is rejected.
    EXPECT_EQ(json.out.rfind(R"({"ok":false,"reason":"ApplicationProcess: no ExternalTextList",)", 0), 0u) << json.out;
}

// Status 2 covers input that is never decoded: malformed XML, a missing path and a path that is a
// directory. Each case names the path on stderr.
TEST(CliGsdml, FileThatIsNotXmlOrMissingGivesStatusTwo)
{
    Temp_Folder dir;
    // Both elements are left unclosed, so the XML parse itself fails.
    Write_Text(dir / "broken.xml", "<ISO15745Profile><ProfileHeader>");
    const auto broken = Run_Gsdml(dir, "\"" + (dir / "broken.xml").string() + "\"");
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.err.find("broken.xml"), std::string::npos) << broken.err;
    // No partial report reaches stdout when the parse fails; only stdout is checked empty here.
    EXPECT_TRUE(broken.out.empty());
    const auto missing = Run_Gsdml(dir, "\"" + (dir / "absent.xml").string() + "\"");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("absent.xml"), std::string::npos) << missing.err;

    // A folder is there but is not a file: said so, not "does not exist".
    std::filesystem::create_directory(dir / "folder.xml");
    const auto folder = Run_Gsdml(dir, "\"" + (dir / "folder.xml").string() + "\"");
    EXPECT_EQ(folder.status, 2);
    // The message must carry the full path followed by "is not a regular file", which tells a
    // directory apart from a missing path.
    EXPECT_NE(folder.err.find((dir / "folder.xml").string() + " is not a regular file"), std::string::npos)
        << folder.err;
}

}  // namespace
}  // namespace cfq
