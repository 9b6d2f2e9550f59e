// The document skeleton (header, body, application process, external texts),
// the decode itself with the text encodings device makers use, the text
// lookup and the number-list parser.
#include "core/gsdml/gsdml_model.h"

#include "core/gsdml/gsdml_reader_toolkit.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/xml_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <system_error>

namespace cfq::gsdml {

// ---- skeleton --------------------------------------------------------------

bool TProfileHeader::Read_ProfileHeader(const pugi::xml_node& node, TReader& r)
{
    // Copies a child element's text through r.Keep only when that child exists, so a missing child
    // leaves the field at its prior value instead of failing.
    const auto text_of = [&](const pugi::xml_node& parent, const char* name, TText& field) {
        if (const auto c = parent.child(name)) field = r.Keep(c.text().get());
    };
    text_of(node, "ProfileIdentification", ProfileIdentification);
    text_of(node, "ProfileRevision", ProfileRevision);
    text_of(node, "ProfileName", ProfileName);
    text_of(node, "ProfileSource", ProfileSource);
    text_of(node, "ProfileClassID", ProfileClassID);
    text_of(node, "ProfileDate", ProfileDate);
    // The reference block is optional, and its ProfileTechnology child lands in the
    // ISO15745Technology field.
    if (const auto ref = node.child("ISO15745Reference")) {
        text_of(ref, "ISO15745Part", ISO15745Reference.ISO15745Part);
        text_of(ref, "ISO15745Edition", ISO15745Reference.ISO15745Edition);
        text_of(ref, "ProfileTechnology", ISO15745Reference.ISO15745Technology);
    }
    // Every IASInterfaceType child is appended; no step here can fail, so reading the header
    // always returns true.
    for (const auto c : node.children("IASInterfaceType")) IASInterfaceType.push_back(r.Keep(c.text().get()));
    return true;
}

bool TTextItem::Read_Text(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("TextId", TextId).Text("Value", Value);
    return e.Attributes_Read();
}

bool TPrimaryLanguage::Read_PrimaryLanguage(const pugi::xml_node& node, TReader& r)
{
    return TElement(node, r).Walk(Each("Text", TextList, &TTextItem::Read_Text));
}

bool TLanguage::Read_Language(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    e.Text("xml:lang", Lang);
    // The text list is walked only after the xml:lang attribute was read, because && stops at the
    // first failure.
    return e.Attributes_Read() && e.Walk(Each("Text", TextList, &TTextItem::Read_Text));
}

bool TExternalTextList::Read_ExternalTextList(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // The Language children are walked only when the PrimaryLanguage step returns true.
    return e.Existing("PrimaryLanguage", PrimaryLanguage, &TPrimaryLanguage::Read_PrimaryLanguage,
                      On_Failure::Ignore)
        && e.Walk(Each("Language", LanguageList, &TLanguage::Read_Language));
}

bool TApplicationProcess::Read_ApplicationProcess(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // DeviceAccessPointList and ExternalTextList are checked for presence separately, each with
    // its own failure reason, because both are read through Optional. The lists are read in this
    // order and the chain stops at the first failure, so ExternalTextList is checked last.
    if (!node.child("DeviceAccessPointList")) return r.Fail("no DeviceAccessPointList");
    return e.Optional("DeviceAccessPointList", DeviceAccessPointList,
                      &TDeviceAccessPointList::Read_DeviceAccessPointList)
        && e.Optional("ModuleList", ModuleList, &TModuleList::Read_ModuleList)
        && e.Optional("SubmoduleList", SubmoduleList, &TSubmoduleList::Read_SubmoduleList)
        && e.Optional("ValueList", ValueList, &TValueList::Read_ValueList)
        && e.Optional("ChannelDiagList", ChannelDiagList, &TChannelDiagList::Read_ChannelDiagList)
        && e.Optional("ChannelProcessAlarmList", ChannelProcessAlarmList,
                      &TChannelProcessAlarmList::Read_ChannelProcessAlarmList)
        && e.Optional("UnitDiagTypeList", UnitDiagTypeList, &TUnitDiagTypeList::Read_UnitDiagTypeList)
        && e.Optional("LogBookEntryList", LogBookEntryList, &TLogBookEntryList::Read_LogBookEntryList)
        && e.Optional("GraphicsList", GraphicsList, &TGraphicsList::Read_GraphicsList)
        && e.Optional("CategoryList", CategoryList, &TCategoryList::Read_CategoryList)
        && (node.child("ExternalTextList") ? e.Optional("ExternalTextList", ExternalTextList,
                                                        &TExternalTextList::Read_ExternalTextList)
                                           : r.Fail("no ExternalTextList"));
}

bool TProfileBody::Read_ProfileBody(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    // The three parts are read in this order, and a failure stops the later ones.
    return e.Required("DeviceIdentity", DeviceIdentity, &TDeviceIdentity::Read_DeviceIdentity)
        && e.Required("DeviceFunction", DeviceFunction, &TDeviceFunction::Read_DeviceFunction)
        && e.Required("ApplicationProcess", ApplicationProcess, &TApplicationProcess::Read_ApplicationProcess);
}

// ---- encodings -------------------------------------------------------------

namespace {

// Folds only ASCII A to Z, so "CP1252" matches "cp1252"; other bytes must be equal as they are,
// and different lengths never match.
bool Equal_Ignoring_Case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The encoding named in the XML declaration of an 8-bit file; empty when
// there is no declaration or it names none.
std::string_view Declared_Encoding(std::string_view bytes)
{
    // Only bytes starting exactly with "<?xml" count, so a byte order mark or leading blank gives
    // empty.
    if (bytes.substr(0, 5) != "<?xml") return {};
    const auto end = bytes.find("?>");
    if (end == std::string_view::npos) return {};
    const std::string_view decl = bytes.substr(0, end);
    // For <?xml version="1.0" encoding='ISO-8859-1'?> this finds "encoding", then the first quote
    // after it, then the same quote closing it, giving ISO-8859-1 as a view into bytes.
    auto pos = decl.find("encoding");
    if (pos == std::string_view::npos) return {};
    pos = decl.find_first_of("\"'", pos);
    if (pos == std::string_view::npos) return {};
    // The closing quote must match the opening one, so mixed quotes give empty.
    const auto close = decl.find(decl[pos], pos + 1);
    if (close == std::string_view::npos) return {};
    return decl.substr(pos + 1, close - pos - 1);
}

// Code points of windows-1252 bytes 0x80..0x9F; the five unassigned bytes
// keep their own value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Position of the first byte of 0x80 or more, or the size when there is none.
std::size_t First_High_Byte(std::string_view bytes, std::size_t from = 0)
{
    std::size_t i = from;
    // Reads eight bytes at a time through memcpy, avoiding an unaligned load; the mask tests the
    // top bit of all eight, and on a hit the loop stops so the byte loop below finds the exact
    // position inside that word.
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ull) break;
    }
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) return i;
    return bytes.size();
}

