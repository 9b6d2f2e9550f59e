// cfq4410-cli check PROJECT_FOLDER [--json]: runs every check of every project
// file without a display, as the dialogs would on OK and the compile would:
// ParGen.xml, both CAN frame files (every error of each, then the warnings over
// both), the network file as the network dialog reads it, and the compile
// itself in memory (nothing is written). One line per finding, then a count.
// Exit status: 0 no error (warnings allowed), 1 an error stands, 2 usage or
// not a project folder.
#include "cli/cli_command.h"
#include "cli/cli_json.h"

#include "core/can/can_check.h"
#include "core/can/can_frame_rules.h"
#include "core/image/compile_image.h"
#include "core/messages/error_message.h"
#include "core/messages/message_catalog.h"
#include "core/network/device_settings.h"
#include "core/network/network_edit.h"
#include "core/network/network_file.h"
#include "core/settings/pargen.h"
#include "core/shell/app_state.h"
#include "core/shell/paths.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

namespace cfq::cli {

namespace {

const char* const kUsage = "Usage: cfq4410-cli check PROJECT_FOLDER [--json]\n";

struct TCheck_Line {
    bool error = true;
    std::string file;    // the file's name
    int row = 0;         // 0: not about a row
    std::string column;  // attribute or element name; empty: not about one
    std::string message;
};

class TProject_Check {
public:
    TProject_Check(const std::filesystem::path& folder, const TMessage_Catalog& catalog)
        : folder_(folder), catalog_(catalog)
    {
        TApp_State state;
        state.Project_Folder = folder;
        state.Set_Files();
        files_ = state.Files;
    }

    std::vector<TCheck_Line> Run()
    {
        Check_ParGen();
        Check_CAN();
        Check_Network();
        // A compile reads the same files: it has nothing to add about a file
        // that could not be read at all.
        if (!unreadable_) Check_Compile();
        // File by file in project order, each top to bottom.
        std::stable_sort(lines_.begin(), lines_.end(), [this](const TCheck_Line& a, const TCheck_Line& b) {
            const int rank_a = Rank_Of(a.file), rank_b = Rank_Of(b.file);
            return rank_a != rank_b ? rank_a < rank_b : a.row < b.row;
        });
        return std::move(lines_);
    }

private:
    static std::string Name_Of(const std::filesystem::path& file) { return Utf8_From_Path(file.filename()); }

    int Rank_Of(const std::string& name) const
    {
        int rank = 0;
        for (const auto* file :
             {&files_.ParGen_File, &files_.CAN_Rec_File, &files_.CAN_Send_File, &files_.Network_File}) {
            if (Name_Of(*file) == name) return rank;
            ++rank;
        }
        return rank;
    }

    void Add(bool error, const std::filesystem::path& file, std::string message, int row = 0, std::string column = {})
    {
        const std::string name = Name_Of(file);
        // A finding told twice in the same words (by the network's reading and by the compile) is listed once.
        for (const auto& l : lines_)
            if (l.error == error && l.file == name && l.message == message) return;
        lines_.push_back({error, name, row, std::move(column), std::move(message)});
    }

    void Check_ParGen()
    {
        try {
            const TParGen settings = Read_ParGen_File(files_.ParGen_File);
            const TParGen_Check check = Controllo_Dati(settings);
            if (!check.ok)
                Add(true, files_.ParGen_File, catalog_.Message(check.message), 0,
                    kParGen_Address_Elements[static_cast<std::size_t>(check.field)]);
        } catch (const std::exception& e) {
            unreadable_ = true;
            Add(true, files_.ParGen_File, Error_Message(catalog_, e));
        }
    }

    const std::filesystem::path& File_Of(const TCAN_Frames_Desc* table) const
    {
        return table->Sends() ? files_.CAN_Send_File : files_.CAN_Rec_File;
    }

    void Add_Findings(const std::vector<TCAN_Finding>& findings)
    {
        for (const auto& f : findings) {
            const auto& column = f.table->columns[static_cast<std::size_t>(f.col - 1)];
            Add(f.severity == TCAN_Severity::Error, File_Of(f.table), f.message, f.row, column.attribute);
        }
    }

    void Check_CAN()
    {
        TCAN_Frames receive(Receive_CAN_Desc());
        TCAN_Frames send(Transmit_CAN_Desc());
        for (auto* frames : {&receive, &send}) {
            const auto& file = File_Of(&frames->Desc());
            const TCAN_Load_Result load = frames->Load_File(file);
            if (load.status == TCAN_Load_Result::TStatus::Unreadable) {
                unreadable_ = true;
                Add(true, file, load.error);
                continue;
            }
            if (load.status == TCAN_Load_Result::TStatus::Truncated)
                Add(false, file, frames->Too_Many_Rows_Message(catalog_, file));
            Add_Findings(CAN_Check_All(*frames, catalog_));
        }
        Add_Findings(CAN_Check_Conflicts(receive, send, catalog_));
    }

