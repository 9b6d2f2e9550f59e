// The document skeleton, the errors a caller sees, the text encodings of real
// files, the text lookup and the number-list parser.
#include "core/gsdml/gsdml_model.h"

#include "core/gsdml/gsdml_fixture.h"
#include "core/shell/text_encoding.h"
#include "core/shell/xml_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace cfq::gsdml::test {
namespace {

TEST(GsdmlDecoder, HeaderWithoutChildrenDecodesWithEmptyTexts)
{
    TGSDML g;
    // The default fixture has an empty ProfileHeader and only the required elements.
    ASSERT_TRUE(Decode(g, Fixture{}));
    EXPECT_EQ(g.ProfileHeader.ProfileIdentification, "");
    EXPECT_EQ(g.ProfileHeader.ISO15745Reference.ISO15745Technology, "");
    EXPECT_TRUE(g.ProfileHeader.IASInterfaceType.empty());
    // The fixture's VendorID "0x002A" and DeviceID "0x0301" are read as hex, giving 42 and 769.
    EXPECT_EQ(g.ProfileBody.DeviceIdentity.VendorID, 42);
    EXPECT_EQ(g.ProfileBody.DeviceIdentity.DeviceID, 769);
    EXPECT_EQ(g.ProfileBody.DeviceIdentity.VendorName, "Acme");
    EXPECT_EQ(g.ProfileBody.DeviceFunction.Family.ProductFamily, "Blocks");
    // A successful decode leaves the failure text empty.
    EXPECT_EQ(g.Decode_Failure(), "");
}

TEST(GsdmlDecoder, HeaderTextsAreElementTexts)
{
    Fixture f;
    // Header values are element texts, not attributes. ProfileTechnology is stored in
    // ISO15745Technology, and IASInterfaceType may repeat.
    f.header =
        "<ProfileHeader><ProfileIdentification>PROFINET Device Profile</ProfileIdentification>"
        "<ProfileDate>2020-06-03</ProfileDate><ISO15745Reference><ISO15745Part>4</ISO15745Part>"
        "<ProfileTechnology>GSDML</ProfileTechnology></ISO15745Reference>"
        "<IASInterfaceType>CSI</IASInterfaceType><IASInterfaceType>HCI</IASInterfaceType></ProfileHeader>";
    TGSDML g;
    ASSERT_TRUE(Decode(g, f));
    EXPECT_EQ(g.ProfileHeader.ProfileIdentification, "PROFINET Device Profile");
    EXPECT_EQ(g.ProfileHeader.ProfileDate, "2020-06-03");
    EXPECT_EQ(g.ProfileHeader.ISO15745Reference.ISO15745Part, "4");
    EXPECT_EQ(g.ProfileHeader.ISO15745Reference.ISO15745Technology, "GSDML");
    // Repeated IASInterfaceType elements are all kept, in document order.
    ASSERT_EQ(g.ProfileHeader.IASInterfaceType.size(), 2u);
    EXPECT_EQ(g.ProfileHeader.IASInterfaceType[1], "HCI");
}

TEST(GsdmlDecoder, DeviceIdWithoutAttributeKeepsOne)
{
    Fixture f;
    // An identity with only a VendorID, and no InfoText or VendorName, still decodes.
    f.identity = R"(<DeviceIdentity VendorID="7"/>)";
    TGSDML g;
    ASSERT_TRUE(Decode(g, f));
    // A missing DeviceID attribute leaves the value 1, not 0.
    EXPECT_EQ(g.ProfileBody.DeviceIdentity.DeviceID, 1);
}

TEST(GsdmlDecoder, MissingRequiredPartsRejectTheFileWithTheReason)
{
    struct Case {
        const char* what;
        Fixture fixture;
        const char* reason;
    };
    // Each case starts from the valid default fixture, and the assignments below remove or break
    // exactly one part, so the reason must name that part.
    Case cases[] = {{"texts", Fixture{}, "ApplicationProcess: no ExternalTextList"},
                    {"access points", Fixture{}, "ApplicationProcess: no DeviceAccessPointList"},
                    {"family", Fixture{}, "DeviceFunction: no Family"},
                    {"header", Fixture{}, "no ProfileHeader"},
                    {"diagnosis name", Fixture{}, "ApplicationProcess/ChannelDiagList/ChannelDiagItem[2]: no Name"}};
    cases[0].fixture.texts.clear();
    cases[1].fixture.dap_list.clear();
    cases[2].fixture.function = "<DeviceFunction/>";
    // Without a ProfileHeader, the reason has no parent path, unlike the other cases.
    cases[3].fixture.header.clear();
    // The first diagnosis item has a Name and the second lacks one, so the reason points at item
    // [2], counting from 1.
    cases[4].fixture.process =
        R"(<ChannelDiagList><ChannelDiagItem ErrorType="16"><Name TextId="N"/></ChannelDiagItem>)"
        R"(<ChannelDiagItem ErrorType="17"/></ChannelDiagList>)";
    for (const auto& c : cases) {
        TGSDML g;
        EXPECT_FALSE(Decode(g, c.fixture)) << c.what;
        EXPECT_EQ(g.Decode_Failure(), c.reason) << c.what;
    }
}

TEST(GsdmlDecoder, FileThatIsNotXmlOrHasAnotherRootRaisesTheParserError)
{
    cfq::test::Temp_Folder dir;
    // One file is not well-formed, because ProfileHeader is never closed; the other is well-formed
    // but has a different root element.
    cfq::test::Write_Text(dir / "broken.xml", "<ISO15745Profile><ProfileHeader></ISO15745Profile>");
    cfq::test::Write_Text(dir / "other.xml", "<?xml version=\"1.0\"?><Catalog/>");
    const std::string folder = dir.path().string() + "/";
    // Both files must raise Xml_Error. ADD_FAILURE runs whenever Decode_GSDML returns without
    // throwing, whatever it returns.
    for (const char* name : {"broken.xml", "other.xml"}) {
        TGSDML g;
        try {
            g.Decode_GSDML(folder, name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const Xml_Error& e) {
            // The exception carries the file, the parser's own message, and a what() text that
            // names the file.
            EXPECT_EQ(e.file().filename(), name);
            EXPECT_FALSE(e.parser_message().empty());
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
            // A positive offset is only required for the malformed file; for the other root, no
            // position is checked.
            if (std::string(name) == "broken.xml") {
                EXPECT_GT(e.offset(), 0);
            }
        }
    }
}

TEST(GsdmlDecoder, MissingFileIsFalseAndStoresNoNames)
{
    // A folder that carries the file's name is no file either.
    cfq::test::Temp_Folder dir;
    // A directory named like an XML file.
    std::filesystem::create_directory(dir / "folder.xml");
    for (const char* name : {"absent.xml", "folder.xml"}) {
        TGSDML g;
        // A missing file, or a directory in its place, makes the decode return false; a malformed
        // file throws instead.
        EXPECT_FALSE(g.Decode_GSDML(dir.path().string() + "/", name)) << name;
        // When the file was not read, neither its name nor its folder is stored.
        EXPECT_EQ(g.GSDML_FileName, "") << name;
        EXPECT_EQ(g.GSDML_Path, "") << name;
        // The failure text names the file that could not be read.
        EXPECT_NE(g.Decode_Failure().find(name), std::string::npos) << name;
    }
}

TEST(GsdmlDecoder, DecodedFileKeepsItsFolderAndName)
{
    cfq::test::Temp_Folder dir;
    // The fixture is written to disk so that the path-based decode is exercised rather than
    // Decode_GSDML_Bytes.
    cfq::test::Write_Text(dir / "dev.xml", Fixture{}.Document());
    const std::string folder = dir.path().string() + "/";
    TGSDML g;
    ASSERT_TRUE(g.Decode_GSDML(folder, "dev.xml"));
    // The folder is kept exactly as passed, trailing slash included.
    EXPECT_EQ(g.GSDML_Path, folder);
    EXPECT_EQ(g.GSDML_FileName, "dev.xml");
}

// The same vendor name "Müller €" written in each encoding device makers use.
TEST(GsdmlDecoder, ReadsEveryCommonEncoding)
{
    const std::string utf8_name = "M\xC3\xBCller \xE2\x82\xAC";
    // Builds the fixture with the given declaration and a vendor name given as raw bytes in that
    // encoding.
    auto document = [](const std::string& declaration, const std::string& vendor) {
        Fixture f;
        f.declaration = declaration;
        f.identity = "<DeviceIdentity VendorID=\"1\"><VendorName Value=\"" + vendor + "\"/></DeviceIdentity>";
        return f.Document();
    };
    // Re-encodes UTF-8 as UTF-16LE after a byte order mark. It handles one-, two- and three-byte
    // sequences only, which covers every character used here, and writes each code point as two
    // bytes, low byte first.
    auto utf16le = [](const std::string& utf8) {
        std::string out = "\xFF\xFE";
        for (std::size_t i = 0; i < utf8.size();) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            char32_t cp = c;
            std::size_t n = 1;
            // A lead byte of 0xE0 or more starts three bytes: 4 payload bits from the lead and 6
            // from each continuation byte make 16 bits. A lead from 0xC0 to 0xDF starts two bytes
            // with 5 plus 6 bits.
            if (c >= 0xE0) {
                cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
                n = 3;
            } else if (c >= 0xC0) {
                cp = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
                n = 2;
            }
            // An ASCII byte comes out as itself followed by a zero byte.
            out += static_cast<char>(cp & 0xFF);
            out += static_cast<char>(cp >> 8);
            i += n;
        }
        return out;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    // The windows-1252 bytes must give the same UTF-8 name as the UTF-8 cases. ISO-8859-1 is read
    // strictly as Latin-1, so its byte for the last character stands for a different character and
    // the expected text differs.
    const Case cases[] = {
        {"utf-8", document(R"(<?xml version="1.0" encoding="UTF-8"?>)", utf8_name), utf8_name},
        {"utf-8 with mark", "\xEF\xBB\xBF" + document(R"(<?xml version="1.0" encoding="utf-8"?>)", utf8_name),
         utf8_name},
        {"windows-1252", document(R"(<?xml version="1.0" encoding="windows-1252"?>)", "M\xFCller \x80"), utf8_name},
        {"iso-8859-1", document(R"(<?xml version="1.0" encoding="ISO-8859-1"?>)", "M\xFCller \xA4"),
         "M\xC3\xBCller \xC2\xA4"},
        {"utf-16", utf16le(document(R"(<?xml version="1.0" encoding="UTF-16"?>)", utf8_name)), utf8_name},
    };
    for (const auto& c : cases) {
        TGSDML g;
        // The raw bytes go to Decode_GSDML_Bytes, so the mark and the wide encoding reach the
        // decoder untouched.
        ASSERT_TRUE(g.Decode_GSDML_Bytes(c.bytes, "enc.xml")) << c.what;
        EXPECT_EQ(g.ProfileBody.DeviceIdentity.VendorName, c.expected) << c.what;
        // The text lookup must also work in each encoding, which shows the text ids were read
        // correctly.
        EXPECT_EQ(g.GetString_ExternalTextList("T_Dap"), "Head") << c.what;
    }
}

// Every text the decoder keeps, for the check that all of them are UTF-8.
bool All_Texts_Are_Utf8(const TGSDML& g)
{
    // Checks the vendor name and every text id and value in all languages. A model without a text
    // list passes as far as texts go.
    const auto& id = g.ProfileBody.DeviceIdentity;
    if (!Is_Valid_Utf8(id.VendorName)) return false;
    if (const auto& texts = g.ProfileBody.ApplicationProcess.ExternalTextList) {
        for (const auto& t : texts->PrimaryLanguage.TextList)
            if (!Is_Valid_Utf8(t.TextId) || !Is_Valid_Utf8(t.Value)) return false;
        for (const auto& l : texts->LanguageList)
            for (const auto& t : l.TextList)
                if (!Is_Valid_Utf8(t.TextId) || !Is_Valid_Utf8(t.Value)) return false;
    }
    return true;
}

// A vendor name and a text written in the single-byte code pages of device
// makers, under the spellings their declarations use, and 8-bit files whose
// declaration names no such code page (UTF-8, US-ASCII or none) but which hold
// bytes of an older code page: these are read as windows-1252.
TEST(GsdmlDecoder, EveryTextOfAnEightBitFileComesOutAsUtf8)
{
    struct Case {
        const char* declaration;  // empty: no XML declaration
        std::string bytes;
        std::string utf8;
    };
    // Declarations vary in case and spelling and must all be recognized. The later cases declare
    // UTF-8, US-ASCII, nothing, or a code page not read, and hold bytes invalid there, which are
    // read as windows-1252. In the "utf-8" case, the valid sequence stays as it is and only the
    // stray byte is converted.
    const Case cases[] = {
        {"ISO-8859-2",
         "\xA3\xF3"
         "d\xBC",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA"},
        {"ISO-8859-3",
         "\xA1"
         "amrun",
         "\xC4\xA6"
         "amrun"},
        {"ISO-8859-4",
         "\xD3"
         "ekava",
         "\xC4\xB6"
         "ekava"},
        {"ISO-8859-9", "\xDDzmir", "\xC4\xB0zmir"},
        {"ISO-8859-10",
         "\xDE\xF3rsh\xF6"
         "fn",
         "\xC3\x9E\xC3\xB3rsh\xC3\xB6"
         "fn"},
        {"ISO-8859-13", "\xC0\xFEuolas", "\xC4\x84\xC5\xBEuolas"},
        {"ISO-8859-14", "\xD0yddfa", "\xC5\xB4yddfa"},
        {"ISO-8859-15", "5 \xA4 \xBCuvre", "5 \xE2\x82\xAC \xC5\x92uvre"},
        {"iso-8859-15", "\xA6\xA8", "\xC5\xA0\xC5\xA1"},
        {"ISO-8859-16", "\xAAtefan", "\xC8\x98tefan"},
        {"windows-1250", "\x8Akoda Plze\xF2", "\xC5\xA0koda Plze\xC5\x88"},
        {"WINDOWS-1250", "\x9C", "\xC5\x9B"},
        {"ISO8859-1", "M\xFCller \xA4", "M\xC3\xBCller \xC2\xA4"},
        {"ISO_8859-1:1987", "M\xFCller", "M\xC3\xBCller"},
        {"latin-1", "M\xFCller", "M\xC3\xBCller"},
        {"cp1252", "M\xFCller \x80", "M\xC3\xBCller \xE2\x82\xAC"},
        {"US-ASCII", "M\xFCller \x80", "M\xC3\xBCller \xE2\x82\xAC"},
        {"UTF-8", "M\xFCller \x80", "M\xC3\xBCller \xE2\x82\xAC"},
        {"", "M\xFCller \x80", "M\xC3\xBCller \xE2\x82\xAC"},
        {"utf-8", "caf\xC3\xA9 M\xFCller", "caf\xC3\xA9 M\xC3\xBCller"},  // UTF-8 with one stray byte
        {"windows-1251", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},               // a code page not read: as windows-1252
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("declared \"") + c.declaration + "\"");
        Fixture f;
        // An empty declaration leaves the document with no XML declaration at all.
        f.declaration = *c.declaration ? std::string(R"(<?xml version="1.0" encoding=")") + c.declaration + R"("?>)"
                                       : std::string();
        f.identity = "<DeviceIdentity VendorID=\"1\"><VendorName Value=\"" + c.bytes + "\"/></DeviceIdentity>";
        // The same bytes appear as a primary text value and as both the id and the value of a text
        // in a second language, so ids and every language must be converted, not only the values
        // that are looked up.
        f.texts = "<ExternalTextList><PrimaryLanguage><Text TextId=\"T_Dap\" Value=\"" + c.bytes +
                  "\"/></PrimaryLanguage><Language xml:lang=\"x\"><Text TextId=\"" + c.bytes + "\" Value=\"" + c.bytes +
                  "\"/></Language></ExternalTextList>";
        TGSDML g;
        ASSERT_TRUE(Decode(g, f));
        EXPECT_EQ(g.ProfileBody.DeviceIdentity.VendorName, c.utf8);
        EXPECT_EQ(g.GetString_ExternalTextList("T_Dap"), c.utf8);
        // The text id in the second language must also come out converted.
        EXPECT_EQ(g.ProfileBody.ApplicationProcess.ExternalTextList->LanguageList.at(0).TextList.at(0).TextId, c.utf8);
        EXPECT_TRUE(All_Texts_Are_Utf8(g));
    }
}

// UTF-16 and UTF-32 with and without a byte order mark, and what does not
// stand for a character in them, or in a numeric character reference,
// becomes U+FFFD rather than bytes that are not UTF-8.
TEST(GsdmlDecoder, WideEncodingsAndCharacterReferencesGiveUtf8)
{
    // Turns the ASCII fixture into a wide encoding. Each byte becomes `width` bytes, with the
    // character in the last byte for big-endian or the first for little-endian; for example, 'V'
    // at width 2 big-endian becomes 0x00 followed by 'V'. The placeholder '@' is replaced by the
    // raw units given.
    const auto widen = [](std::string_view ascii_document, std::size_t width, bool big_endian, std::string_view mark,
                          std::string_view vendor_units) {
        // Each ASCII byte widened to `width` bytes; the vendor name ("@") given as units.
        std::string out(mark);
        for (const char c : ascii_document) {
            if (c == '@') {
                out += vendor_units;
                continue;
            }
            std::string unit(width, '\0');
            unit[big_endian ? width - 1 : 0] = c;
            out += unit;
        }
        return out;
    };
    Fixture f;
    f.declaration = R"(<?xml version="1.0" encoding="UTF-16"?>)";
    f.identity = R"(<DeviceIdentity VendorID="1"><VendorName Value="@"/></DeviceIdentity>)";
    // The same document, declaring UTF-16, is widened for every case, and the UTF-32 cases must
    // decode from it even so.
    const std::string doc = f.Document();
    using namespace std::string_literals;
    // U+FFFD in UTF-8, which every invalid unit or reference must become.
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string bytes;
        std::string vendor;
    };
    // A lone high surrogate between A and B gives one replacement character, and so does a UTF-32
    // value above U+10FFFF. Among the references, surrogates in hex or decimal and values above
    // U+10FFFF each become U+FFFD, while U+10FFFF itself and &#x41; decode normally.
    const Case cases[] = {
        {"UTF-16 BE without mark", widen(doc, 2, true, "", "\x00\xFC\x20\xAC"s), "\xC3\xBC\xE2\x82\xAC"},
        {"UTF-16 LE with mark", widen(doc, 2, false, "\xFF\xFE", "\xFC\x00\xAC\x20"s), "\xC3\xBC\xE2\x82\xAC"},
        {"UTF-16 lone surrogate",
         widen(doc, 2, false, "\xFF\xFE",
               "A\0\x00\xD8"
               "B\0"s),
         "A" + fffd + "B"},
        {"UTF-32 LE with mark", widen(doc, 4, false, "\xFF\xFE\0\0"s, "\x00\xF6\x01\x00"s), "\xF0\x9F\x98\x80"},
        {"UTF-32 BE without mark", widen(doc, 4, true, "", "\x00\x00\x20\xAC"s), "\xE2\x82\xAC"},
        {"UTF-32 beyond U+10FFFF", widen(doc, 4, false, "\xFF\xFE\0\0"s, "\x00\x00\x11\x00"s), fffd},
        {"references to surrogates and beyond U+10FFFF",
         [] {
             Fixture r;
             r.identity = R"(<DeviceIdentity VendorID="1"><VendorName )"
                          R"(Value="a&#xD800;b&#56320;c&#x110000;d&#x0000DFFF;e&#x10FFFF;&#x41;"/></DeviceIdentity>)";
             return r.Document();
         }(),
         "a" + fffd + "b" + fffd + "c" + fffd + "d" + fffd + "e\xF4\x8F\xBF\xBF" + "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TGSDML g;
        // Every case must decode, so invalid units are replaced rather than making the file fail.
        ASSERT_TRUE(g.Decode_GSDML_Bytes(c.bytes, "wide.xml"));
        EXPECT_EQ(g.ProfileBody.DeviceIdentity.VendorName, c.vendor);
        // The "T_Dap" lookup checks that the rest of the widened document was read correctly.
        EXPECT_EQ(g.GetString_ExternalTextList("T_Dap"), "Head");
        EXPECT_TRUE(All_Texts_Are_Utf8(g));
    }
}

// A document in a single-byte code page: every kind of reference, a text that
// only looks like one, bytes of 0x80 and more, white space in a value and
// character data give the texts the parser itself reads when it converts the
// document from Latin-1.
TEST(GsdmlDecoder, SingleByteTextsReadAsTheParserReadsTheConvertedDocument)
{
    // The values cover an accented text with an entity, the predefined entities, and decimal and
    // hex references in either case, including one above the BMP. They also cover malformed
    // references, bare ampersands, tabs and line breaks with their references, a reference to
    // character zero, and two high bytes.
    const std::vector<std::string> values = {
        "caf\xE9 &amp; cr\xE8me",
        "&lt;&gt;&apos;&quot;&#233;&#xE9;&#xe9;&#65;&#x1F600;",
        "&foo; &#; &#x; &#12a; &am; &ampx; & alone &#x4G; &l t;",
        "tab\there\nline\r\nend&#9;&#10;&#13;",
        "before&#0;after",
        "\xA4\xFF",
    };
    Fixture f;
    f.declaration = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";
    // A CDATA section and character data with an entity extend the check to element texts as well
    // as attribute values.
    f.header =
        "<ProfileHeader><ProfileName><![CDATA[a &amp; \xE9]]></ProfileName>"
        "<ProfileSource>x &lt; \xE9</ProfileSource></ProfileHeader>";
    f.texts = "<ExternalTextList><PrimaryLanguage><Text TextId=\"T_Dap\" Value=\"Head\"/>";
    for (std::size_t i = 0; i < values.size(); ++i)
        f.texts += "<Text TextId=\"T" + std::to_string(i) + "\" Value=\"" + values[i] + "\"/>";
    f.texts += "</PrimaryLanguage></ExternalTextList>";
    const std::string bytes = f.Document();

    pugi::xml_document parsed;  // the parser alone, converting the whole document
    // The reference is pugixml converting the whole buffer from Latin-1 itself, and the decoder's
    // texts must equal whatever it gives, malformed references included.
    ASSERT_TRUE(parsed.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_latin1));
    const auto body = parsed.child("ISO15745Profile");
    TGSDML g;
    ASSERT_TRUE(g.Decode_GSDML_Bytes(bytes, "latin.xml"));
    const auto& header = g.ProfileHeader;
    EXPECT_EQ(header.ProfileName, body.child("ProfileHeader").child("ProfileName").text().get());
    // Inside CDATA, "&amp;" stays literal while the high byte becomes two UTF-8 bytes.
    EXPECT_EQ(header.ProfileName, "a &amp; \xC3\xA9");
    EXPECT_EQ(header.ProfileSource, body.child("ProfileHeader").child("ProfileSource").text().get());
    const auto list = body.child("ProfileBody").child("ApplicationProcess").child("ExternalTextList");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string id = "T" + std::to_string(i);
        const std::string expected =
            list.child("PrimaryLanguage").find_child_by_attribute("TextId", id.c_str()).attribute("Value").value();
        // Each value is compared with pugixml's value for the same TextId and must also be valid
        // UTF-8.
        EXPECT_EQ(g.GetString_ExternalTextList(id), expected) << values[i];
        EXPECT_TRUE(Is_Valid_Utf8(g.GetString_ExternalTextList(id))) << values[i];
    }
    // The reference to character zero ends the value there, so only "before" remains.
    EXPECT_EQ(g.GetString_ExternalTextList("T4"), "before");
}

TEST(GsdmlDecoder, TextLookupUsesThePrimaryLanguageFirstMatch)
{
    Fixture f;
    // Two texts with id "A", one with an empty id and one with lower-case "a", plus a second
    // language with its own texts.
    f.texts = R"(<ExternalTextList><PrimaryLanguage><Text TextId="A" Value="first"/><Text TextId="A" Value="second"/>)"
              R"(<Text TextId="" Value="no id"/><Text TextId="a" Value="lower"/></PrimaryLanguage>)"
              R"(<Language xml:lang="de"><Text TextId="OnlyGerman" Value="Nur deutsch"/>)"
              R"(<Text TextId="A" Value="erste"/></Language></ExternalTextList>)";
    TGSDML g;
    ASSERT_TRUE(Decode(g, f));
    // The first "A" in the primary language wins over the later one and over the one in the other
    // language.
    EXPECT_EQ(g.GetString_ExternalTextList("A"), "first");
    // Ids compare case-sensitively.
    EXPECT_EQ(g.GetString_ExternalTextList("a"), "lower");
    // An unknown id comes back unchanged. So does an id found only in another language, because
    // only the primary language is searched.
    EXPECT_EQ(g.GetString_ExternalTextList("Missing"), "Missing");
    EXPECT_EQ(g.GetString_ExternalTextList("OnlyGerman"), "OnlyGerman");
    // An empty reference names no text, not the one whose id is empty.
    EXPECT_EQ(g.GetString_ExternalTextList(""), "");
    const auto& languages = g.ProfileBody.ApplicationProcess.ExternalTextList->LanguageList;
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(languages[0].Lang, "de");
    // Other languages are kept in document order with their xml:lang value, even though the lookup
    // does not use them.
    EXPECT_EQ(languages[0].TextList.at(1).Value, "erste");
}

TEST(GsdmlDecoder, WithoutPrimaryLanguageEveryLookupGivesTheId)
{
    Fixture f;
    // The text list exists but has no PrimaryLanguage.
    f.texts = "<ExternalTextList/>";
    TGSDML g;
    ASSERT_TRUE(Decode(g, f));
    // With no primary language, the lookup echoes every id, and the empty id stays empty.
    EXPECT_EQ(g.GetString_ExternalTextList("T_Dap"), "T_Dap");
    EXPECT_EQ(g.GetString_ExternalTextList(""), "");
}

TEST(GsdmlDecoder, SmallDescriptionReservesLittleMoreThanItsTexts)
{
    // The fixture's texts take well under 200 bytes; a fixed 64 KiB block per
    // file would cost a catalog of small files many times their size.
    TGSDML g;
    ASSERT_TRUE(Decode(g, Fixture{}));
    // Text_Bytes must stay below 4096, so text storage grows with the content instead of starting
    // at a large fixed block.
    EXPECT_LT(g.Text_Bytes(), 4096u);
}

TEST(GsdmlDecoder, ManyTextsSpreadOverGrowingBlocksStayIntact)
{
    // About 600 KB of texts, with some longer than a small block: every text
    // keeps its own characters wherever its block begins or ends.
    Fixture f;
    f.texts = "<ExternalTextList><PrimaryLanguage>";
    // 4000 texts, each "text i" followed by i mod 300 'x' characters, so lengths range from a few
    // bytes to over 300.
    for (int i = 0; i < 4000; ++i) {
        const std::string value = "text " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 300), 'x');
        f.texts += "<Text TextId=\"T" + std::to_string(i) + "\" Value=\"" + value + "\"/>";
    }
    f.texts += "</PrimaryLanguage></ExternalTextList>";
    TGSDML g;
    ASSERT_TRUE(Decode(g, f));
    // Indices around the wrap: 299 has the longest suffix, 300 has none, and 3999 is the last text
    // stored.
    for (const int i : {0, 1, 299, 300, 1234, 3999})
        EXPECT_EQ(g.GetString_ExternalTextList("T" + std::to_string(i)),
                  "text " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 300), 'x'));
    // The storage for about 600 KB of texts must stay under 2 MiB.
    EXPECT_LT(g.Text_Bytes(), 2u * 1024 * 1024);
}

