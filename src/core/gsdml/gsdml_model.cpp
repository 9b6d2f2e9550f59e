// The document skeleton (header, body, application process, external texts),
// the decode itself with the text encodings device makers use, the text
// lookup and the number-list parser.
#include "core/gsdml/gsdml_model.h"

#include "core/gsdml/gsdml_reader_toolkit.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_encoding.h"
#include "core/shell/xml_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace cfq::gsdml {

// ---- skeleton --------------------------------------------------------------

bool TProfileHeader::Read_ProfileHeader(const pugi::xml_node& node, TReader& r)
{
    const auto text_of = [&](const pugi::xml_node& parent, const char* name, TText& field) {
        if (const auto c = parent.child(name)) field = r.Keep(c.text().get());
    };
    text_of(node, "ProfileIdentification", ProfileIdentification);
    text_of(node, "ProfileRevision", ProfileRevision);
    text_of(node, "ProfileName", ProfileName);
    text_of(node, "ProfileSource", ProfileSource);
    text_of(node, "ProfileClassID", ProfileClassID);
    text_of(node, "ProfileDate", ProfileDate);
    if (const auto ref = node.child("ISO15745Reference")) {
        text_of(ref, "ISO15745Part", ISO15745Reference.ISO15745Part);
        text_of(ref, "ISO15745Edition", ISO15745Reference.ISO15745Edition);
        text_of(ref, "ProfileTechnology", ISO15745Reference.ISO15745Technology);
    }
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
    return e.Attributes_Read() && e.Walk(Each("Text", TextList, &TTextItem::Read_Text));
}

bool TExternalTextList::Read_ExternalTextList(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    return e.Existing("PrimaryLanguage", PrimaryLanguage, &TPrimaryLanguage::Read_PrimaryLanguage,
                      On_Failure::Ignore) &&
           e.Walk(Each("Language", LanguageList, &TLanguage::Read_Language));
}

bool TApplicationProcess::Read_ApplicationProcess(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    if (!e.Child("DeviceAccessPointList")) return r.Fail("no DeviceAccessPointList");
    return e.Optional("DeviceAccessPointList", DeviceAccessPointList,
                      &TDeviceAccessPointList::Read_DeviceAccessPointList) &&
           e.Optional("ModuleList", ModuleList, &TModuleList::Read_ModuleList) &&
           e.Optional("SubmoduleList", SubmoduleList, &TSubmoduleList::Read_SubmoduleList) &&
           e.Optional("ValueList", ValueList, &TValueList::Read_ValueList) &&
           e.Optional("ChannelDiagList", ChannelDiagList, &TChannelDiagList::Read_ChannelDiagList) &&
           e.Optional("ChannelProcessAlarmList", ChannelProcessAlarmList,
                      &TChannelProcessAlarmList::Read_ChannelProcessAlarmList) &&
           e.Optional("UnitDiagTypeList", UnitDiagTypeList, &TUnitDiagTypeList::Read_UnitDiagTypeList) &&
           e.Optional("LogBookEntryList", LogBookEntryList, &TLogBookEntryList::Read_LogBookEntryList) &&
           e.Optional("GraphicsList", GraphicsList, &TGraphicsList::Read_GraphicsList) &&
           e.Optional("CategoryList", CategoryList, &TCategoryList::Read_CategoryList) &&
           (e.Child("ExternalTextList")
                ? e.Optional("ExternalTextList", ExternalTextList, &TExternalTextList::Read_ExternalTextList)
                : r.Fail("no ExternalTextList"));
}

bool TProfileBody::Read_ProfileBody(const pugi::xml_node& node, TReader& r)
{
    TElement e(node, r);
    return e.Required("DeviceIdentity", DeviceIdentity, &TDeviceIdentity::Read_DeviceIdentity) &&
           e.Required("DeviceFunction", DeviceFunction, &TDeviceFunction::Read_DeviceFunction) &&
           e.Required("ApplicationProcess", ApplicationProcess, &TApplicationProcess::Read_ApplicationProcess);
}

// ---- encodings -------------------------------------------------------------

