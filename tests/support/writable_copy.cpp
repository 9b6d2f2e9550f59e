/*
 * Copies files with overwrite_existing, so an existing target is replaced, and then adds owner
 * write to the copy's other permissions. The folder version reads only the top level of `from` and
 * skips subfolders.
 */
#include "support/writable_copy.h"

namespace cfq::test {

void Copy_File_Writable(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
}

void Copy_Files_Writable(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from))
        if (e.is_regular_file()) Copy_File_Writable(e.path(), to / e.path().filename());
}

}  // namespace cfq::test
