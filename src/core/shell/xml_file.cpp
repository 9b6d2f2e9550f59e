/*
 * Wraps pugixml for the program's settings and project files. Loading reads the whole file under a
 * size cap and parses it, turning read and parse failures into Xml_Error. Saving serialises,
 * strips disallowed character references and writes through Write_File_Atomic. Keep_Damaged_Xml
 * chains a trial load with Keep_Backup, so a broken file is copied aside before a save overwrites
 * it.
 */
#include "core/shell/xml_file.h"

#include "core/messages/message_numbers.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace cfq {

// The catalog message receives the file, the parser text and the offset as its three arguments;
// the second text is the plain English one returned by what().
Xml_Error::Xml_Error(const std::filesystem::path& file, const std::string& parser_message, std::ptrdiff_t offset)
    : Message_Error({msg::kFile_Not_Valid_Xml, {Utf8_From_Path(file), parser_message, std::to_string(offset)}},
                    "The file " + Utf8_From_Path(file) + " is not valid XML: " + parser_message + " (at offset " +
                        std::to_string(offset) + ")"),
      file_(file),
      parser_message_(parser_message),
      offset_(offset)
{
}

// Takes the message and the system's reason from the read error; the offset is 0 and unreadable()
// becomes true, so callers can tell the two causes apart.
Xml_Error::Xml_Error(const File_Read_Error& unreadable)
    : Message_Error(unreadable.Text(), unreadable.what()),
      file_(unreadable.file()),
      parser_message_(unreadable.reason()),
      offset_(0),
      unreadable_(true)
{
}

namespace {

unsigned Parse_Options(bool with_comments, bool keep_blank_text)
{
    // parse_ws_pcdata_single keeps a blanks-only text node when it is an element's only child;
    // without it pugixml drops such text.
    return pugi::parse_default | (with_comments ? pugi::parse_comments : 0u) |
           (keep_blank_text ? pugi::parse_ws_pcdata_single : 0u);
}

}  // namespace

void Load_Xml_Buffer(pugi::xml_document& doc, std::string_view bytes, const std::filesystem::path& file,
                     bool with_comments, bool keep_blank_text)
{
    const auto result = doc.load_buffer(bytes.data(), bytes.size(), Parse_Options(with_comments, keep_blank_text));
    if (!result) throw Xml_Error(file, result.description(), result.offset);
    // A parse that succeeds but leaves no root element is also refused, so a document loaded here
    // always has a first node.
    if (!doc.document_element()) throw Xml_Error(file, "No document element found", 0);
}

void Load_Xml_File(pugi::xml_document& doc, const std::filesystem::path& file, bool with_comments, bool keep_blank_text)
{
    std::string bytes;
    try {
        // The file is read whole under the size cap before any parsing, and a read failure is
        // rethrown as Xml_Error so callers catch one type.
        bytes = Read_Whole_File(file, kMax_Project_File_Bytes);
    } catch (const File_Read_Error& e) {
        throw Xml_Error(e);
    }
    Load_Xml_Buffer(doc, bytes, file, with_comments, keep_blank_text);
}

pugi::xml_node First_Node(const pugi::xml_document& doc) { return doc.document_element(); }

pugi::xml_node Child(const pugi::xml_node& node, const char* name) { return node.child(name); }

bool Has_Attribute(const pugi::xml_node& node, const char* name) { return static_cast<bool>(node.attribute(name)); }

std::string Child_Text(const pugi::xml_node& node, const char* name, const std::string& def)
{
    const auto child = node.child(name);
    // A present but empty child gives an empty string, not `def`.
    if (!child) return def;
    return child.child_value();
}

std::string Xml_To_String(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    // The control-character references pugixml writes are removed from the serialised text before
    // it is returned or saved.
    std::string xml = std::move(out).str();
    Drop_Disallowed_Character_References(xml);
    return xml;
}

std::optional<unsigned char> Xml_Disallowed_Character(std::string_view text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') return u;
    }
    return std::nullopt;
}

std::string Character_Code_Text(unsigned char c)
{
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", unsigned{c});
    return code;
}

void Drop_Disallowed_Character_References(std::string& xml)
{
    // A text's own ampersand is written as "&amp;": every "&#" is the
    // parser's reference to a control character, two decimal digits long.
    std::size_t to = xml.find("&#");
    // When no reference appears the text is left untouched; otherwise the bytes before the first
    // one are already in place.
    if (to == std::string::npos) return;
    std::size_t from = to;
    while (from < xml.size()) {
        // Only the exact five-byte form with two decimal digits is matched: "&#01;" (code 1) is
        // dropped, while "&#10;" (line feed) and the four-byte "&#9;" stay.
        const bool reference = xml.compare(from, 2, "&#") == 0 && from + 4 < xml.size() && xml[from + 4] == ';' &&
                               std::isdigit(static_cast<unsigned char>(xml[from + 2])) &&
                               std::isdigit(static_cast<unsigned char>(xml[from + 3]));
        if (reference) {
            const int code = (xml[from + 2] - '0') * 10 + (xml[from + 3] - '0');
            if (code < 0x20 && code != '\t' && code != '\n' && code != '\r') {
                from += 5;
                continue;
            }
        }
        // Compacts in place: `to` never passes `from`, so each byte is copied at most once and the
        // resize cuts the leftover tail.
        xml[to++] = xml[from++];
    }
    xml.resize(to);
}

void Save_Xml_File(const pugi::xml_document& doc, const std::filesystem::path& file)
{
    Write_File_Atomic(file, Xml_To_String(doc));
}

bool Keep_Damaged_Xml(const std::filesystem::path& file)
{
    std::error_code ec;
    // symlink_status counts a dangling link as existing; on an error `ec` is set and the status
    // reads as not found, so the function returns false.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return false;
    try {
        pugi::xml_document doc;
        Load_Xml_File(doc, file);
        return false;
    } catch (const Xml_Error&) {
        // Any File_Write_Error from Keep_Backup passes to the caller, since only Xml_Error is
        // caught here.
        Keep_Backup(file);
        return true;
    }
}

}  // namespace cfq
