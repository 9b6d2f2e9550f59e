/*
 * Gathers every finding for a project folder: TProject_Check reads the ParGen file, both CAN frame
 * tables and the network, compiles the image only when all of them could be read, and orders the
 * lot by file and row. Each finding passes through Add, which drops repeats and warnings on a cell
 * already in error. Compile_Findings turns a compile result into findings, the image map's among
 * them.
 */
#include "core/project/project_findings.h"

#include "core/project/project_map.h"

#include "core/can/can_check.h"
#include "core/can/can_frame_rules.h"
#include "core/messages/error_message.h"
#include "core/network/device_settings.h"
#include "core/network/network_edit.h"
#include "core/network/network_file.h"
#include "core/settings/pargen.h"
#include "core/shell/app_state.h"

#include <algorithm>

namespace cfq::project {

std::vector<TFinding> Compile_Findings(const TCompile_Result& result, const TProject_Files& files,
                                       const TMessage_Catalog& catalog)
{
    // A failed compile yields its one error, on row 0 of the file it names, and no map findings.
    if (!result.Ok()) return {{TSeverity::Error, result.Error_File, 0, {}, result.Error_Message(catalog)}};
    std::vector<TFinding> findings;
    for (const auto& w : result.Warnings)
        findings.push_back({TSeverity::Warning, w.File, 0, {}, Message_Text(catalog, w)});
    for (auto& f : Map_Findings(Build_Image_Map(result.Banks->Layout, catalog), files, catalog))
        findings.push_back(std::move(f));
    return findings;
}

namespace {

class TProject_Check {
public:
    TProject_Check(const std::filesystem::path& folder, const TMessage_Catalog& catalog)
        : folder_(folder), catalog_(catalog)
    {
        // The file paths are derived as TApp_State::Set_Files derives them for this folder.
        TApp_State state;
        state.Project_Folder = folder;
        state.Set_Files();
        files_ = state.Files;
    }

    std::vector<TFinding> Run()
    {
        Check_ParGen();
        Check_CAN();
        Check_Network();
        // A compile reads the same files: it has nothing to add about a file
        // that could not be read at all.
        if (!unreadable_)
            for (auto& f : Compile_Findings(Compile_Image(TCompile_Input::For_Project(folder_)), files_, catalog_))
                Add(std::move(f));
        // Stable, so findings of one file and row keep the order they were added in.
        std::stable_sort(findings_.begin(), findings_.end(), [this](const TFinding& a, const TFinding& b) {
            const int rank_a = Rank_Of(a.File), rank_b = Rank_Of(b.File);
            return rank_a != rank_b ? rank_a < rank_b : a.Row < b.Row;
        });
        return std::move(findings_);
    }

private:
    int Rank_Of(const std::filesystem::path& file) const
    {
        int rank = 0;
        // ParGen ranks 0, the receive table 1, the send table 2, the network 3 and any other file
        // 4.
        for (const auto* f : {&files_.ParGen_File, &files_.CAN_Rec_File, &files_.CAN_Send_File, &files_.Network_File}) {
            if (*f == file) return rank;
            ++rank;
        }
        return rank;
    }

    void Add(TFinding finding)
    {
        // The network's reading and the compile may tell one thing in the same
        // words; a cell that fails the error rules is not warned about again.
        for (const auto& f : findings_) {
            if (f.Severity == finding.Severity && f.File == finding.File && f.Text == finding.Text) return;
            // Row 0 stands for the whole file, so only a warning tied to a row can be hidden by an
            // error on the same cell.
            if (f.Is_Error() && !finding.Is_Error() && finding.Row > 0 && f.File == finding.File &&
                f.Row == finding.Row && f.Column == finding.Column)
                return;
        }
        findings_.push_back(std::move(finding));
    }

    void Add(TSeverity severity, const std::filesystem::path& file, std::string text, int row = 0,
             std::string column = {})
    {
        Add({severity, file, row, std::move(column), std::move(text)});
    }

