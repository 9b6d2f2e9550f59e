// Language files: plain text files of "STR<number> = <text>" lines that
// replace catalog texts (see language_file.cpp for the format).
#pragma once

#include "core/messages/message_catalog.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace cfq {

// Applies one language file. A file that cannot be read changes nothing.
void Read_Language_File(TMessage_Catalog& catalog, const std::filesystem::path& path);

// Applies the lines of a language file already decoded to UTF-8.
void Apply_Language_Text(TMessage_Catalog& catalog, std::string_view utf8_text);

// Refills the catalog with English, then applies `language_folder`/<name>.lng.
// When that file is missing, `language_name` becomes "English" and
// English.lng is applied when present. A name that is not a plain file name
// (empty, "..", or holding a path separator) counts as missing.
void Load_Language(TMessage_Catalog& catalog, const std::filesystem::path& language_folder, std::string& language_name);

// Decodes the bytes of a language file to UTF-8: a byte-order mark selects
// UTF-8 or UTF-16 (LE/BE); without one, valid UTF-8 stays UTF-8 and anything
// else is read as Windows-1252.
std::string Decode_Language_Bytes(std::string_view bytes);

}  // namespace cfq