// Converts an 8-bit text to UTF-8 with `code_point` giving the code point of
// each byte of 0x80 or more. Runs of ASCII are copied as they are; a text
// without any other byte is left untouched.
template <class Code_Point>
void Single_Byte_To_Utf8(std::string& bytes, Code_Point code_point)
{
    std::size_t high = First_High_Byte(bytes);
    // A text with no byte of 0x80 or more is returned without copying.
    if (high == bytes.size()) return;
    std::string out;
    // Leaves room for one extra byte per eight as a first guess; each converted byte grows by one
    // or two.
    out.reserve(bytes.size() + bytes.size() / 8);
    std::size_t done = 0;
    while (high < bytes.size()) {
        // Copies the ASCII run between the previous converted byte and this one.
        out.append(bytes, done, high - done);
        const char32_t cp = code_point(static_cast<unsigned char>(bytes[high]));
        // Code points below 0x800 take two bytes and others three; no four-byte form is written,
        // so code_point must return less than 0x10000. Example: 0xE9 under ISO-8859-1 stays 0xE9
        // and becomes 0xC3 0xA9.
        if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (cp & 0x3F));
        done = high + 1;
        high = First_High_Byte(bytes, done);
    }
    out.append(bytes, done, std::string::npos);
    bytes = std::move(out);
}

// Parses the bytes in place (they must outlive the document). UTF-8, UTF-16
// and UTF-32 (with or without a byte order mark) are handled by the parser;
// ISO-8859-1 and windows-1252 (which the parser would take for UTF-8) are
// converted to UTF-8 first, which costs nothing for a file of plain ASCII.
void Parse(pugi::xml_document& doc, std::string& bytes, const std::filesystem::path& source)
{
    // Left on auto, the parser picks the encoding itself, as for UTF-8, UTF-16 and UTF-32 files.
    pugi::xml_encoding encoding = pugi::encoding_auto;
    const auto declared = Declared_Encoding(bytes);
    if (Equal_Ignoring_Case(declared, "windows-1252") || Equal_Ignoring_Case(declared, "cp1252")) {
        // Bytes 0x80 to 0x9F index the table at b - 0x80, that is 0 to 31; from 0xA0 on, the byte
        // value is the code point.
        Single_Byte_To_Utf8(bytes, [](unsigned char b) -> char32_t {
            return b < 0xA0 ? kWindows1252High[b - 0x80] : b;
        });
        // Forcing UTF-8 keeps the parser from acting on the declaration, which still names the old
        // encoding.
        encoding = pugi::encoding_utf8;
    } else if (Equal_Ignoring_Case(declared, "iso-8859-1") || Equal_Ignoring_Case(declared, "latin1")) {
        Single_Byte_To_Utf8(bytes, [](unsigned char b) -> char32_t { return b; });
        encoding = pugi::encoding_utf8;
    }
    // Parsing happens inside bytes, so the document's strings point into that buffer; a parse
    // error throws Xml_Error with its offset rather than returning false.
    const auto result = doc.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default, encoding);
    if (!result) throw Xml_Error(source, result.description(), result.offset);
    const auto root = doc.document_element();
    if (!root) throw Xml_Error(source, "No document element found", 0);
    // The root must be ISO15745Profile; offset_debug gives -1 when the offset is unknown, and that
    // is clamped to 0.
    if (std::string_view(root.name()) != "ISO15745Profile")
        throw Xml_Error(source, std::string("The root element is \"") + root.name() + "\", not \"ISO15745Profile\"",
                        std::max<std::ptrdiff_t>(root.offset_debug(), 0));
}

}  // namespace

