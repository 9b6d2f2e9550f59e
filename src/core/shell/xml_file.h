// The one XML layer of the program: loading with the parser's message, the
// offset and the file name in the error, the first node as root, children by
// exact name, attribute presence, and saving through a temporary file.
#pragma once

#include "core/messages/message_text.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cfq {

class File_Read_Error;

// A file that is not well-formed XML, or that cannot be read at all (then
// unreadable() is set and the text gives the system's reason, not a parser's).
class Xml_Error : public Message_Error {
public:
    Xml_Error(const std::filesystem::path& file, const std::string& parser_message, std::ptrdiff_t offset);
    explicit Xml_Error(const File_Read_Error& unreadable);
    const std::filesystem::path& file() const noexcept { return file_; }
    const std::string& parser_message() const noexcept { return parser_message_; }
    std::ptrdiff_t offset() const noexcept { return offset_; }
    bool unreadable() const noexcept { return unreadable_; }

private:
    std::filesystem::path file_;
    std::string parser_message_;
    std::ptrdiff_t offset_;
    bool unreadable_ = false;
};

// The largest project or settings file read: a thousand times what a full
// project holds, and small enough that its parsed form stays well within
// bounded memory (a parsed file of many attributes takes ten times its size).
inline constexpr std::uint64_t kMax_Project_File_Bytes = 16ull * 1024 * 1024;

// Loads a file (of at most kMax_Project_File_Bytes); throws Xml_Error when it
// cannot be read or is not well-formed.
// Comments are kept when `with_comments` is set; an element whose only text is
// blanks keeps that text when `keep_blank_text` is set (values stored as typed).
void Load_Xml_File(pugi::xml_document& doc, const std::filesystem::path& file, bool with_comments = false,
                   bool keep_blank_text = false);

// Parses bytes already in memory; `file` is only used to name the source in errors.
void Load_Xml_Buffer(pugi::xml_document& doc, std::string_view bytes, const std::filesystem::path& file,
                     bool with_comments = false, bool keep_blank_text = false);

// The first element of the document (the root, whatever its name).
pugi::xml_node First_Node(const pugi::xml_document& doc);

// First child element named exactly `name`, or a null node.
pugi::xml_node Child(const pugi::xml_node& node, const char* name);

// True when the element carries an attribute of exactly that name.
bool Has_Attribute(const pugi::xml_node& node, const char* name);

// Text of a child element, or `def` when the child is missing.
std::string Child_Text(const pugi::xml_node& node, const char* name, const std::string& def);

// Serialises without an XML declaration, indented, UTF-8.
std::string Xml_To_String(const pugi::xml_document& doc);

// The first character of `text` that an XML 1.0 file cannot hold (a control
// character other than tab, line feed and carriage return), or none. Where a
// text is typed or imported, such a character is refused.
std::optional<unsigned char> Xml_Disallowed_Character(std::string_view text);

// "U+0001": how a message names such a character.
std::string Character_Code_Text(unsigned char c);

// Takes out of serialised XML the references to characters that XML 1.0 does
// not allow (the parser writes a control character as "&#01;"), so that no
// file the program writes holds one, whatever an older file brought in.
void Drop_Disallowed_Character_References(std::string& xml);

// Saves the document whole or not at all; throws File_Write_Error.
void Save_Xml_File(const pugi::xml_document& doc, const std::filesystem::path& file);

// When `file` exists but cannot be loaded (not well-formed, or unreadable),
// keeps it as <name>.bak before a save replaces it; returns whether it did.
// Throws File_Write_Error when the copy cannot be made: the file must then not
// be replaced.
bool Keep_Damaged_Xml(const std::filesystem::path& file);

}  // namespace cfq
