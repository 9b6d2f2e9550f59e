// Every real device description of the corpus decodes, with non-ASCII texts
// read correctly, and decoders on several threads give the same models.
#include "core/gsdml/gsdml_model.h"

#include "core/shell/paths.h"
#include "core/shell/text_encoding.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sstream>
#include <thread>

namespace cfq::gsdml::test {
namespace {

// The corpus folder comes from the CFQ_CORPUS_DIR macro. Every decode below appends "/" to it and
// passes the file name separately.
const std::string kCorpus = CFQ_CORPUS_DIR;

// Lists only the ".xml" entries of the folder, as bare file names. The list is sorted because
// directory order is unspecified, and the thread test matches its results to the serial run by
// position in this list.
std::vector<std::string> Corpus_Files()
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code overload, a missing or unreadable folder gives an empty list instead of
    // an exception. FolderHoldsTheFiles then reports that empty list along with the path.
    for (const auto& entry : std::filesystem::directory_iterator(Path_From_Utf8(kCorpus), ec))
        if (entry.path().extension() == ".xml") names.push_back(Utf8_From_Path(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// What a consumer sees of a decoded file, in one line.
std::string Fingerprint(const TGSDML& g)
{
    // Dereferences the access point list and the text list directly, so it is only called on a
    // model whose decode returned true; the Decodes test asserts that both lists exist there.
    const auto& ap = g.ProfileBody.ApplicationProcess;
    std::ostringstream out;
    out << g.ProfileBody.DeviceIdentity.VendorID << "/" << g.ProfileBody.DeviceIdentity.DeviceID << " "
        << g.ProfileBody.DeviceIdentity.VendorName << " daps " << ap.DeviceAccessPointList->DevAccPointItemList.size();
    for (const auto& d : ap.DeviceAccessPointList->DevAccPointItemList)
        out << " [" << g.GetString_ExternalTextList(d.ModuleInfo.Name) << "]";
    // The module list is optional; without it the line shows zero modules and zero I/O. Otherwise
    // the I/O totals add up every virtual submodule of every module, so two models that differ in
    // any submodule's I/O give different lines.
    int input = 0, output = 0;
    if (ap.ModuleList)
        for (const auto& m : ap.ModuleList->ModuleItemList)
            if (m.VirtualSubmoduleList)
                for (const auto& v : m.VirtualSubmoduleList->VirtualSubmoduleItelList) {
                    input += v.IOData.Get_Input();
                    output += v.IOData.Get_Output();
                }
    out << " modules " << (ap.ModuleList ? ap.ModuleList->ModuleItemList.size() : 0) << " in " << input << " out "
        << output << " texts " << ap.ExternalTextList->PrimaryLanguage.TextList.size();
    return out.str();
}

// Requires at least 80 files. Without this check, an empty or wrong folder would only show up as a
// parameterized suite with no cases.
TEST(GsdmlCorpus, FolderHoldsTheFiles) { EXPECT_GE(Corpus_Files().size(), 80u) << "no corpus at " << kCorpus; }

class GsdmlCorpusFile : public ::testing::TestWithParam<std::string> {};

TEST_P(GsdmlCorpusFile, Decodes)
{
    TGSDML g;
    // When a file is rejected, the decoder's failure text is printed.
    ASSERT_TRUE(g.Decode_GSDML(kCorpus + "/", GetParam())) << g.Decode_Failure();
    const auto& ap = g.ProfileBody.ApplicationProcess;
    ASSERT_TRUE(ap.DeviceAccessPointList);
    ASSERT_TRUE(ap.ExternalTextList);
    ASSERT_FALSE(ap.DeviceAccessPointList->DevAccPointItemList.empty());
    EXPECT_FALSE(ap.ExternalTextList->PrimaryLanguage.TextList.empty());
    EXPECT_FALSE(g.ProfileBody.DeviceFunction.Family.MainFamily.empty());
    // Every access point can be found again by its displayed name and category.
    for (const auto& d : ap.DeviceAccessPointList->DevAccPointItemList) {
        // Round trip through the lookup: the name and category text ids are resolved to displayed
        // texts and then searched for again. Only non-null is checked, because the lookup returns
        // the first match and two access points may share a name and a category.
        const auto* found = ap.DeviceAccessPointList->Get_DeviceAccessPointItem(
            g.GetString_ExternalTextList(d.ModuleInfo.Name), g.GetString_ExternalTextList(d.ModuleInfo.CategoryRef), g);
        ASSERT_NE(found, nullptr) << d.ID;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, GsdmlCorpusFile, ::testing::ValuesIn(Corpus_Files()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes '_'. The index is appended so that files
                             // mapping to the same string still get distinct names; for example,
                             // "a-b.xml" at index 3 gives "a_b_xml_3".
                             std::string name;
                             for (const char c : param.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name + "_" + std::to_string(param.index);
                         });

bool Any_Text_Contains(const TGSDML& g, std::string_view part)
{
    // Searches the primary language first, then every other language; the first text that contains
    // the substring ends the search.
    const auto& texts = *g.ProfileBody.ApplicationProcess.ExternalTextList;
    for (const auto& t : texts.PrimaryLanguage.TextList)
        if (t.Value.view().find(part) != std::string_view::npos) return true;
    for (const auto& l : texts.LanguageList)
        for (const auto& t : l.TextList)
            if (t.Value.view().find(part) != std::string_view::npos) return true;
    return false;
}

TEST(GsdmlCorpus, NonAsciiTextsOfLatin1AndUtf8FilesComeOutAsUtf8)
{
    TGSDML latin1;
    // A file declared as Latin-1. The expected vendor name is written as UTF-8 bytes, so the test
    // passes only if the decoder converted the text.
    ASSERT_TRUE(latin1.Decode_GSDML(kCorpus + "/", "GSDML-V2.33-HILSCHER-NETX 51-RE PNS-20170216.xml"));
    EXPECT_EQ(latin1.ProfileBody.DeviceIdentity.VendorName, "Hilscher Gesellschaft f\xC3\xBCr Systemautomation mbH");

    TGSDML utf8;
    // A UTF-8 file, whose text must come through unchanged.
    ASSERT_TRUE(utf8.Decode_GSDML(kCorpus + "/", "GSDML-V2.42-Siemens-Sinamics_G220-20240814.xml"));
    EXPECT_TRUE(Any_Text_Contains(utf8, "die durchg\xC3\xA4ngige Antriebs-Familie"));
}

// Every text of every corpus file is UTF-8, and each one is what the XML
// parser on its own reads from the same file (which follows the declaration
// of the Latin-1 files and takes the others as UTF-8): the conversion to
// UTF-8 changes nothing in files that were already read correctly.
TEST(GsdmlCorpus, EveryTextIsUtf8AndAsTheParserAloneReadsIt)
{
    // One test walks all files, and SCOPED_TRACE names the file on every failure.
    for (const auto& name : Corpus_Files()) {
        SCOPED_TRACE(name);
        TGSDML g;
        ASSERT_TRUE(g.Decode_GSDML(kCorpus + "/", name));
        EXPECT_TRUE(Is_Valid_Utf8(g.ProfileBody.DeviceIdentity.VendorName));

        pugi::xml_document doc;
        // pugixml reads the file on its own here and serves as the reference. Path_From_Utf8 lets
        // file names with non-ASCII characters be opened.
        ASSERT_TRUE(doc.load_file(Path_From_Utf8(kCorpus + "/" + name).c_str()));
        // Missing elements give empty pugixml nodes, so a file without a text list yields an empty
        // expected list instead of an error.
        const auto texts =
            doc.child("ISO15745Profile").child("ProfileBody").child("ApplicationProcess").child("ExternalTextList");
        std::vector<std::pair<std::string, std::string>> expected;
        for (const auto t : texts.child("PrimaryLanguage").children("Text"))
            expected.emplace_back(t.attribute("TextId").value(), t.attribute("Value").value());
        for (const auto l : texts.children("Language"))
            for (const auto t : l.children("Text"))
                expected.emplace_back(t.attribute("TextId").value(), t.attribute("Value").value());

        // Decoded texts are collected in the same order, primary language first and then each
        // language, so the pairwise comparison also requires the decoder to keep document order.
        std::vector<std::pair<std::string, std::string>> decoded;
        const auto& list = *g.ProfileBody.ApplicationProcess.ExternalTextList;
        for (const auto& t : list.PrimaryLanguage.TextList) decoded.emplace_back(t.TextId.str(), t.Value.str());
        for (const auto& l : list.LanguageList)
            for (const auto& t : l.TextList) decoded.emplace_back(t.TextId.str(), t.Value.str());
        // Sizes are compared first so that the index loop below stays inside both vectors.
        ASSERT_EQ(decoded.size(), expected.size());
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            ASSERT_TRUE(Is_Valid_Utf8(decoded[i].first) && Is_Valid_Utf8(decoded[i].second)) << decoded[i].first;
            ASSERT_EQ(decoded[i], expected[i]);
        }
    }
}

TEST(GsdmlCorpus, DecodersOnSeveralThreadsGiveTheSameModels)
{
    // A serial decode gives the reference fingerprint for each file before any thread starts.
    const auto files = Corpus_Files();
    ASSERT_FALSE(files.empty());
    std::vector<std::string> serial;
    for (const auto& f : files) {
        TGSDML g;
        ASSERT_TRUE(g.Decode_GSDML(kCorpus + "/", f));
        serial.push_back(Fingerprint(g));
    }
    constexpr int kThreads = 4;
    // Each thread owns one preallocated row and writes only its own cells, so no element is
    // written by two threads and no lock is needed.
    std::vector<std::vector<std::string>> results(kThreads, std::vector<std::string>(files.size()));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread walks the whole list from its own starting point, so
            // different files are decoded at the same time.
            for (std::size_t k = 0; k < files.size(); ++k) {
                // Thread t starts t quarters into the list and wraps around. With 80 files, thread
                // 1 decodes index 20 first, reaches 79 at k = 59 and ends with index 19, so every
                // thread still fills all indices.
                const std::size_t i = (k + static_cast<std::size_t>(t) * files.size() / kThreads) % files.size();
                TGSDML g;
                // A failed decode stores "failed" instead of calling Fingerprint, which needs the
                // lists of a decoded model; "failed" then differs from the serial result.
                results[t][i] = g.Decode_GSDML(kCorpus + "/", files[i]) ? Fingerprint(g) : "failed";
            }
        });
    }
    // Rows are compared only after all threads have joined, so every write is visible to the
    // check.
    for (auto& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t)
        for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(results[t][i], serial[i]) << files[i];
}

}  // namespace
}  // namespace cfq::gsdml::test
