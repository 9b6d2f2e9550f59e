/*
 * Turns a fixture description into the summary the catalog would hold for it, and copies the
 * shared corpus for loader tests. Summary_Of decodes the fixture's XML under the given file name,
 * throws if it does not decode, then summarizes it with the folder path set.
 */
#include "core/catalog/catalog_fixture.h"

#include "core/gsdml/gsdml_model.h"
#include "support/writable_copy.h"

#include <stdexcept>

namespace cfq::catalog::test {

TGSDML_Summary Summary_Of(const Description& d, const std::string& file_name, const std::string& folder)
{
    gsdml::TGSDML g;
    if (!g.Decode_GSDML_Bytes(d.Xml(), file_name))
        throw std::logic_error("fixture does not decode: " + g.Decode_Failure());
    // The decoder does not set the folder; setting it here makes the summary compare equal to an
    // entry loaded from that folder.
    g.GSDML_Path = folder;
    return Summarize(g);
}

void Copy_Corpus(const std::filesystem::path& folder) { cfq::test::Copy_Files_Writable(CFQ_CORPUS_DIR, folder); }

}  // namespace cfq::catalog::test
