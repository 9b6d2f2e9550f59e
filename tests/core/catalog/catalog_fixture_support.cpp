#include "core/catalog/catalog_fixture.h"

#include "core/gsdml/gsdml_model.h"

#include <stdexcept>

namespace cfq::catalog::test {

TGSDML_Summary Summary_Of(const Description& d, const std::string& file_name, const std::string& folder)
{
    gsdml::TGSDML g;
    if (!g.Decode_GSDML_Bytes(d.Xml(), file_name)) throw std::logic_error("fixture does not decode: " + g.Decode_Failure());
    g.GSDML_Path = folder;
    return Summarize(g);
}

void Copy_Corpus(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(CFQ_CORPUS_DIR)) {
        if (!e.is_regular_file()) continue;
        const auto target = folder / e.path().filename();
        fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing);
        fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    }
}

}  // namespace cfq::catalog::test
