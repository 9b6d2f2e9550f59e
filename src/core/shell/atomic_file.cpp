/*
 * Saves files whole or not at all. Each target's bytes go to a uniquely named temporary file
 * beside it, which replaces the target by a rename, and then the folder is flushed.
 * Write_Files_Atomic is the path every save takes. With two or more files, Write_Set first records
 * the old and new content marks in a journal and gives each old file a second name, so a failed
 * rename can put the earlier files back, and a process that dies leaves the journal for
 * Check_Files_Together. A process-wide fault hook and a list of read-only folders, both guarded by
 * one mutex, are consulted before the steps.
 */
#include "core/shell/atomic_file.h"

#include "core/messages/message_numbers.h"
#include "core/platform/file_io.h"
#include "core/platform/process.h"
#include "core/shell/paths.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <system_error>

namespace cfq {

namespace {

// Paths appear in messages and in the journal as UTF-8 text.
std::string Name(const std::filesystem::path& file) { return Utf8_From_Path(file); }

}  // namespace

// Delegates to the catalog-message constructor with the generic kFile_Not_Written text and its
// English wording.
File_Write_Error::File_Write_Error(const std::filesystem::path& file, const std::string& reason)
    : File_Write_Error(file, reason, {msg::kFile_Not_Written, {Name(file), reason}},
                       "The file " + Name(file) + " could not be written: " + reason)
{
}

File_Write_Error::File_Write_Error(const std::filesystem::path& file, const std::string& reason, TMessage_Text text,
                                   const std::string& english)
    : Message_Error(std::move(text), english), file_(file), reason_(reason)
{
}

// not_regular picks one of two catalog messages: a folder, pipe or device gets kFile_Not_Regular
// with only the name, while anything else gets kFile_Not_Readable with the reason.
File_Read_Error::File_Read_Error(const std::filesystem::path& file, const std::string& reason, bool not_regular)
    : Message_Error(not_regular ? TMessage_Text{msg::kFile_Not_Regular, {Name(file)}}
                                : TMessage_Text{msg::kFile_Not_Readable, {Name(file), reason}},
                    not_regular
                        ? Name(file) + " is not a regular file (it is a folder, a pipe or a device) and is not read."
                        : "The file " + Name(file) + " could not be read: " + reason),
      file_(file),
      reason_(reason),
      not_regular_(not_regular)
{
}

namespace {

// ---- the test seam -------------------------------------------------------------

std::mutex& Hook_Mutex()
{
    // A function-local static, created on first use; it guards both the fault hook and the
    // read-only folder list.
    static std::mutex m;
    return m;
}

Save_Fault_Hook& Hook()
{
    static Save_Fault_Hook hook;
    return hook;
}

// Copies the hook under the lock and calls the copy outside it, so a slow hook does not hold the
// mutex. Returns 0 (no fault) when no hook is set.
int Fault(Save_Step step, const std::filesystem::path& file)
{
    Save_Fault_Hook hook;
    {
        std::lock_guard lock(Hook_Mutex());
        hook = Hook();
    }
    return hook ? hook(step, file) : 0;
}

// Turns an errno value into the system's text for it.
std::string Reason(int err) { return std::generic_category().message(err); }

// Flushes the folder entry so the rename survives a power failure; target is used only to name the
// file in the error.
void Sync_Folder(const std::filesystem::path& folder, const std::filesystem::path& target)
{
    int err = Fault(Save_Step::Sync_Folder, folder);
    if (!err) err = platform::Sync_Folder(folder);
    // The new file is in place already: said as such, not as a failed write.
    if (err)
        throw File_Write_Error(target, Reason(err), {msg::kFile_Written_Not_Flushed, {Name(target), Reason(err)}},
                               "The file " + Name(target) +
                                   " was written, but its folder could not be flushed to disk (" + Reason(err) +
                                   "): after a power failure the file may be found as it was before.");
}

// ---- temporary files ---------------------------------------------------------------

// <name>.tmp<process>_<counter>: the process number tells a temporary file
// that a save in progress owns from one that an ended process left behind.
constexpr std::string_view kTemporary_Mark = ".tmp";

// The counter makes each name unique within the process: for example, target Net.dat in process
// 4711 gets Net.dat.tmp4711_0, then Net.dat.tmp4711_1.
std::filesystem::path Temporary_Name(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    auto name = target.filename();
    name += std::string(kTemporary_Mark) + std::to_string(platform::Own_Process_Id()) + "_" + std::to_string(counter++);
    return target.parent_path() / name;
}

// Removes regular files named <target>.tmp… unless the digits after the mark end in '_' and name
// this process or a live one. A name without that '_' after its digits is removed as well.
void Remove_Stale_Temporaries(const std::filesystem::path& target)
{
    const std::string prefix = Name(target.filename()) + std::string(kTemporary_Mark);
    // An empty parent means the current folder, which directory_iterator needs spelled as ".".
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    // Any iteration error ends the scan quietly, since removing stale files is only housekeeping.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = Name(it->path().filename());
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        unsigned long pid = 0;
        std::size_t i = prefix.size();
        // Reads the decimal process number that follows the mark, stopping at the first non-digit.
        while (i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 0xFFFFFFFFul)
            pid = pid * 10 + static_cast<unsigned long>(name[i++] - '0');
        // A file of this process or of a still-running one belongs to a save in progress and is
        // left alone.
        if (i < name.size() && name[i] == '_' && (pid == platform::Own_Process_Id() || platform::Process_Alive(pid)))
            continue;
        std::error_code ignore;
        // Only regular files are removed, so a folder or other entry that matches the prefix is
        // kept.
        if (it->is_regular_file(ignore)) std::filesystem::remove(it->path(), ignore);
    }
}

// Used only for cleanup after a failure; its own error is ignored so that it cannot hide the error
// being reported.
void Remove_Quietly(const std::filesystem::path& file)
{
    std::error_code ignore;
    std::filesystem::remove(file, ignore);
}

// Writes the bytes to a new temporary file beside the target: created,
// written, flushed to disk and closed, each step checked. Returns its path.
std::filesystem::path Write_Temporary(const std::filesystem::path& target, std::string_view bytes)
{
    const auto temp = Temporary_Name(target);
    int err = Fault(Save_Step::Create, temp);
    // A hooked fault skips the real open, so fd stays -1 while err already holds the hooked error;
    // otherwise errno is read right after the failed open.
    const int fd = err ? -1 : platform::Open_New_File(temp);
    if (fd < 0) {
        if (!err) err = errno;
        throw File_Write_Error(target, "the temporary file could not be created: " + Reason(err));
    }
    // From here on the temporary file exists, so every failure removes it before throwing.
    const auto fail = [&](int e) {
        Remove_Quietly(temp);
        throw File_Write_Error(target, Reason(e));
    };
    err = Fault(Save_Step::Write, temp);
    // Write_Some may write fewer bytes than asked, so the loop continues from done. A return of 0
    // would loop forever, so it is reported as ENOSPC.
    for (std::size_t done = 0; !err && done < bytes.size();) {
        const long long w = platform::Write_Some(fd, bytes.data() + done, bytes.size() - done);
        if (w <= 0)
            err = w < 0 ? errno : ENOSPC;
        else
            done += static_cast<std::size_t>(w);
    }
    // The data is flushed before the close and the rename, so the new content is on disk by the
    // time it takes the target's name.
    if (!err) {
        err = Fault(Save_Step::Sync, temp);
        if (!err && platform::Sync_File(fd) != 0) err = errno;
    }
    // The descriptor is closed before fail() removes the file. The close result is ignored here,
    // because a write or flush error is already being reported.
    if (err) {
        platform::Close_File(fd);
        fail(err);
    }
    // With a hooked close fault the descriptor is still closed but the hooked error is kept;
    // otherwise a failing close counts as a failed save too.
    err = Fault(Save_Step::Close, temp);
    if (err)
        platform::Close_File(fd);
    else if (platform::Close_File(fd) != 0)
        err = errno;
    if (err) fail(err);
    return temp;
}

// Returns 0 or an error number and fills reason with its text. The hook sees the target here, not
// the temporary file.
int Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& reason)
{
    int err = Fault(Save_Step::Rename, to);
    if (err) {
        reason = Reason(err);
        return err;
    }
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec) {
        reason = ec.message();
        return ec.value() ? ec.value() : EIO;
    }
    return 0;
}

