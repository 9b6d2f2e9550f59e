/*
 * Gives the fuzz targets a folder of their own and a project folder inside it. Scratch_Folder
 * builds a function-local static Scratch on its first call. Its constructor makes a randomly named
 * folder under the temporary directory, and its destructor removes that folder and all it holds at
 * static destruction. Project_Folder builds on that folder once, and Put_File hands a target's
 * bytes to readers that only take a path.
 */
#include "fuzz_support.h"

#include "core/network/network_file.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace cfq::fuzz {

namespace {

struct Scratch {
    Scratch()
    {
        std::random_device rd;
        folder = std::filesystem::temp_directory_path() / ("cfq_fuzz_" + std::to_string(rd()));
        std::filesystem::create_directories(folder);
    }
    ~Scratch()
    {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of a destructor while the
        // process ends.
        std::filesystem::remove_all(folder, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::filesystem::path folder;
};

}  // namespace

const std::filesystem::path& Scratch_Folder()
{
    static const Scratch scratch;
    return scratch.folder;
}

std::filesystem::path Put_File(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

const std::filesystem::path& Project_Folder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path project = Scratch_Folder() / "project";
        const std::filesystem::path sample = CFQ_SAMPLE_GSDML;
        std::filesystem::create_directories(project / network::kGSDML_Folder_Name);
        std::filesystem::copy_file(sample, project / network::kGSDML_Folder_Name / sample.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
        // The descriptions of the corpus beside it, linked where they lie, so
        // that a device may name any of them.
        std::error_code ec;
        // With error_code, a missing corpus folder just gives an empty loop, and a link that
        // cannot be made is passed over without throwing.
        for (const auto& entry : std::filesystem::directory_iterator(CFQ_CORPUS_DIR, ec)) {
            // Only these two spellings count, so an extension such as .Xml is not linked.
            if (entry.path().extension() != ".xml" && entry.path().extension() != ".XML") continue;
            std::filesystem::create_symlink(entry.path(),
                                            project / network::kGSDML_Folder_Name / entry.path().filename(), ec);
        }
        return project;
    }();
    return folder;
}

}  // namespace cfq::fuzz
