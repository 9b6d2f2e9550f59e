/*
 * Gives each test its own folder under the system temporary folder, plus whole-file text helpers.
 * The constructor tries random names until it makes a new folder, and the destructor deletes the
 * whole tree without ever throwing.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <stdexcept>

namespace cfq::test {

Temp_Folder::Temp_Folder()
{
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The random number and the process-wide counter make clashes unlikely, and
        // create_directory returns false for a folder that already exists, so a taken name leads
        // to another try, up to 100 in all.
        auto candidate = base / ("cfq_test_" + std::to_string(rd()) + "_" + std::to_string(counter++));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

Temp_Folder::~Temp_Folder()
{
    // Errors land in ec instead of throwing, since an exception leaving a destructor would end the
    // program.
    std::error_code ec;
    // Restore write permission on anything a test made read-only, then remove.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ec);
    // The root is done separately because the iterator visits only what lies below it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void Write_Text(const std::filesystem::path& file, std::string_view text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write test file " + file.string());
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string Read_Text(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read test file " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Edit_Text(const std::filesystem::path& file, const std::string& from, const std::string& to)
{
    std::string text = Read_Text(file);
    const auto at = text.find(from);
    // On failure ASSERT_NE returns from this void function, so the file is left unchanged.
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    Write_Text(file, text);
}

}  // namespace cfq::test