// ---- files written together --------------------------------------------------------

// A file's content as the journal records it: "-" for no file, "?" for
// something that is not a readable file, else "<size>:<64-bit FNV-1a hash>".
std::string Content_Mark(std::string_view bytes)
{
    // Each byte is XORed into h, and then h is multiplied. Both columns of a journal line come
    // from this same function, so only equality of marks matters.
    std::uint64_t h = 1469598103934665603ull;
    for (const unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // 40 bytes hold the largest size in decimal (20 digits), the colon, 16 hex digits and the
    // terminator.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%zu:%016llx", bytes.size(), static_cast<unsigned long long>(h));
    return buf;
}

std::string Content_Mark_Of(const std::filesystem::path& file)
{
    std::error_code ec;
    // symlink_status is used, so a dangling link counts as present and is then marked "?" rather
    // than "-".
    const auto st = std::filesystem::symlink_status(file, ec);
    if (!std::filesystem::exists(st)) return "-";
    try {
        // Any read failure, including a file too large or not regular, gives "?"; other exceptions
        // pass through.
        return Content_Mark(Read_Whole_File(file));
    } catch (const File_Read_Error&) {
        return "?";
    }
}

// The journal's first line; Check_Files_Together rejects a file that does not start with it.
constexpr std::string_view kJournal_Head = "CFQ4410 files written together";

// One file of a set. bytes points into the caller's data, which must outlive the save. temp is
// cleared once renamed, and replaced marks a target that already holds the new bytes.
struct Set_Entry {
    std::filesystem::path target;
    std::string_view bytes;
    std::filesystem::path temp;
    std::filesystem::path kept;  // a second name of the old file, to put it back
    bool replaced = false;
};

// Gives the old target a second name, <target>.old: a hard link where the file system allows it,
// else a copy, so Put_Back can rename it over the new file. A target that is not a regular file
// leaves kept empty, and Put_Back then removes the new file instead.
void Keep_Old_File(Set_Entry& e)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(e.target, ec)) return;
    auto kept = e.target;
    kept += ".old";
    // A leftover .old from an earlier run would make create_hard_link fail.
    Remove_Quietly(kept);
    std::filesystem::create_hard_link(e.target, kept, ec);
    if (ec) {
        ec.clear();
        std::filesystem::copy_file(e.target, kept, std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (ec) throw File_Write_Error(e.target, "the old file could not be kept to be put back: " + ec.message());
    e.kept = kept;
}

// Puts back the files replaced so far; returns the first file that could not
// be put back (empty when all could) and why.
std::filesystem::path Put_Back(std::vector<Set_Entry>& set, std::string& why)
{
    std::filesystem::path failed;
    // Walks the set backwards, the reverse of the replacement order.
    for (auto it = set.rbegin(); it != set.rend(); ++it) {
        if (!it->replaced) continue;
        std::error_code ec;
        if (!it->kept.empty())
            std::filesystem::rename(it->kept, it->target, ec);
        else
            std::filesystem::remove(it->target, ec);
        if (ec && failed.empty()) {
            failed = it->target;
            why = ec.message();
        }
        // An entry put back is no longer replaced, and its .old name is gone with the rename. An
        // entry that failed stays replaced, so its .old copy survives the caller's cleanup.
        if (!ec) it->replaced = false;
    }
    return failed;
}

// Called before Put_Back clears the flags, so the message still lists the files that had been
// replaced.
std::string Names_Of_Replaced(const std::vector<Set_Entry>& set)
{
    std::string names;
    for (const auto& e : set) {
        if (!e.replaced) continue;
        if (!names.empty()) names += ", ";
        names += Name(e.target.filename());
    }
    return names;
}

// Needs at least two entries with their temporary files written. The folder of the first target is
// the one flushed, and the journal lies beside that target.
void Write_Set(std::vector<Set_Entry>& set)
{
    const auto folder = set.front().target.parent_path();
    const auto journal = Set_Journal_Path(set.front().target);
    std::ostringstream text;
    text << kJournal_Head << "\n";
    for (auto& e : set) {
        // Each line holds the old mark, a tab, the new mark, a tab and the file name. The old mark
        // is taken from the target as it is now, before Keep_Old_File.
        text << Content_Mark_Of(e.target) << "\t" << Content_Mark(e.bytes) << "\t" << Name(e.target.filename()) << "\n";
        Keep_Old_File(e);
    }
    // The journal is itself written atomically and is on disk before the first rename; otherwise a
    // crash between renames would leave nothing to tell.
    if (const int err = Fault(Save_Step::Journal, journal)) throw File_Write_Error(journal, Reason(err));
    Write_File_Atomic(journal, text.str());

    for (std::size_t i = 0; i < set.size(); ++i) {
        auto& e = set[i];
        std::string reason;
        if (Rename(e.temp, e.target, reason) == 0) {
            e.replaced = true;
            e.temp.clear();
            continue;
        }
        // Undo: the files replaced so far get their old content back.
        for (auto& rest : set)
            if (!rest.temp.empty()) Remove_Quietly(rest.temp);
        // Nothing was replaced yet, so the targets are untouched and the journal goes with a plain
        // write error.
        if (i == 0) {
            Remove_Quietly(journal);
            throw File_Write_Error(e.target, reason);
        }
        const std::string replaced = Names_Of_Replaced(set);
        std::string why;
        const auto failed = Put_Back(set, why);
        // Flushes the folder so the put-back renames persist; its result is not checked, as an
        // error is thrown next anyway.
        platform::Sync_Folder(folder);
        if (failed.empty()) {
            Remove_Quietly(journal);
            throw File_Write_Error(
                e.target, reason, {msg::kPair_Not_Written_Undone, {Name(e.target), reason, replaced}},
                "The file " + Name(e.target) + " could not be replaced: " + reason + ". " + replaced +
                    " had already been replaced and was put back as it was: both "
                    "files are unchanged.");
        }
        // The journal stays: the set is reported as not belonging together.
        throw File_Write_Error(e.target, reason,
                               {msg::kPair_Not_Written_Mixed, {Name(e.target), reason, Name(failed), why}},
                               "The file " + Name(e.target) + " could not be replaced: " + reason + ". " +
                                   Name(failed) + " had already been replaced and could not be put back (" + why +
                                   "): the two files do not belong together. Compile the project again before "
                                   "updating the device.");
    }
    // All renames are done. The folder is flushed before the journal is removed, so a crash before
    // the flush still finds the journal.
    Sync_Folder(folder, set.front().target);
    Remove_Quietly(journal);
    for (const auto& e : set)
        if (!e.kept.empty()) Remove_Quietly(e.kept);
}

}  // namespace