namespace {

// The encoding named in the XML declaration of an 8-bit file; empty when
// there is no declaration or it names none.
std::string_view Declared_Encoding(std::string_view bytes)
{
    if (bytes.substr(0, 5) != "<?xml") return {};
    const auto end = bytes.find("?>");
    if (end == std::string_view::npos) return {};
    const std::string_view decl = bytes.substr(0, end);
    auto pos = decl.find("encoding");
    if (pos == std::string_view::npos) return {};
    pos = decl.find_first_of("\"'", pos);
    if (pos == std::string_view::npos) return {};
    const auto close = decl.find(decl[pos], pos + 1);
    if (close == std::string_view::npos) return {};
    return decl.substr(pos + 1, close - pos - 1);
}

enum class Byte_Form { Eight_Bit, Utf16_LE, Utf16_BE, Utf32_LE, Utf32_BE };

struct Detected_Form {
    Byte_Form form = Byte_Form::Eight_Bit;
    std::size_t mark = 0;  // bytes of the byte order mark
};

// UTF-16 and UTF-32 are told by their byte order mark or, without one, by
// the NUL bytes around the "<" that every document starts with. Everything
// else is 8-bit text (UTF-8 or a single-byte code page).
Detected_Form Detect_Byte_Form(std::string_view b)
{
    const auto at = [&](std::size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0x100u; };
    const unsigned d0 = at(0), d1 = at(1), d2 = at(2), d3 = at(3);
    if (d0 == 0x00 && d1 == 0x00 && d2 == 0xFE && d3 == 0xFF) return {Byte_Form::Utf32_BE, 4};
    if (d0 == 0xFF && d1 == 0xFE && d2 == 0x00 && d3 == 0x00) return {Byte_Form::Utf32_LE, 4};
    if (d0 == 0xFE && d1 == 0xFF) return {Byte_Form::Utf16_BE, 2};
    if (d0 == 0xFF && d1 == 0xFE) return {Byte_Form::Utf16_LE, 2};
    if (d0 == 0x00 && d1 == 0x00 && d2 == 0x00 && d3 == '<') return {Byte_Form::Utf32_BE, 0};
    if (d0 == '<' && d1 == 0x00 && d2 == 0x00 && d3 == 0x00) return {Byte_Form::Utf32_LE, 0};
    if (d0 == 0x00 && d1 == '<') return {Byte_Form::Utf16_BE, 0};
    if (d0 == '<' && d1 == 0x00) return {Byte_Form::Utf16_LE, 0};
    return {};
}

// Turns the bytes of a description file into UTF-8 in place:
// - UTF-16 and UTF-32 are converted;
// - 8-bit text declared in a single-byte code page (ISO-8859-1, -15,
//   windows-1252, ... in any of their spellings) is converted from it, which
//   costs nothing for a file of plain ASCII;
// - any other 8-bit text (declared UTF-8 or US-ASCII, or undeclared) stays as
//   it is when it is valid UTF-8, the usual case, without a copy; a byte that
//   is not part of a well-formed UTF-8 sequence is read as windows-1252.
void To_Utf8(std::string& bytes)
{
    const auto [form, mark] = Detect_Byte_Form(bytes);
    const std::string_view text = std::string_view(bytes).substr(mark);
    switch (form) {
    case Byte_Form::Utf16_LE: bytes = Utf16_To_Utf8(text, false); return;
    case Byte_Form::Utf16_BE: bytes = Utf16_To_Utf8(text, true); return;
    case Byte_Form::Utf32_LE: bytes = Utf32_To_Utf8(text, false); return;
    case Byte_Form::Utf32_BE: bytes = Utf32_To_Utf8(text, true); return;
    case Byte_Form::Eight_Bit: break;
    }
    if (const auto page = Code_Page_Named(Declared_Encoding(bytes))) {
        Single_Byte_To_Utf8_In_Place(bytes, *page);
    } else if (!Is_Valid_Utf8(bytes)) {
        bytes = Utf8_Or_Windows1252(bytes);
    }
}

// The parser writes a numeric character reference as UTF-8 whatever its
// number, so "&#xD800;" would put an encoded surrogate into the model. Each
// reference to a surrogate or beyond U+10FFFF is rewritten in place to one of
// U+FFFD (such a reference has at least eight characters, as "&#xFFFD;").
void Replace_Invalid_Character_References(std::string& bytes)
{
    for (std::size_t at = bytes.find("&#"); at != std::string::npos; at = bytes.find("&#", at + 2)) {
        std::size_t i = at + 2;
        const bool hex = i < bytes.size() && bytes[i] == 'x';
        if (hex) ++i;
        const std::size_t digits = i;
        std::uint64_t value = 0;
        for (; i < bytes.size(); ++i) {
            const char c = bytes[i];
            int d = -1;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            if (d < 0) break;
            value = std::min<std::uint64_t>(value * (hex ? 16 : 10) + static_cast<unsigned>(d), 0x110000);
        }
        if (i == digits || i >= bytes.size() || bytes[i] != ';') continue;
        if (value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF)) continue;
        const std::size_t length = i + 1 - at;  // at least 8
        std::string replacement = "&#x" + std::string(length - 8, '0') + "FFFD;";
        bytes.replace(at, length, replacement);
    }
}

