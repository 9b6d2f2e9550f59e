/*
 * Previews the network after a description file is replaced, using a scratch folder laid out like
 * the project. The scratch folder gets the new file under its own name and the project's copies of
 * the other devices' files. The devices are then saved there and loaded back against those copies.
 * The loaded devices and the losses are returned. The scratch folder and its content are removed
 * when the function returns or throws.
 */
#include "core/network/description_replace.h"

#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"

#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace cfq::network {

namespace fs = std::filesystem;

namespace {

// A fresh folder under the system's temporary folder, removed with its content.
class TScratch_Folder {
public:
    TScratch_Folder()
    {
        std::random_device random;
        const fs::path base = fs::temp_directory_path();
        // Draws random names until create_directory makes a new folder. A name that already exists
        // returns false and another number is drawn.
        for (;;) {
            path_ = base / ("cfq4410-description-" + std::to_string(random()));
            if (fs::create_directory(path_)) break;
        }
    }
    ~TScratch_Folder()
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing; a folder that cannot be
        // removed is left behind silently.
        fs::remove_all(path_, ec);
    }
    TScratch_Folder(const TScratch_Folder&) = delete;
    TScratch_Folder& operator=(const TScratch_Folder&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

TDescription_Replacement Preview_Description_Replacement(const TPROFINET_Device_List& devices,
                                                         const fs::path& gsdml_folder, const fs::path& source_file,
                                                         const TMessage_Catalog& catalog)
{
    const TScratch_Folder scratch;
    const fs::path copies = scratch.Path() / kGSDML_Folder_Name;
    fs::create_directory(copies);
    // The replacement takes the name of the file it stands for, so every device naming that file
    // reads the new content.
    const fs::path replaced = source_file.filename();
    Write_File_Atomic(copies / replaced, Read_Whole_File(source_file));
    std::error_code ec;
    for (const auto& d : devices) {
        const fs::path name = Path_From_Utf8(d->GSDML_FileName()).filename();
        // A copy missing in the project is missing here too: reading reports it.
        if (name.empty() || fs::exists(copies / name, ec) || !fs::exists(gsdml_folder / name, ec)) continue;
        Write_File_Atomic(copies / name, Read_Whole_File(gsdml_folder / name));
    }
    const fs::path network_file = scratch.Path() / kNetwork_File_Name;
    Save_PROFINET_Network_Project(network_file, devices);
    // Loading resolves descriptions against `copies`, which is why the copies must be in place
    // before this call.
    auto read = Load_PROFINET_Network_Project(network_file, copies, catalog);
    TDescription_Replacement replacement;
    replacement.Devices = Take_Devices(read);
    replacement.Losses = std::move(read.Losses);
    return replacement;
}

std::string Loss_Lines(const std::vector<TNetwork_Loss>& losses)
{
    std::string lines;
    // Each loss becomes its own "- text" line ending in a newline; no losses give an empty string.
    for (const auto& loss : losses) lines += "- " + loss.Text + "\n";
    return lines;
}

}  // namespace cfq::network