// Swaps in the new hook under the lock and hands back the old one, so a test can restore it; an
// empty hook turns faults off.
Save_Fault_Hook Set_Save_Fault_Hook(Save_Fault_Hook hook)
{
    std::lock_guard lock(Hook_Mutex());
    std::swap(Hook(), hook);
    return hook;
}

// For example, Bank1.bin gives Bank1.bin.journal. A set is found by its first target, so the same
// file must come first when writing and when checking.
std::filesystem::path Set_Journal_Path(const std::filesystem::path& first_target)
{
    auto journal = first_target;
    journal += ".journal";
    return journal;
}

namespace {

struct Read_Only_Folder {
    std::filesystem::path folder;  // whole, as Whole_Path gives it
    std::string reason;
};

std::vector<Read_Only_Folder>& Read_Only_Folders()
{
    static std::vector<Read_Only_Folder> folders;
    return folders;
}

// Makes the path absolute and resolves links where the path exists, so one folder reached two ways
// compares equal. On error it falls back to a lexical cleanup of the path as given.
std::filesystem::path Whole_Path(const std::filesystem::path& path)
{
    std::error_code ec;
    auto whole = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : whole;
}

// Refuses a save into a read-only folder, or below one.
void Check_Writable(const std::filesystem::path& target)
{
    std::lock_guard lock(Hook_Mutex());
    if (Read_Only_Folders().empty()) return;
    const auto whole = Whole_Path(target);
    for (const auto& r : Read_Only_Folders()) {
        // A target at or below r.folder gives a relative path that does not start with "..". For
        // example, /p/a/x.dat against /p/a gives x.dat (refused), and against /p/b gives
        // ../a/x.dat (allowed).
        const auto relative = whole.lexically_relative(r.folder);
        if (!relative.empty() && *relative.begin() != "..") throw File_Write_Error(target, r.reason);
    }
}

}  // namespace

