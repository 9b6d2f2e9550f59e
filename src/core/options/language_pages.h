// The language pages of the software options: the language files of the
// language folder, six to a page, with their flag pictures.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cfq {

// Display names (file names without ".lng") of the language files in
// `folder`, sorted alphabetically without regard to letter case. Listed are
// plain files the program can read; folders and links are left out (on
// Windows: files whose attributes are limited to hidden, system, archive,
// normal, sparse and not-content-indexed).
std::vector<std::string> List_Languages(const std::filesystem::path& folder);

// The name of the built-in language, always offered.
inline constexpr const char* kBuiltin_Language = "English";

// The languages the options offer: those of List_Languages and the built-in
// English (once, also when `folder` holds no English file), in the same order.
std::vector<std::string> Language_Choices(const std::filesystem::path& folder);

// `folder`/name.bmp when it exists, else `folder`/DefaultFlag.bmp when that
// exists, else nothing.
std::optional<std::filesystem::path> Flag_Picture(const std::filesystem::path& folder, const std::string& name);

// Case-blind order of language names (ASCII letters fold; ties by bytes).
bool Language_Name_Less(const std::string& a, const std::string& b);

class TLanguage_Pages {
public:
    static constexpr int kSlots = 6;

    // Takes the list as it is and shows page 1.
    void Set_Languages(std::vector<std::string> names);
    const std::vector<std::string>& Languages() const { return names_; }

    int Show_Page() const { return page_; }
    int Page_Count() const { return static_cast<int>((names_.size() + kSlots - 1) / kSlots); }
    bool Previous_Visible() const { return page_ > 1; }
    bool Next_Visible() const { return page_ < Page_Count(); }

    // The language of slot `k` (0..5) of the shown page; nothing when hidden.
    std::optional<std::string> Slot(int k) const;

    // Moves one page when that page exists; returns whether it moved.
    bool Previous();
    bool Next();

private:
    std::vector<std::string> names_;
    int page_ = 1;
};

}  // namespace cfq
