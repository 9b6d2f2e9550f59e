#include "support/writable_copy.h"

namespace cfq::test {

void Copy_Files_Writable(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
        if (!e.is_regular_file()) continue;
        const auto target = to / e.path().filename();
        fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing);
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    }
}

}  // namespace cfq::test
