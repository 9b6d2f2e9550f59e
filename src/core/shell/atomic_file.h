// Every file the program writes is written whole or not at all: the bytes go
// to a temporary file in the same folder, which is written, flushed to disk and
// closed, each step checked, before it replaces the target; then the folder is
// flushed too. Files that belong together are replaced as one unit.
#pragma once

#include "core/messages/message_text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace cfq {

// A file that could not be written; what() names the file and the reason.
class File_Write_Error : public Message_Error {
public:
    File_Write_Error(const std::filesystem::path& file, const std::string& reason);
    // A failure with its own catalog message (the file is the one it names first).
    File_Write_Error(const std::filesystem::path& file, const std::string& reason, TMessage_Text text,
                     const std::string& english);
    const std::filesystem::path& file() const noexcept { return file_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    std::filesystem::path file_;
    std::string reason_;
};

// A file that could not be read: missing, not a regular file (a folder, a pipe,
// a device), or refused by the system; what() names the file and the reason.
class File_Read_Error : public Message_Error {
public:
    File_Read_Error(const std::filesystem::path& file, const std::string& reason, bool not_regular);
    const std::filesystem::path& file() const noexcept { return file_; }
    const std::string& reason() const noexcept { return reason_; }
    bool not_regular() const noexcept { return not_regular_; }

private:
    std::filesystem::path file_;
    std::string reason_;
    bool not_regular_;
};

// Folders the program must not write into (a project open read-only, as
// another process holds its lock): a save of a file in one, or below it, is
// refused with `reason` and changes nothing.
void Set_Read_Only_Folder(const std::filesystem::path& folder, const std::string& reason);
void Clear_Read_Only_Folder(const std::filesystem::path& folder);

// Writes the bytes to `target` through a temporary file and a rename.
// Throws File_Write_Error; the target is then unchanged. Temporary files of
// `target` that an ended process left behind are removed first.
void Write_File_Atomic(const std::filesystem::path& target, std::string_view bytes);

// Writes files of one folder that belong together as one unit. Every file goes
// to its temporary file first; before the first replacement a journal
// (Set_Journal_Path) records the old and new content of each file, and the
// files replaced so far are put back when a later replacement fails. A process
// that dies between the replacements leaves the journal behind, so that
// Check_Files_Together tells the half-done set. Throws File_Write_Error, whose
// text says whether the files replaced before the failure could be put back.
struct File_Content {
    std::filesystem::path target;
    std::string_view bytes;
};
void Write_Files_Atomic(std::initializer_list<File_Content> files);

// The journal of a set of files: beside the first, named after it.
std::filesystem::path Set_Journal_Path(const std::filesystem::path& first_target);

// Whether files written together with Write_Files_Atomic still belong
// together: true when no journal is left, or when every file holds either its
// old or (every one) its new content. `problem` then stays untouched;
// otherwise it receives the message that says which files do not match.
bool Check_Files_Together(const std::vector<std::filesystem::path>& targets, TMessage_Text& problem);

// The largest file a reader takes whole: many times the largest device
// description or project file there is, and small enough that reading one
// stays within bounded memory.
inline constexpr std::uint64_t kMax_Input_File_Bytes = 64ull * 1024 * 1024;

// Reads a whole regular file; throws File_Read_Error naming the file and the
// system's reason. A pipe, a device or a folder is refused without waiting, a
// file of more than `max_bytes` without reading it.
std::string Read_Whole_File(const std::filesystem::path& file, std::uint64_t max_bytes = kMax_Input_File_Bytes);

// The copy kept of a file that could not be read before it is replaced: <name>.bak.
std::filesystem::path Backup_Path(const std::filesystem::path& file);

// Keeps a copy of `file` as <name>.bak (whole or not at all); throws
// File_Write_Error naming the copy when the file cannot be read or the copy
// cannot be written.
void Keep_Backup(const std::filesystem::path& file);

// The steps of a save, for the test seam below.
enum class Save_Step { Create, Write, Sync, Close, Journal, Rename, Sync_Folder };

// Test seam: called before each step of every save with the step and the
// file it acts on (the temporary file, or the target for Rename). A non-zero
// result is taken as the system error of that step. Returns the previous hook.
using Save_Fault_Hook = std::function<int(Save_Step step, const std::filesystem::path& file)>;
Save_Fault_Hook Set_Save_Fault_Hook(Save_Fault_Hook hook);

}  // namespace cfq
