#include "core/catalog/catalog_loader.h"

#include "core/shell/app_state.h"

#include "core/catalog/catalog_cache.h"
#include "core/gsdml/gsdml_model.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_text.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_encoding.h"
#include "core/shell/xml_file.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>

namespace cfq::catalog {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Starts_With_Ignoring_Case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != Lower(prefix[i])) return false;
    return true;
}

bool Ends_With_Ignoring_Case(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && Starts_With_Ignoring_Case(text.substr(text.size() - suffix.size()), suffix);
}

// One catalog file as the folder listing gives it.
struct TFolder_Entry {
    std::string Name;
    bool Regular = false;
    bool Read_Only = false;
    std::uintmax_t Size = 0;
    std::int64_t Time = 0;
    platform::TFile_Stamp Stamp;
};

// The catalog files of `folder`, in catalog order.
std::vector<TFolder_Entry> List_Catalog_Files(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<TFolder_Entry> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        TFolder_Entry e;
        e.Name = Utf8_From_Path(it->path().filename());
        if (!Is_Catalog_File_Name(e.Name)) continue;
        std::error_code stat_ec;
        // A link counts as what it is, not as what it points to.
        const auto status = it->symlink_status(stat_ec);
        e.Regular = !stat_ec && fs::is_regular_file(status);
        if (e.Regular) {
            constexpr auto kWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
            e.Read_Only = (status.permissions() & kWrite) == fs::perms::none;
            e.Size = it->file_size(stat_ec);
            const auto time = it->last_write_time(stat_ec);
            e.Time = static_cast<std::int64_t>(time.time_since_epoch().count());
            e.Stamp = platform::File_Stamp(it->path()).value_or(platform::TFile_Stamp{});
        }
        files.push_back(std::move(e));
    }
    std::sort(files.begin(), files.end(),
              [](const TFolder_Entry& a, const TFolder_Entry& b) { return Catalog_Name_Less(a.Name, b.Name); });
    return files;
}

// Results of the worker threads, taken by the filing thread in file order.
class TResult_Slots {
public:
    explicit TResult_Slots(std::size_t n) : slots_(n) {}

    void Put(std::size_t i, TDecoded_File result)
    {
        {
            std::lock_guard lock(mutex_);
            slots_[i] = std::move(result);
        }
        ready_.notify_all();
    }

    // Waits for result i; empty when the load is being stopped.
    std::optional<TDecoded_File> Take(std::size_t i, const std::atomic<bool>* stop)
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return slots_[i].has_value() || (stop && stop->load()); });
        if (!slots_[i]) return std::nullopt;
        auto result = std::move(slots_[i]);
        slots_[i].reset();
        return result;
    }

    void Wake_All()
    {
        // Taking the lock orders this after a waiter's last look at the stop flag.
        {
            std::lock_guard lock(mutex_);
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<std::optional<TDecoded_File>> slots_;
};

bool Stopped(const TLoad_Options& options) { return options.Stop && options.Stop->load(); }

// Files from this size on take a decode that needs several times their size
// (the parsed document, the model); only one worker decodes them.
constexpr std::uintmax_t kLarge_File = 2 * 1024 * 1024;

// The files to decode, handed to the workers in file order. The first worker
// takes every file; the others leave the large ones to it. The memory a
// worker's allocator once held stays with that worker until the load ends,
// so a single worker that meets the large files keeps the peak near what one
// large decode needs, while the others go on with the rest.
class TWork_List {
public:
    explicit TWork_List(std::vector<bool> large) : large_(std::move(large)), taken_(large_.size(), false) {}

    // The next file for the worker `worker` (0: the one for the large
    // files), or none when no file is left for it.
    std::optional<std::size_t> Take(unsigned worker)
    {
        std::lock_guard lock(mutex_);
        std::size_t& k = worker == 0 ? next_any_ : next_small_;
        while (k < taken_.size() && (taken_[k] || (worker != 0 && large_[k]))) ++k;
        if (k == taken_.size()) return std::nullopt;
        taken_[k] = true;
        return k++;
    }

private:
    std::mutex mutex_;
    std::vector<bool> large_;
    std::vector<bool> taken_;
    std::size_t next_any_ = 0;
    std::size_t next_small_ = 0;
};

}  // namespace

bool Is_Catalog_File_Name(std::string_view name)
{
    return name.size() >= 9 && Starts_With_Ignoring_Case(name, "GSDML") && Ends_With_Ignoring_Case(name, ".xml");
}

std::string Catalog_File_Name_For(std::string_view name)
{
    std::string result(name);
    if (!Ends_With_Ignoring_Case(result, ".xml")) result += ".xml";
    if (!Starts_With_Ignoring_Case(result, "GSDML") || result.size() < 9) result = "GSDML-" + result;
    return result;
}

