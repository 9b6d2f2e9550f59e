// Saves that survive a kill: each kind of file the program writes, its saving
// process killed at every step of the save, is afterwards either the whole old
// file or the whole new one, and the next save clears what the killed one left.
#include "core/can/can_frame_desc.h"
#include "core/can/can_frame_rules.h"
#include "core/catalog/catalog_cache.h"
#include "core/network/network_edit.h"
#include "core/network/network_file.h"
#include "core/network/sample_device.h"
#include "core/settings/pargen.h"
#include "core/shell/app_state.h"
#include "core/shell/atomic_file.h"
#include "core/shell/settings_file.h"
#include "core/update/update_job.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#endif

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace cfq {
namespace {

#if !defined(_WIN32)

namespace fs = std::filesystem;

struct Save_Kind {
    const char* what;
    const char* file;  // in the folder saved into, or in a folder of it
    // Saves version 0 (the old file) or 1 (the new one) of `file` in `dir`.
    std::function<void(const fs::path& dir, int version)> save;
};

void Save_Can(const fs::path& dir, int version, bool send)
{
    TCAN_Frames frames(send ? Transmit_CAN_Desc() : Receive_CAN_Desc());
    for (int r = 1; r <= 1 + 40 * version; ++r) {
        frames.Table().Set_Cell(r, frames.Desc().Column_Of(TCAN_Field::CobID), std::to_string(0x100 + r));
        frames.Table().Set_Cell(r, frames.Desc().Column_Of(TCAN_Field::Mnemonic), "row " + std::to_string(r));
    }
    frames.Save_File(dir / (send ? "CAN_Send_Frames.xml" : "CAN_Rec_Frames.xml"));
}

const Save_Kind kKinds[] = {
    {"settings", "Orvanel.xml",
     [](const fs::path& dir, int version) {
         TApp_State state;
         state.Language_Name = version ? "Deutsch" : "English";
         Save_Setting(state, dir / "Orvanel.xml");
     }},
    {"communication settings", "ParGen.xml",
     [](const fs::path& dir, int version) {
         TParGen settings;
         settings.Station_Name = version ? "converter-new" : "converter-old";
         Write_ParGen_File(dir / "ParGen.xml", settings);
     }},
    {"receive frames", "CAN_Rec_Frames.xml", [](const fs::path& dir, int version) { Save_Can(dir, version, false); }},
    {"send frames", "CAN_Send_Frames.xml", [](const fs::path& dir, int version) { Save_Can(dir, version, true); }},
    {"network", "PROFINET_Master_Network.xml",
     [](const fs::path& dir, int version) {
         network::TPROFINET_Device_List devices;
         if (version) {
             test::Write_Text(dir / "sample.xml", network::Sample_GSDML_Bytes());
             network::Add_Device_From_Description(devices, dir / "sample.xml", dir / "GSDML", "", "", "DAP_KIO_M8");
         }
         network::Save_PROFINET_Network_Project(dir / "PROFINET_Master_Network.xml", devices);
     }},
    {"update job", "Ethernet_Update.xml",
     [](const fs::path& dir, int version) {
         TUpdate_Job job;
         job.ip_address = version ? "127.0.0.2" : "127.0.0.1";
         job.project_folder = "project";
         job.master_folder = "master";
         Compile_XML_Parameter(job, dir / "Ethernet_Update.xml");
     }},
    // The project's copy of a device description, replaced by an import of a
    // newer edition under the same name.
    {"description copy", "GSDML/sample.xml",
     [](const fs::path& dir, int version) {
         std::string bytes(network::Sample_GSDML_Bytes());
         if (version) bytes += "\n<!-- a newer edition -->\n";
         test::Write_Text(dir / "sample.xml", bytes);
         network::TPROFINET_Device_List devices;
         network::Add_Device_From_Description(devices, dir / "sample.xml", dir / "GSDML", "", "", "DAP_KIO_M8",
                                              network::TDescription_Copy::Replace);
     }},
    {"catalog cache", "PROFINET_Catalog.cache",
     [](const fs::path& dir, int version) {
         catalog::TCatalog_Cache cache;
         for (int i = 0; i <= 20 * version; ++i) cache["GSDML-" + std::to_string(i) + ".xml"].Size = 100 + i;
         catalog::Write_Catalog_Cache(dir / "PROFINET_Catalog.cache", cache);
     }},
};

// Saves version 1 in a child process killed at the n-th step `step` of the
// save; true when it was killed there.
bool Save_Killed_At(const Save_Kind& kind, const fs::path& dir, Save_Step step, int n)
{
    const fs::path target = dir / kind.file;
    const pid_t child = ::fork();
    if (child == 0) {
        int seen = 0;
        Set_Save_Fault_Hook([&](Save_Step s, const fs::path& file) {
            // The temporary file or the target is named after the file; the
            // folder flush names the folder.
            const bool this_file = s == Save_Step::Sync_Folder
                                       ? file == target.parent_path()
                                       : file.filename().string().starts_with(target.filename().string());
            if (s == step && this_file && ++seen == n) ::raise(SIGKILL);
            return 0;
        });
        kind.save(dir, 1);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::vector<std::string> Left_Behind(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos)
            names.push_back(e.path().filename().string());
    return names;
}

class Killed_Saves : public ::testing::TestWithParam<Save_Kind> {};

TEST_P(Killed_Saves, Leave_The_Whole_Old_Or_The_Whole_New_File_And_The_Next_Save_Clears_Up)
{
    const Save_Kind& kind = GetParam();
    test::Temp_Folder reference;
    kind.save(reference.path(), 0);
    const std::string old_bytes = test::Read_Text(reference / kind.file);
    kind.save(reference.path(), 1);
    const std::string new_bytes = test::Read_Text(reference / kind.file);
    ASSERT_NE(old_bytes, new_bytes);

    int kills = 0;
    for (const Save_Step step : {Save_Step::Create, Save_Step::Write, Save_Step::Sync, Save_Step::Close,
                                 Save_Step::Rename, Save_Step::Sync_Folder}) {
        SCOPED_TRACE("step " + std::to_string(static_cast<int>(step)));
        test::Temp_Folder dir;
        kind.save(dir.path(), 0);
        if (!Save_Killed_At(kind, dir.path(), step, 1)) continue;
        ++kills;
        const std::string after = test::Read_Text(dir / kind.file);
        EXPECT_TRUE(after == old_bytes || after == new_bytes) << after.substr(0, 200);
        // A rename done before the kill leaves the new file; one not done, the old.
        if (step == Save_Step::Sync_Folder) {
            EXPECT_EQ(after, new_bytes);
        } else if (step < Save_Step::Rename) {
            EXPECT_EQ(after, old_bytes);
        }

        kind.save(dir.path(), 1);
        EXPECT_EQ(test::Read_Text(dir / kind.file), new_bytes);
        const fs::path folder = (dir / kind.file).parent_path();
        EXPECT_TRUE(Left_Behind(folder).empty()) << Left_Behind(folder).front();
    }
    EXPECT_EQ(kills, 6) << "a save of " << kind.what << " passes every step";
}

void PrintTo(const Save_Kind& kind, std::ostream* out) { *out << kind.what; }

INSTANTIATE_TEST_SUITE_P(Each_Kind, Killed_Saves, ::testing::ValuesIn(kKinds), [](const auto& param_info) {
    std::string name;
    for (const char ch : std::string(param_info.param.what)) name += ch == ' ' ? '_' : ch;
    return name;
});

#endif

}  // namespace
}  // namespace cfq