    void Check_Network()
    {
        const auto result = network::Load_PROFINET_Network_Project(files_.Network_File,
                                                                   folder_ / network::kGSDML_Folder_Name, catalog_);
        if (!result.Complete) {
            unreadable_ = true;
            Add(true, files_.Network_File, result.Error);
        }
        for (const auto& loss : result.Losses) Add(false, files_.Network_File, loss.Text);
        for (const auto& warning : result.Warnings) Add(false, files_.Network_File, warning);
        // Every device's settings and the process image, all at once (the
        // compile stops at the first of them, in the same words).
        network::TIO_Bytes totals;
        for (const auto& read : result.Devices) {
            const auto& d = *read.Device;
            const auto position = static_cast<std::size_t>(read.Position - 1);
            for (const auto& problem : network::Device_Problems(d, position))
                Add(true, files_.Network_File, Message_Text(catalog_, problem));
            const auto bytes = network::Device_IO_Bytes(d);
            totals.In += bytes.In;
            totals.Out += bytes.Out;
        }
        for (const auto& problem : network::Image_Totals_Problems({totals.In, totals.Out}))
            Add(true, files_.Network_File, Message_Text(catalog_, problem));
    }

    // The project file a compile message names, else the network file (the
    // device section's messages name devices, not files).
    const std::filesystem::path& File_Named_In(const TMessage_Text& text) const
    {
        for (const auto* file : {&files_.ParGen_File, &files_.CAN_Rec_File, &files_.CAN_Send_File})
            if (std::find(text.Args.begin(), text.Args.end(), Utf8_From_Path(*file)) != text.Args.end()) return *file;
        return files_.Network_File;
    }

    void Check_Compile()
    {
        const TCompile_Result result = Compile_Image(TCompile_Input::For_Project(folder_));
        if (!result.Ok()) Add(true, File_Named_In(result.Error_Text), result.Error_Message(catalog_));
        for (const auto& warning : result.Warnings) Add(false, File_Named_In(warning), Message_Text(catalog_, warning));
    }

    std::filesystem::path folder_;
    const TMessage_Catalog& catalog_;
    TProject_Files files_;
    bool unreadable_ = false;
    std::vector<TCheck_Line> lines_;
};

std::string Count_Text(std::size_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

Json_Value Lines_Json(const std::vector<TCheck_Line>& lines, bool errors)
{
    Json_Value list = Json_Value::Array();
    for (const auto& l : lines) {
        if (l.error != errors) continue;
        list.Append(Json_Value::Object({{"file", l.file},
                                        {"row", l.row > 0 ? Json_Value(l.row) : Json_Value()},
                                        {"column", l.column.empty() ? Json_Value() : Json_Value(l.column)},
                                        {"message", l.message}}));
    }
    return list;
}

int Run_Check(const std::vector<std::string>& args, Cli_Io& io)
{
    bool json = false;
    std::string folder_arg;
    for (const auto& a : args) {
        if (a == "--json") {
            json = true;
        } else if (folder_arg.empty() && !a.starts_with("--")) {
            folder_arg = a;
        } else {
            io.err << kUsage;
            return 2;
        }
    }
    const auto found = Folder_Argument(folder_arg, kUsage, "Not a project folder: ", io);
    if (!found) return 2;
    const auto& folder = *found;

    const TMessage_Catalog catalog;
    const auto lines = TProject_Check(folder, catalog).Run();
    const auto errors =
        static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.error; }));
    if (json) {
        io.out << Json_Text(
            Json_Value::Object({{"errors", Lines_Json(lines, true)}, {"warnings", Lines_Json(lines, false)}}));
    } else {
        for (const auto& l : lines)
            io.out << (l.error ? "error: " : "warning: ") << l.file << ": " << l.message << "\n";
        io.out << "Checked " << folder_arg << ": " << Count_Text(errors, "error", "errors") << ", "
               << Count_Text(lines.size() - errors, "warning", "warnings") << "\n";
    }
    return errors > 0 ? 1 : 0;
}

const Cli_Command_Registration kRegistration{
    Cli_Command{"check", "check PROJECT_FOLDER [--json]",
                "run every check of every project file (communication settings, CAN frames, network, compile) without "
                "writing anything; exit 1 when an error stands",
                Run_Check}};

}  // namespace

}  // namespace cfq::cli