void Set_Read_Only_Folder(const std::filesystem::path& folder, const std::string& reason)
{
    std::lock_guard lock(Hook_Mutex());
    // A folder may be added more than once; Clear_Read_Only_Folder removes every equal entry.
    Read_Only_Folders().push_back({Whole_Path(folder), reason});
}

void Clear_Read_Only_Folder(const std::filesystem::path& folder)
{
    std::lock_guard lock(Hook_Mutex());
    const auto whole = Whole_Path(folder);
    std::erase_if(Read_Only_Folders(), [&](const Read_Only_Folder& r) { return r.folder == whole; });
}

void Write_Files_Atomic(std::initializer_list<File_Content> files)
{
    // Every target is checked before any is touched, so a refused save changes nothing.
    for (const auto& f : files) Check_Writable(f.target);
    std::vector<Set_Entry> set;
    try {
        for (const auto& f : files) {
            Remove_Stale_Temporaries(f.target);
            Set_Entry e{f.target, f.bytes, {}, {}, false};
            e.temp = Write_Temporary(f.target, f.bytes);
            set.push_back(std::move(e));
        }
        // An empty list writes nothing.
        if (set.empty()) return;
        // A single file needs no journal, because one rename is already all or nothing.
        if (set.size() == 1) {
            std::string reason;
            if (Rename(set[0].temp, set[0].target, reason) != 0) throw File_Write_Error(set[0].target, reason);
            set[0].temp.clear();
            Sync_Folder(set[0].target.parent_path(), set[0].target);
            return;
        }
        Write_Set(set);
    } catch (...) {
        for (const auto& e : set) {
            if (!e.temp.empty()) Remove_Quietly(e.temp);
            if (!e.kept.empty() && !e.replaced) Remove_Quietly(e.kept);
        }
        throw;
    }
}