bool Catalog_Name_Less(std::string_view a, std::string_view b)
{
    const auto folded = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                     [](char x, char y) { return Lower(x) < Lower(y); });
    if (folded) return true;
    const auto folded_reverse = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                             [](char x, char y) { return Lower(x) < Lower(y); });
    if (folded_reverse) return false;
    return a < b;
}

std::string Skip_Reason_Text(const TSkipped_File& skipped, const TMessage_Catalog& texts)
{
    switch (skipped.Reason) {
    case TSkip_Reason::Not_Well_Formed: {
        std::string text = texts.Message(msg::kCatalog_Not_Well_Formed) + skipped.Detail;
        if (skipped.Line > 0)
            text += ", " + Fill_Message(texts.Message(msg::kCatalog_Line_Column),
                                        {std::to_string(skipped.Line), std::to_string(skipped.Column)});
        return text;
    }
    case TSkip_Reason::Not_Complete: return texts.Message(msg::kCatalog_Not_Complete) + skipped.Detail;
    case TSkip_Reason::Unreadable: return texts.Message(msg::kCatalog_Unreadable) + skipped.Detail;
    case TSkip_Reason::Read_Only: return texts.Message(msg::kCatalog_Read_Only);
    case TSkip_Reason::Not_Regular_File: return texts.Message(msg::kCatalog_Not_Regular_File);
    case TSkip_Reason::Already_Filed: return texts.Message(msg::kCatalog_Already_Filed);
    }
    return skipped.Detail;
}

std::string Skip_Fix_Text(const TSkipped_File& skipped, const TMessage_Catalog& texts)
{
    switch (skipped.Reason) {
    case TSkip_Reason::Read_Only: return texts.Message(msg::kCatalog_Read_Only_Fix);
    case TSkip_Reason::Not_Well_Formed:
    case TSkip_Reason::Not_Complete: return texts.Message(msg::kCatalog_Not_Description_Fix);
    case TSkip_Reason::Unreadable:
    case TSkip_Reason::Not_Regular_File:
    case TSkip_Reason::Already_Filed: break;
    }
    return {};
}