// ---- the root --------------------------------------------------------------

TGSDML::TGSDML() : store_(std::make_unique<TText_Store>()) {}
TGSDML::~TGSDML() = default;

bool TGSDML::Decode_GSDML(const std::string& path, const std::string& file_name)
{
    // No separator is inserted, so path must end with one: "dir/" plus "a.xml" gives dir/a.xml.
    const auto file = Path_From_Utf8(path + file_name);
    // Only a file counts: a folder of that name is as absent as no entry.
    std::error_code ec;
    // The error_code overload makes a failing check return false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        decode_failure_ = "The file " + path + file_name + " does not exist";
        return false;
    }
    // The names are stored before reading, so they stay set when reading or parsing throws
    // afterwards.
    GSDML_FileName = file_name;
    GSDML_Path = path;
    std::string bytes;
    try {
        // A read failure becomes an Xml_Error thrown to the caller, not a false return.
        bytes = Read_Whole_File(file);
    } catch (const std::runtime_error&) {
        throw Xml_Error(file, "File could not be opened", 0);
    }
    pugi::xml_document doc;
    Parse(doc, bytes, file);
    TReader r(*store_);
    return Decode_Document(doc.document_element(), r);
}

bool TGSDML::Decode_GSDML_Bytes(std::string bytes, const std::string& file_name)
{
    // bytes is taken by value because Parse converts and parses it in place; GSDML_Path is left as
    // it was.
    GSDML_FileName = file_name;
    pugi::xml_document doc;
    Parse(doc, bytes, Path_From_Utf8(file_name));
    TReader r(*store_);
    return Decode_Document(doc.document_element(), r);
}

bool TGSDML::Decode_Document(const pugi::xml_node& root, TReader& r)
{
    bool ok = false;
    const auto header = root.child("ProfileHeader");
    const auto body = root.child("ProfileBody");
    // The header is read before the body is looked for, so a missing header is reported ahead of a
    // missing body.
    if (!header)
        r.Fail("no ProfileHeader");
    else if (!ProfileHeader.Read_ProfileHeader(header, r))
        r.Fail("ProfileHeader not readable");
    else if (!body)
        r.Fail("no ProfileBody");
    else
        ok = ProfileBody.Read_ProfileBody(body, r);
    // A success clears any earlier failure text, and a failure stores the reader's reason.
    decode_failure_ = ok ? std::string() : r.Reason();
    return ok;
}

std::string TGSDML::GetString_ExternalTextList(std::string_view Str) const
{
    // An empty reference stays empty, even when a text carries an empty id.
    if (Str.empty()) return {};
    // Only the primary language is searched and the first matching id wins; without a text list or
    // a match, the reference itself is returned, so an unresolved id shows as it is.
    if (const auto& texts = ProfileBody.ApplicationProcess.ExternalTextList)
        for (const auto& item : texts->PrimaryLanguage.TextList)
            if (item.TextId == Str) return item.Value.str();
    return std::string(Str);
}

bool TGSDML::GetValuesFromValueList(std::string_view ValueList)
{
    ArrValueList.clear();
    std::string_view rest = ValueList;
    // Splits on single blanks and trims each part, so "1 2  4" gives the tokens 1, 2 and 4 because
    // trimming absorbs the double blank.
    do {
        std::string_view token;
        const auto blank = rest.find(' ');
        if (blank == std::string_view::npos) {
            token = Trim_View(rest);
            rest = {};
        } else {
            token = Trim_View(rest.substr(0, blank));
            rest = Trim_View(rest.substr(blank + 1));
        }
        const auto value = Str_To_Int_Def(token, -1);
        // Any value below zero, including the -1 default, is skipped; ArrValueList is rebuilt on
        // each call, and the function always returns true.
        if (value >= 0) ArrValueList.push_back(value);
    } while (!rest.empty());
    return true;
}

}  // namespace cfq::gsdml
