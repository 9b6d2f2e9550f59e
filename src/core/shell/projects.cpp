/*
 * Checks project names, creates them as folders directly below the projects folder, lists those
 * folders and sets the open project in TApp_State. Project_Name_Problem applies the name rules in
 * a fixed order, and Is_Safe_Project_Name adds the empty-name case. Create_New_Project relies on
 * both before it makes the folder. Letter case is compared through Lower_Ascii, which folds only A
 * to Z, so listing, selection and the duplicate check agree on which names match. Each change to
 * Project_Folder here is followed by Set_Files.
 */
#include "core/shell/projects.h"

#include "core/messages/message_numbers.h"
#include "core/platform/files.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <system_error>

namespace cfq {

namespace {

// Bytes outside A to Z, including every byte of a multi-byte UTF-8 character, are kept as they
// are.
std::string Lower_Ascii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool Is_Reserved_Device_Name(const std::string& name)
{
    // Windows keeps these names (with or without an extension) for devices.
    std::string base = Upper_Ascii(name.substr(0, name.find('.')));
    while (!base.empty() && (base.back() == ' ')) base.pop_back();
    // Only the part before the first dot counts, with trailing blanks dropped, so "nul.txt" and
    // "COM1 .log" both give a reserved base.
    static const char* const reserved[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                           "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                           "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    return std::any_of(std::begin(reserved), std::end(reserved), [&](const char* r) { return base == r; });
}

}  // namespace

std::optional<TMessage_Text> Project_Name_Problem(const std::string& name)
{
    // A leading "." also hides the folder from the project list.
    if (!name.empty() && name.front() == '.') return TMessage_Text{msg::kName_Rule_Dot_First, {}};
    // Bytes are read as unsigned so that the bytes of UTF-8 characters (128 and above) pass the
    // control-character test.
    for (const unsigned char c : name) {
        if (c < 32) return TMessage_Text{msg::kName_Rule_Control, {}};
        switch (c) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|': return TMessage_Text{msg::kName_Rule_Character, {std::string(1, static_cast<char>(c))}};
        default: break;
        }
    }
    // Windows drops trailing dots and blanks, which would name another folder.
    if (!name.empty() && (name.back() == '.' || name.back() == ' ')) return TMessage_Text{msg::kName_Rule_Ends, {}};
    if (Is_Reserved_Device_Name(name)) return TMessage_Text{msg::kName_Rule_Device, {name}};
    // After the character rules, this still catches for example the empty name: its path has no
    // element, so the count is 0 and not 1.
    const auto p = Path_From_Utf8(name);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory() || std::distance(p.begin(), p.end()) != 1)
        return TMessage_Text{msg::kName_Rule_One_Folder, {}};
    return std::nullopt;
}

bool Is_Safe_Project_Name(const std::string& name) { return !name.empty() && !Project_Name_Problem(name); }

int Create_New_Project(TApp_State& state, const std::string& name)
{
    if (name.empty()) return msg::kNew_Name_Empty;
    // Filesystem errors are only read from ec and are never thrown. A folder whose state cannot be
    // read counts as missing.
    std::error_code ec;
    if (!Is_Safe_Project_Name(name)) return msg::kNew_Name_Not_Valid;
    if (!std::filesystem::is_directory(state.Projects_Folder, ec)) return msg::kProjects_Folder_Unusable;
    const auto folder = state.Projects_Folder / Path_From_Utf8(name);
    if (std::filesystem::exists(folder, ec)) return msg::kNew_Name_Exists;
    // A name that differs only in letter case from an existing folder names the
    // same folder where the file system ignores case; refuse it everywhere.
    for (const auto& entry : List_Projects(state))
        if (Lower_Ascii(entry) == Lower_Ascii(name)) return msg::kNew_Name_Exists;
    // create_directory also returns false without an error when the folder appeared in the
    // meantime. Only refusals by the projects folder map to kProjects_Folder_Unusable; every other
    // case maps to kNew_Name_Not_Valid.
    if (!std::filesystem::create_directory(folder, ec) || ec) {
        const bool folder_refused = ec == std::errc::permission_denied || ec == std::errc::read_only_file_system ||
                                    ec == std::errc::operation_not_permitted;
        return folder_refused ? msg::kProjects_Folder_Unusable : msg::kNew_Name_Not_Valid;
    }
    std::filesystem::create_directories(folder / "bin", ec);
    // The new project is opened at once. Set_Files rebuilds the file paths from the folder set
    // just before.
    state.Project_Name = name;
    state.Project_Folder = folder;
    state.Set_Files();
    return 0;
}

std::vector<std::string> List_Projects(const TApp_State& state)
{
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(state.Projects_Folder, ec), end;
    // The first error ends the listing with what was gathered so far. An entry whose type cannot
    // be read is skipped.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code ec2;
        if (!it->is_directory(ec2)) continue;
        const auto name = Utf8_From_Path(it->path().filename());
        if (name.empty() || name == "." || name == "..") continue;
        if (name.front() == '.') continue;  // hidden on Unix-like systems
        if (platform::Is_Hidden_By_System(it->path())) continue;
        names.push_back(name);
    }
    // Listed in name order, letter case aside (ties in a fixed order).
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Names equal apart from case fall back to byte order, so "beta", "alpha", "Alpha" come
        // out as "Alpha", "alpha", "beta" whatever the folder order.
        const auto la = Lower_Ascii(a), lb = Lower_Ascii(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

std::string Current_Project_Entry(const TApp_State& state)
{
    if (!state.Project_Open()) return {};
    return Utf8_From_Path(state.Project_Folder.filename());
}

int Initial_Project_Selection(const std::vector<std::string>& entries, const std::string& current)
{
    // Listed names are never empty, so an empty current name matches none of them and gives 0 or
    // -1.
    const auto wanted = Lower_Ascii(current);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (Lower_Ascii(entries[i]) == wanted) return static_cast<int>(i);
    return entries.empty() ? -1 : 0;
}

void Open_Project(TApp_State& state, const std::string& name)
{
    state.Project_Name = name;
    // The folder is set without checking that it exists; Project_Folder_Present makes that check.
    if (name.empty())
        state.Project_Folder.clear();
    else
        state.Project_Folder = state.Projects_Folder / Path_From_Utf8(name);
    state.Set_Files();
}

bool Project_Folder_Present(TApp_State& state)
{
    if (!state.Project_Open()) return false;
    std::error_code ec;
    if (std::filesystem::is_directory(state.Project_Folder, ec)) return true;
    // Only the folder is cleared. Project_Name keeps the name, so it can still be shown or
    // restored.
    state.Project_Folder.clear();
    state.Set_Files();
    return false;
}

}  // namespace cfq
