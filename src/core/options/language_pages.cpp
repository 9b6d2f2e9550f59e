/*
 * Lists the language files of a folder in a case-blind order and adds the built-in language. It
 * also finds flag pictures and pages the languages six to a slot page. Language_Name_Less is used
 * both for sorting and for inserting the built-in name, so Language_Choices stays in the same
 * order.
 */
#include "core/options/language_pages.h"

#include "core/platform/files.h"
#include "core/shell/paths.h"

#include <algorithm>
#include <system_error>

namespace cfq {

namespace {

// Only ASCII A-Z fold; other bytes, including those of UTF-8 names, compare unchanged.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool Language_Name_Less(const std::string& a, const std::string& b)
{
    const auto n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Bytes are compared as unsigned, so non-ASCII bytes sort after ASCII ones.
        const auto x = static_cast<unsigned char>(Fold(a[i]));
        const auto y = static_cast<unsigned char>(Fold(b[i]));
        if (x != y) return x < y;
    }
    // A folded prefix sorts first: "Eng" comes before "English".
    if (a.size() != b.size()) return a.size() < b.size();
    // Names equal after folding and of equal length fall back to raw bytes, so "ENGLISH" comes
    // before "English".
    return a < b;
}

std::vector<std::string> List_Languages(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& p = it->path();
        // A file named just ".lng" has an empty stem and is skipped.
        if (p.extension() != ".lng" || p.stem().empty()) continue;
        if (!platform::Is_Plain_Readable_File(*it)) continue;
        names.push_back(Utf8_From_Path(p.stem()));
    }
    std::sort(names.begin(), names.end(), Language_Name_Less);
    return names;
}

std::vector<std::string> Language_Choices(const std::filesystem::path& folder)
{
    auto names = List_Languages(folder);
    const std::string builtin = kBuiltin_Language;
    // A file named like it in another letter case is the same language.
    const bool listed = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
        return n.size() == builtin.size() &&
               std::equal(n.begin(), n.end(), builtin.begin(), [](char a, char b) { return Fold(a) == Fold(b); });
    });
    // upper_bound with the same order keeps the list sorted and places the built-in name after any
    // name that compares equal.
    if (!listed) names.insert(std::upper_bound(names.begin(), names.end(), builtin, Language_Name_Less), builtin);
    return names;
}

std::optional<std::filesystem::path> Flag_Picture(const std::filesystem::path& folder, const std::string& name)
{
    std::error_code ec;
    const auto own = folder / Path_From_Utf8(name + ".bmp");
    // The error_code overload makes an unreadable path count as absent instead of throwing.
    if (std::filesystem::is_regular_file(own, ec)) return own;
    const auto fallback = folder / "DefaultFlag.bmp";
    if (std::filesystem::is_regular_file(fallback, ec)) return fallback;
    return std::nullopt;
}

void TLanguage_Pages::Set_Languages(std::vector<std::string> names)
{
    names_ = std::move(names);
    page_ = 1;
}

std::optional<std::string> TLanguage_Pages::Slot(int k) const
{
    if (k < 0 || k >= kSlots) return std::nullopt;
    // Pages count from 1: page 2, slot 3 gives index 9.
    const std::size_t index = static_cast<std::size_t>(page_ - 1) * kSlots + static_cast<std::size_t>(k);
    if (index >= names_.size()) return std::nullopt;
    return names_[index];
}

bool TLanguage_Pages::Previous()
{
    if (page_ - 1 < 1) return false;
    --page_;
    return true;
}

bool TLanguage_Pages::Next()
{
    // With no languages Page_Count is 0, so Next never moves.
    if (page_ + 1 > Page_Count()) return false;
    ++page_;
    return true;
}

}  // namespace cfq