TEST(GsdmlDecoder, ValueListParserKeepsReadableNonNegativeNumbers)
{
    // Tokens are separated by runs of spaces. A token that is not a readable non-negative number,
    // such as "x", "-1" or "1..4", is dropped while the others are kept. "0x20" is hex for 32, and
    // surrounding spaces are ignored.
    const std::pair<const char*, std::vector<TInteger>> cases[] = {
        {"1 2 4", {1, 2, 4}},
        {"8 16  32 x 64", {8, 16, 32, 64}},
        {"1 2 4 8 16 32 64 128 256 512", {1, 2, 4, 8, 16, 32, 64, 128, 256, 512}},
        {"0x20", {32}},
        {"-1", {}},
        {"1..4", {}},
        {" 0  ", {0}},
        {"", {}},
    };
    // One model serves all cases, so each call must replace ArrValueList rather than append to it.
    TGSDML g;
    for (const auto& [text, expected] : cases) {
        // The call returns true for every input, even when nothing is kept.
        EXPECT_TRUE(g.GetValuesFromValueList(text));
        EXPECT_EQ(g.ArrValueList, expected) << "'" << text << "'";
    }
}

TEST(GsdmlDecoder, ChannelDiagnosisKindsKeepTheirOwnOrder)
{
    TGSDML g;
    ASSERT_TRUE(Decode(
        g,
        With_Process(R"(<ChannelDiagList><ChannelDiagItem ErrorType="1"><Name TextId="N1"/></ChannelDiagItem>)"
                     R"(<SystemDefinedChannelDiagItem ErrorType="2"><ExtChannelDiagList>)"
                     R"(<ProfileExtChannelDiagItem ErrorType="5" API="0x3A00"/><ExtChannelDiagItem ErrorType="6">)"
                     R"(<Name TextId="N6"/></ExtChannelDiagItem></ExtChannelDiagList></SystemDefinedChannelDiagItem>)"
                     R"(<ChannelDiagItem ErrorType="3"><Name TextId="N3"/><Help TextId="H3"/></ChannelDiagItem>)"
                     R"(<ProfileChannelDiagItem API="0x5600" ErrorType="4"><Name TextId="N4"/>)"
                     R"(</ProfileChannelDiagItem></ChannelDiagList>)")));
    // Items of the three kinds go into three separate lists, each in document order, so the plain
    // items with ErrorType 1 and 3 are neighbours even though other kinds sat between them.
    const auto& d = *g.ProfileBody.ApplicationProcess.ChannelDiagList;
    ASSERT_EQ(d.ChannelDiagItemList.size(), 2u);
    EXPECT_EQ(d.ChannelDiagItemList[0].ErrorType, 1);
    EXPECT_EQ(d.ChannelDiagItemList[1].Help, "H3");
    ASSERT_EQ(d.ProfileChannelDiagItemList.size(), 1u);
    // API "0x5600" is read as hex.
    EXPECT_EQ(d.ProfileChannelDiagItemList[0].API, 0x5600u);
    // Name holds the text id "N4", not a looked-up text.
    EXPECT_EQ(d.ProfileChannelDiagItemList[0].Name, "N4");
    ASSERT_EQ(d.SystemDefinedChannelDiagItemList.size(), 1u);
    // The extended list holds both kinds in one vector of variants that own their items, in
    // document order, so each entry's kind is found with get_if.
    const auto& ext = d.SystemDefinedChannelDiagItemList[0].ExtChannelDiagList;
    ASSERT_EQ(ext.size(), 2u);
    const auto* profile = std::get_if<std::unique_ptr<TProfileExtChannelDiagItem>>(&ext[0]);
    ASSERT_TRUE(profile);
    EXPECT_EQ((*profile)->API, 0x3A00u);
    const auto* plain = std::get_if<std::unique_ptr<TExtChannelDiagItem>>(&ext[1]);
    ASSERT_TRUE(plain);
    EXPECT_EQ((*plain)->Name, "N6");
}

TEST(GsdmlDecoder, GraphicItemRefKeepsTypeAndTarget)
{
    TGSDML g;
    ASSERT_TRUE(Decode(g, With_Daps("<DeviceAccessPointList>" +
                                    Dap(R"(ID="A")", R"(<Graphics><GraphicItemRef Type="DeviceSymbol" )"
                                                     R"(GraphicItemTarget="1"/></Graphics>)") +
                                    "</DeviceAccessPointList>")));
    const auto& refs =
        g.ProfileBody.ApplicationProcess.DeviceAccessPointList->DevAccPointItemList[0].Graphics->GraphicItemRefList;
    ASSERT_EQ(refs.size(), 1u);
    // The Type attribute is stored in TypeGraph, and the target stays the text "1".
    EXPECT_EQ(refs[0].TypeGraph, "DeviceSymbol");
    EXPECT_EQ(refs[0].GraphicItemTarget, "1");
}

}  // namespace
}  // namespace cfq::gsdml::test
