// cfq4410-cli can export|import PROJECT_FOLDER receive|send FILE: exchanges
// one CAN frame table of a project with a file of another tool. The file's
// kind follows its extension (Table_Exchange_For). Export writes the file
// whole or not at all; import reads it into the table loaded from the project
// file and saves that file only when every row was taken and passes the check.
// Exit status: 0 done, 1 refused (nothing written), 2 usage, not a project
// folder or an unknown file kind.
#include "cli/cli_command.h"

#include "core/can/can_frame_rules.h"
#include "core/can/can_table_text.h"
#include "core/messages/error_message.h"
#include "core/messages/message_catalog.h"
#include "core/shell/app_state.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

namespace cfq::cli {

namespace {

const char* const kUsage =
    "Usage: cfq4410-cli can export PROJECT_FOLDER receive|send FILE.csv\n"
    "       cfq4410-cli can import PROJECT_FOLDER receive|send FILE.csv\n";

// How a frame table is written to and read from one kind of file.
struct TTable_Exchange {
    std::function<std::string(const TCAN_Frames&)> Export;
    // Replaces the table; returns the number of rows, throws Message_Error.
    std::function<int(TCAN_Frames&, std::string_view, const TMessage_Catalog&)> Import;
};

// The kind of file an extension (with its dot, any case) stands for. Every
// kind of file the tables are exchanged as is named here and nowhere else.
std::optional<TTable_Exchange> Table_Exchange_For(const std::string& extension)
{
    const std::string kind = Upper_Ascii(extension);
    if (kind == ".CSV") return TTable_Exchange{CAN_Export_CSV, CAN_Import_CSV};
    return std::nullopt;
}

int Export_Table(TCAN_Frames& frames, const std::filesystem::path& project_file, const TTable_Exchange& kind,
                 const std::filesystem::path& file, const std::string& file_arg, Cli_Io& io)
{
    const TMessage_Catalog catalog;
    const TCAN_Load_Result load = frames.Load_File(project_file);
    if (load.status == TCAN_Load_Result::TStatus::Unreadable) {
        io.err << load.error << "\n";
        return 1;
    }
    if (load.status == TCAN_Load_Result::TStatus::Truncated)
        io.err << "Warning: " << frames.Too_Many_Rows_Message(catalog, project_file) << "\n";
    try {
        Write_File_Atomic(file, kind.Export(frames));
    } catch (const std::exception& e) {
        io.err << Error_Message(catalog, e) << "\n";
        return 1;
    }
    io.out << "Exported " << frames.Rows_In_Use() << " rows of " << Utf8_From_Path(project_file.filename()) << " to "
           << file_arg << "\n";
    return 0;
}

int Import_Table(TCAN_Frames& frames, const std::filesystem::path& project_file, const TTable_Exchange& kind,
                 const std::filesystem::path& file, const std::string& file_arg, Cli_Io& io)
{
    const TMessage_Catalog catalog;
    try {
        const std::string text = Read_Whole_File(file);
        if (frames.Load_File(project_file).status == TCAN_Load_Result::TStatus::Unreadable) {
            // The dialog asks before it replaces a file it could not read; here nobody can be asked.
            io.err << frames.Replace_Unreadable_Message(catalog, project_file)
                   << "\nNothing was imported: repair or remove the file first.\n";
            return 1;
        }
        frames.Apply_Texts(catalog);  // a header may name columns by their shown headers
        const int rows = kind.Import(frames, text, catalog);
        frames.Save_File(project_file);
        io.out << "Imported " << rows << " rows from " << file_arg << " into "
               << Utf8_From_Path(project_file.filename()) << "\n";
    } catch (const std::exception& e) {
        io.err << Error_Message(catalog, e) << "\n";
        return 1;
    }
    return 0;
}

int Run_Can(const std::vector<std::string>& args, Cli_Io& io)
{
    if (args.size() != 4 || (args[0] != "export" && args[0] != "import") ||
        (args[2] != "receive" && args[2] != "send")) {
        io.err << kUsage;
        return 2;
    }
    const auto folder = Path_From_Utf8(args[1]);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        io.err << "Not a project folder: " << args[1] << "\n";
        return 2;
    }
    const auto file = Path_From_Utf8(args[3]);
    const auto kind = Table_Exchange_For(Utf8_From_Path(file.extension()));
    if (!kind) {
        io.err << "Unknown file kind: " << args[3] << " (a table is exchanged as .csv)\n";
        return 2;
    }

    TApp_State state;
    state.Project_Folder = folder;
    state.Set_Files();
    const bool send = args[2] == "send";
    const auto& project_file = send ? state.Files.CAN_Send_File : state.Files.CAN_Rec_File;
    TCAN_Frames frames(send ? Transmit_CAN_Desc() : Receive_CAN_Desc());
    return args[0] == "export" ? Export_Table(frames, project_file, *kind, file, args[3], io)
                               : Import_Table(frames, project_file, *kind, file, args[3], io);
}

const Cli_Command_Registration kRegistration{Cli_Command{
    "can", "can export|import PROJECT_FOLDER receive|send FILE.csv",
    "export a project's CAN frame table to a CSV file, or replace it by one (checked before it is saved)", Run_Can}};

}  // namespace

}  // namespace cfq::cli