// Parses the bytes in place (they must outlive the document) as UTF-8 after
// turning them into it.
void Parse(pugi::xml_document& doc, std::string& bytes, const std::filesystem::path& source)
{
    To_Utf8(bytes);
    Replace_Invalid_Character_References(bytes);
    const auto result = doc.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) throw Xml_Error(source, result.description(), result.offset);
    const auto root = doc.document_element();
    if (!root) throw Xml_Error(source, "No document element found", 0);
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
    const auto file = Path_From_Utf8(path + file_name);
    // Only a file counts: a folder, a pipe or a device of that name is as
    // absent as no entry (and is never opened, so a pipe cannot block).
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::is_regular_file(status)) {
        decode_failure_ = "The file " + path + file_name +
                          (std::filesystem::exists(status) ? " is not a regular file" : " does not exist");
        return false;
    }
    GSDML_FileName = file_name;
    GSDML_Path = path;
    std::string bytes;
    try {
        bytes = Read_Whole_File(file);
    } catch (const File_Read_Error& e) {
        throw Xml_Error(e);  // unreadable, with the system's reason
    }
    pugi::xml_document doc;
    Parse(doc, bytes, file);
    TReader r(*store_);
    return Decode_Document(doc.document_element(), r);
}

bool TGSDML::Decode_GSDML_Bytes(std::string bytes, const std::string& file_name)
{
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
    if (!header)
        r.Fail("no ProfileHeader");
    else if (!ProfileHeader.Read_ProfileHeader(header, r))
        r.Fail("ProfileHeader not readable");
    else if (!body)
        r.Fail("no ProfileBody");
    else
        ok = ProfileBody.Read_ProfileBody(body, r);
    decode_failure_ = ok ? std::string() : r.Reason();
    return ok;
}

std::string TGSDML::GetString_ExternalTextList(std::string_view Str) const
{
    // An empty reference stays empty, even when a text carries an empty id.
    if (Str.empty()) return {};
    if (const auto& texts = ProfileBody.ApplicationProcess.ExternalTextList)
        for (const auto& item : texts->PrimaryLanguage.TextList)
            if (item.TextId == Str) return item.Value.str();
    return std::string(Str);
}

std::string TGSDML::Category_Text(std::string_view ref) const
{
    if (ref.empty()) return {};
    if (const auto& categories = ProfileBody.ApplicationProcess.CategoryList) {
        for (const auto& item : categories->CategoryList) {
            if (item.ID != ref) continue;
            if (!item.TextId.empty()) {
                std::string text = GetString_ExternalTextList(item.TextId);
                if (!text.empty()) return text;
            }
            break;
        }
    }
    return GetString_ExternalTextList(ref);
}

bool TGSDML::GetValuesFromValueList(std::string_view ValueList)
{
    ArrValueList.clear();
    std::string_view rest = ValueList;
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
        if (value >= 0) ArrValueList.push_back(value);
    } while (!rest.empty());
    return true;
}

}  // namespace cfq::gsdml