void Write_File_Atomic(const std::filesystem::path& target, std::string_view bytes)
{
    Write_Files_Atomic({File_Content{target, bytes}});
}

// Without a journal the result is true. Otherwise each journal line whose name matches a target's
// file name is compared: all_old holds when every current mark equals the first column, and
// all_new when every one equals the second. A missing head, a damaged line or an unlisted target
// counts as neither.
bool Check_Files_Together(const std::vector<std::filesystem::path>& targets, TMessage_Text& problem)
{
    if (targets.empty()) return true;
    const auto journal = Set_Journal_Path(targets.front());
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(journal, ec))) return true;
    bool all_old = true;
    bool all_new = true;
    try {
        std::istringstream in(Read_Whole_File(journal));
        std::string line;
        std::getline(in, line);
        if (line != kJournal_Head) throw File_Read_Error(journal, "not a journal", false);
        std::size_t listed = 0;
        while (std::getline(in, line)) {
            const auto t1 = line.find('\t');
            // When the first tab is missing, t2 searches from npos and stays npos, so the line is
            // caught as damaged just below.
            const auto t2 = line.find('\t', t1 == std::string::npos ? t1 : t1 + 1);
            if (t1 == std::string::npos || t2 == std::string::npos) throw File_Read_Error(journal, "damaged", false);
            const std::string name = line.substr(t2 + 1);
            for (const auto& t : targets) {
                if (Name(t.filename()) != name) continue;
                ++listed;
                const std::string now = Content_Mark_Of(t);
                all_old = all_old && now == line.substr(0, t1);
                all_new = all_new && now == line.substr(t1 + 1, t2 - t1 - 1);
            }
        }
        // A target absent from the journal, or listed twice, makes the counts differ.
        if (listed != targets.size()) all_old = all_new = false;
    } catch (const File_Read_Error&) {
        all_old = all_new = false;
    }
    if (all_old || all_new) return true;
    std::vector<std::string> names;
    for (const auto& t : targets) names.push_back(Name(t));
    problem = {msg::kPair_Interrupted, names};
    return false;
}

std::string Read_Whole_File(const std::filesystem::path& file, std::uint64_t max_bytes)
{
    std::string data;
    bool not_regular = false;
    // Read_Regular_File reports a non-regular file through the flag and an oversized one as EFBIG.
    // With the default limit of 64 MiB, for example, the reason reads "it is larger than 64 MB".
    const int err = platform::Read_Regular_File(file, data, not_regular, max_bytes);
    if (not_regular) throw File_Read_Error(file, "not a regular file", true);
    if (err == EFBIG)
        throw File_Read_Error(file, "it is larger than " + std::to_string(max_bytes / (1024 * 1024)) + " MB", false);
    if (err) throw File_Read_Error(file, Reason(err), false);
    return data;
}

std::filesystem::path Backup_Path(const std::filesystem::path& file)
{
    auto backup = file;
    backup += ".bak";
    return backup;
}

// A read failure is reported against the backup path with the reader's reason. The backup is
// written atomically and replaces an older one.
void Keep_Backup(const std::filesystem::path& file)
{
    const auto backup = Backup_Path(file);
    std::string bytes;
    try {
        bytes = Read_Whole_File(file);
    } catch (const File_Read_Error& e) {
        throw File_Write_Error(backup, e.reason());
    }
    Write_File_Atomic(backup, bytes);
}

}  // namespace cfq