std::pair<int, int> Text_Line_Column(std::string_view text, std::ptrdiff_t offset)
{
    // A zero byte marks a text of 16 or 32 bits a character (read after conversion).
    if (offset < 0 || static_cast<std::size_t>(offset) > text.size() || text.find('\0') != std::string_view::npos ||
        !Is_Valid_Utf8(text))
        return {0, 0};
    const std::string_view before = text.substr(0, static_cast<std::size_t>(offset));
    const std::size_t line_start = before.rfind('\n') + 1;  // npos + 1 == 0
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    // Characters, not bytes: continuation bytes do not start a character.
    const auto column = 1 + std::count_if(before.begin() + static_cast<std::ptrdiff_t>(line_start), before.end(),
                                          [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    return {static_cast<int>(line), static_cast<int>(column)};
}

TDecoded_File Decode_Catalog_File(const std::string& folder_with_separator, const std::string& name)
{
    TDecoded_File result;
    result.Skipped.File = name;
    std::string bytes;
    try {
        bytes = Read_Whole_File(Path_From_Utf8(folder_with_separator + name));
    } catch (const std::runtime_error& e) {
        result.Skipped.Reason = TSkip_Reason::Unreadable;
        result.Skipped.Detail = e.what();
        return result;
    }
    try {
        gsdml::TGSDML gsdml;
        if (!gsdml.Decode_GSDML_Bytes(std::move(bytes), name)) {
            result.Skipped.Reason = TSkip_Reason::Not_Complete;
            result.Skipped.Detail = gsdml.Decode_Failure();
            return result;
        }
        gsdml.GSDML_Path = folder_with_separator;
        result.Summary = Summarize(gsdml);
        result.Ok = true;
    } catch (const Xml_Error& e) {
        result.Skipped.Reason = TSkip_Reason::Not_Well_Formed;
        result.Skipped.Detail = e.parser_message() + " (offset " + std::to_string(e.offset()) + ")";
        // The offset counts in the text the parser read: the file's own bytes
        // when they are UTF-8, the usual case; the place is left out otherwise.
        try {
            const std::string text = Read_Whole_File(Path_From_Utf8(folder_with_separator + name));
            std::tie(result.Skipped.Line, result.Skipped.Column) = Text_Line_Column(text, e.offset());
        } catch (const std::runtime_error&) {
        }
    } catch (const std::exception& e) {
        result.Skipped.Reason = TSkip_Reason::Unreadable;
        result.Skipped.Detail = e.what();
    }
    return result;
}

namespace {

// The catalog folder as a whole path without a trailing separator: a relative
// one (".", "sub", "../cat") has neither a parent nor a name of its own.
std::filesystem::path Whole_Folder(const std::filesystem::path& catalog_folder)
{
    std::error_code ec;
    auto whole = std::filesystem::weakly_canonical(std::filesystem::absolute(catalog_folder, ec), ec);
    if (whole.empty()) whole = catalog_folder;
    return (whole / "").parent_path();
}

}  // namespace

std::filesystem::path Catalog_Cache_Folder(const std::filesystem::path& catalog_folder)
{
    // Beside the catalog folder; in the per-user data folder when nothing can
    // be written there (a catalog installed for every user).
    const auto beside = Whole_Folder(catalog_folder).parent_path();
    if (Is_Writable_Folder(beside)) return beside;
    const auto user = User_Data_Folder();
    std::error_code ec;
    std::filesystem::create_directories(user, ec);
    return user;
}

std::filesystem::path Catalog_Cache_File(const std::filesystem::path& catalog_folder)
{
    const auto folder_name = Whole_Folder(catalog_folder).filename();
    return Catalog_Cache_Folder(catalog_folder) / Path_From_Utf8(Utf8_From_Path(folder_name) + ".cache");
}

TLoad_Result Load_Catalog(TPROFINET_Catalog& catalog, const std::filesystem::path& folder, const TLoad_Options& options)
{
    const auto started = std::chrono::steady_clock::now();
    TLoad_Result result;
    std::error_code ec;
    result.Folder_Found = std::filesystem::is_directory(folder, ec);
    if (!result.Folder_Found) return result;

    const std::vector<TFolder_Entry> files = List_Catalog_Files(folder);
    result.Files_Found = files.size();
    const std::string folder_text = Utf8_From_Path(folder / "");
    const bool use_cache = !options.Cache_File.empty();
    TCatalog_Cache old_cache;
    if (use_cache) old_cache = Read_Catalog_Cache(options.Cache_File);
    TCatalog_Cache new_cache;

    // What each file needs: a result known already, or a decode.
    std::vector<std::optional<TDecoded_File>> known(files.size());
    std::vector<std::size_t> to_decode;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto& f = files[i];
        if (!f.Regular || f.Read_Only) {
            known[i] = TDecoded_File{
                false, {}, {f.Name, f.Regular ? TSkip_Reason::Read_Only : TSkip_Reason::Not_Regular_File, {}}};
            continue;
        }
        if (const auto hit = old_cache.find(f.Name); hit != old_cache.end() && hit->second.Size == f.Size &&
                                                     hit->second.Time == f.Time && hit->second.Stamp == f.Stamp) {
            known[i] = hit->second.Result;
            if (known[i]->Ok) known[i]->Summary.GSDML_Path = folder_text;
            continue;
        }
        to_decode.push_back(i);
    }
    result.Files_Decoded = to_decode.size();

    // Workers decode in any order; the results are filed in file order below.
    unsigned threads = options.Threads ? options.Threads : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, to_decode.size()));
    TResult_Slots slots(files.size());
    std::vector<bool> large(to_decode.size());
    for (std::size_t k = 0; k < to_decode.size(); ++k) large[k] = files[to_decode[k]].Size >= kLarge_File;
    TWork_List work(std::move(large));
    std::vector<std::jthread> workers;
    if (threads > 1) {
        for (unsigned t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                while (!Stopped(options)) {
                    const auto k = work.Take(t);
                    if (!k) break;
                    const std::size_t i = to_decode[*k];
                    slots.Put(i, Decode_Catalog_File(folder_text, files[i].Name));
                }
                slots.Wake_All();  // a stopped load must not wait for files no worker takes
            });
    }

    for (std::size_t i = 0; i < files.size() && !Stopped(options); ++i) {
        std::optional<TDecoded_File> r = std::move(known[i]);
        if (!r) {
            if (threads > 1)
                r = slots.Take(i, options.Stop);
            else
                r = Decode_Catalog_File(folder_text, files[i].Name);
            if (!r) break;
        }
        const auto& f = files[i];
        if (f.Regular && !f.Read_Only) {
            TCache_Entry entry{f.Size, f.Time, f.Stamp, *r};
            entry.Result.Summary.GSDML_Path.clear();
            new_cache.insert_or_assign(f.Name, std::move(entry));
        }
        if (r->Ok) {
            if (!catalog.Insert_in_Catalog(std::move(r->Summary)))
                result.Skipped.push_back({f.Name, TSkip_Reason::Already_Filed, {}});
        } else {
            result.Skipped.push_back(std::move(r->Skipped));
        }
        if (options.Progress) options.Progress(i + 1, files.size());
    }
    workers.clear();  // joins

    if (use_cache && !Stopped(options)) {
        // Rewritten when a file was decoded or one of its entries is gone.
        if (!to_decode.empty() || new_cache.size() != old_cache.size()) {
            try {
                std::filesystem::create_directories(options.Cache_File.parent_path(), ec);
                Write_Catalog_Cache(options.Cache_File, new_cache);
            } catch (const File_Write_Error& e) {
                result.Cache_Error = e.what();
            }
        }
    }
    result.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
}

}  // namespace cfq::catalog