    void Check_ParGen()
    {
        try {
            const TParGen settings = Read_ParGen_File(files_.ParGen_File);
            const TParGen_Check check = Controllo_Dati(settings);
            // The column named is the ParGen element that check.field indexes.
            if (!check.ok)
                Add(TSeverity::Error, files_.ParGen_File, catalog_.Message(check.message), 0,
                    kParGen_Address_Elements[static_cast<std::size_t>(check.field)]);
        } catch (const std::exception& e) {
            // A ParGen file that cannot be read also keeps the compile from running.
            unreadable_ = true;
            Add(TSeverity::Error, files_.ParGen_File, Error_Message(catalog_, e));
        }
    }

    const std::filesystem::path& File_Of(const TCAN_Frames_Desc* table) const
    {
        return table->Sends() ? files_.CAN_Send_File : files_.CAN_Rec_File;
    }

    void Add_Findings(const std::vector<TCAN_Finding>& findings)
    {
        for (const auto& f : findings) {
            // col counts from 1.
            const auto& column = f.table->columns[static_cast<std::size_t>(f.col - 1)];
            Add(f.severity == TCAN_Severity::Error ? TSeverity::Error : TSeverity::Warning, File_Of(f.table), f.message,
                f.row, column.attribute);
        }
    }

    void Check_CAN()
    {
        TCAN_Frames receive(Receive_CAN_Desc());
        TCAN_Frames send(Transmit_CAN_Desc());
        // Each table is loaded from its own file; an unreadable one skips only its own checks.
        for (auto* frames : {&receive, &send}) {
            const auto& file = File_Of(&frames->Desc());
            const TCAN_Load_Result load = frames->Load_File(file);
            if (load.status == TCAN_Load_Result::TStatus::Unreadable) {
                unreadable_ = true;
                Add(TSeverity::Error, file, load.error);
                continue;
            }
            if (load.status == TCAN_Load_Result::TStatus::Truncated)
                Add(TSeverity::Warning, file, frames->Too_Many_Rows_Message(catalog_, file));
            Add_Findings(CAN_Check_All(*frames, catalog_));
        }
        // Conflicts between the tables are checked even when one of them failed to load.
        Add_Findings(CAN_Check_Conflicts(receive, send, catalog_));
    }

    void Check_Network()
    {
        const auto result = network::Load_PROFINET_Network_Project(files_.Network_File,
                                                                   folder_ / network::kGSDML_Folder_Name, catalog_);
        const auto& file = files_.Network_File;
        // An incomplete load still reports its losses, its warnings and the devices it did read.
        if (!result.Complete) {
            unreadable_ = true;
            Add(TSeverity::Error, file, result.Error);
        }
        for (const auto& loss : result.Losses) Add(TSeverity::Warning, file, loss.Text);
        for (const auto& warning : result.Warnings) Add(TSeverity::Warning, file, warning);
        // Every device's settings and the process image, all at once (the
        // compile stops at the first of them, in the same words).
        network::TIO_Bytes totals;
        for (const auto& read : result.Devices) {
            const auto& d = *read.Device;
            // Positions count from 1.
            const auto position = static_cast<std::size_t>(read.Position - 1);
            for (const auto& problem : network::Device_Problems(d, position))
                Add(TSeverity::Error, file, Message_Text(catalog_, problem));
            // Bytes are summed over all devices, so the image limits are checked once, against the
            // total.
            const auto bytes = network::Device_IO_Bytes(d);
            totals.In += bytes.In;
            totals.Out += bytes.Out;
        }
        for (const auto& problem : network::Image_Totals_Problems(totals))
            Add(TSeverity::Error, file, Message_Text(catalog_, problem));
    }

    std::filesystem::path folder_;
    const TMessage_Catalog& catalog_;
    TProject_Files files_;
    bool unreadable_ = false;
    std::vector<TFinding> findings_;
};

}  // namespace

std::vector<TFinding> Check_Project(const std::filesystem::path& project_folder, const TMessage_Catalog& catalog)
{
    return TProject_Check(project_folder, catalog).Run();
}

}  // namespace cfq::project
