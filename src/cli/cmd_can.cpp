// cfq4410-cli can export|import PROJECT_FOLDER receive|send FILE: exchanges
// one CAN frame table of a project with a file of another tool. The file's
// kind follows its extension (Table_Exchange_For): a CSV file is the whole
// table, a CAN database (DBC) holds messages that are appended as rows.
// Export writes the file whole or not at all; import reads it into the table
// loaded from the project file and saves that file only when every row was
// taken and passes the check.
// Messages of a DBC file that are not for this converter (CAN FD, a length
// of 0 or above 8 bytes) are skipped, each named on the error stream; the
// others are imported.
// Exit status: 0 done, 1 refused (nothing written), 2 usage, not a project
// folder or an unknown file kind.
#include "cli/cli_command.h"

#include "core/can/can_check.h"
#include "core/can/can_dbc.h"
#include "core/can/can_dbc_rows.h"
#include "core/can/can_frame_rules.h"
#include "core/can/can_table_text.h"
#include "core/messages/error_message.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/shell/app_state.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_rules.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace cfq::cli {

namespace {

const char* const kUsage =
    "Usage: cfq4410-cli can export PROJECT_FOLDER receive|send FILE.csv|FILE.dbc\n"
    "       cfq4410-cli can import PROJECT_FOLDER receive|send FILE.csv [--replace-with-empty]\n"
    "       cfq4410-cli can import PROJECT_FOLDER receive|send FILE.dbc [--messages NAME,...] [--start POSITION]\n";

// What the user chose for a DBC import.
struct TImport_Options {
    std::optional<std::set<std::string>> messages;  // all messages when none named
    std::optional<int> start;                       // after the highest position in use when none given
    bool replace_with_empty = false;                // a CSV file of column names alone empties the table
};

// How a frame table is written to and read from one kind of file.
struct TTable_Exchange {
    // The file's text; what the user should know goes to `warnings`.
    std::function<std::string(const TCAN_Frames&, std::vector<TMessage_Text>& warnings)> Export;
    // Changes the table from the file; returns the number of rows it took and
    // adds what it left out to `skipped`; throws Message_Error (nothing
    // changed then).
    std::function<int(TCAN_Frames&, const std::filesystem::path&, const TImport_Options&, const TMessage_Catalog&,
                      std::vector<std::string>& skipped)>
        Import;
    bool takes_options = false;  // --messages and --start
};

int Import_CSV(TCAN_Frames& frames, const std::filesystem::path& file, const TImport_Options& options,
               const TMessage_Catalog& catalog, std::vector<std::string>&)
{
    return CAN_Import_CSV(frames, Read_Whole_File(file), catalog,
                          options.replace_with_empty ? TCAN_Empty_Import::Allow : TCAN_Empty_Import::Refuse);
}

std::string Export_CSV(const TCAN_Frames& frames, std::vector<TMessage_Text>&) { return CAN_Export_CSV(frames); }

// Messages not for this converter are left out, each named in `skipped`; a
// file that holds nothing else is refused.
int Import_DBC(TCAN_Frames& frames, const std::filesystem::path& file, const TImport_Options& options,
               const TMessage_Catalog& catalog, std::vector<std::string>& skipped)
{
    const TDBC_File database = Read_DBC_File(file);
    for (const auto& warning : database.warnings)
        skipped.push_back(Message_Text(catalog, {msg::kDBC_Skipped, {Message_Text(catalog, warning.text)}}));
    std::vector<const TDBC_Message*> picked;
    std::set<std::string> found;
    for (const auto& message : database.messages)
        if (!options.messages || options.messages->count(message.name)) {
            found.insert(message.name);
            if (const auto why = DBC_Not_For_Converter(message))
                skipped.push_back(Message_Text(catalog, {msg::kDBC_Skipped, {Message_Text(catalog, *why)}}));
            else
                picked.push_back(&message);
        }
    if (options.messages)
        for (const auto& name : *options.messages)
            if (!found.count(name)) throw std::runtime_error("The CAN database holds no message named " + name);
    if (picked.empty()) throw Catalog_Error(msg::kDBC_Nothing_To_Import, {Utf8_From_Path(file)});
    TCAN_DBC_Import how;
    how.start = options.start.value_or(CAN_First_Free_Position(frames));
    const auto rows = CAN_Rows_From_DBC(frames.Desc(), picked, how);
    // The rows are appended to a copy first: the table changes only when the
    // rows fit and pass the table's check.
    TCAN_Frames copy(frames.Desc());
    copy.Table() = frames.Table();
    CAN_Append_Rows(copy, rows);
    for (const auto& finding : CAN_Check_All(copy, catalog))
        if (finding.severity == TCAN_Severity::Error) throw std::runtime_error(finding.message);
    CAN_Append_Rows(frames, rows);
    return static_cast<int>(rows.size());
}

// The kind of file an extension (with its dot, any case) stands for. Every
// kind of file the tables are exchanged as is named here and nowhere else.
std::optional<TTable_Exchange> Table_Exchange_For(const std::string& extension)
{
    const std::string kind = Upper_Ascii(extension);
    if (kind == ".CSV") return TTable_Exchange{Export_CSV, Import_CSV, false};
    if (kind == ".DBC") return TTable_Exchange{CAN_Export_DBC, Import_DBC, true};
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
        std::vector<TMessage_Text> warnings;
        const std::string text = kind.Export(frames, warnings);
        Write_File_Atomic(file, text);
        for (const auto& warning : warnings) io.err << "Warning: " << Message_Text(catalog, warning) << "\n";
    } catch (const std::exception& e) {
        io.err << Error_Message(catalog, e) << "\n";
        return 1;
    }
    io.out << "Exported " << Count_Text(static_cast<std::size_t>(frames.Rows_In_Use()), "row", "rows") << " of "
           << Utf8_From_Path(project_file.filename()) << " to " << file_arg << "\n";
    return 0;
}

int Import_Table(TCAN_Frames& frames, const std::filesystem::path& project_file, const TTable_Exchange& kind,
                 const std::filesystem::path& file, const std::string& file_arg, const TImport_Options& options,
                 Cli_Io& io)
{
    const TMessage_Catalog catalog;
    try {
        if (frames.Load_File(project_file).status == TCAN_Load_Result::TStatus::Unreadable) {
            // The dialog asks before it replaces a file it could not read; here nobody can be asked.
            io.err << frames.Replace_Unreadable_Message(catalog, project_file)
                   << "\nNothing was imported: repair or remove the file first.\n";
            return 1;
        }
        frames.Apply_Texts(catalog);  // a header may name columns by their shown headers
        std::vector<std::string> skipped;
        const int rows = kind.Import(frames, file, options, catalog, skipped);
        for (const auto& line : skipped) io.err << line << "\n";
        frames.Save_File(project_file);
        io.out << "Imported " << Count_Text(static_cast<std::size_t>(rows), "row", "rows") << " from " << file_arg
               << " into " << Utf8_From_Path(project_file.filename()) << "\n";
    } catch (const TCAN_Empty_File& e) {
        io.err << Error_Message(catalog, e) << "\nGive --replace-with-empty to empty the table.\n";
        return 1;
    } catch (const std::exception& e) {
        io.err << Error_Message(catalog, e) << "\n";
        return 1;
    }
    return 0;
}

// Takes --messages, --start and --replace-with-empty out of the arguments; false on a bad value.
bool Take_Import_Options(std::vector<std::string>& args, TImport_Options& options, Cli_Io& io)
{
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--messages" || a == "--start") && i + 1 >= args.size()) {
            io.err << a << " needs a value\n";
            return false;
        }
        if (a == "--replace-with-empty") {
            options.replace_with_empty = true;
        } else if (a == "--messages") {
            std::set<std::string> names;
            std::stringstream list(args[++i]);
            for (std::string name; std::getline(list, name, ',');)
                if (!Trim(name).empty()) names.insert(Trim(name));
            options.messages = std::move(names);
        } else if (a == "--start") {
            const auto start = Parse_Int_Text(args[++i]);
            if (!start || *start < 0) {
                io.err << "--start needs a position from 0: " << args[i] << "\n";
                return false;
            }
            options.start = *start;
        } else {
            rest.push_back(a);
        }
    }
    args = std::move(rest);
    return true;
}

int Run_Can(const std::vector<std::string>& arguments, Cli_Io& io)
{
    std::vector<std::string> args = arguments;
    TImport_Options options;
    if (!Take_Import_Options(args, options, io)) {
        io.err << kUsage;
        return 2;
    }
    if (args.size() != 4 || (args[0] != "export" && args[0] != "import") ||
        (args[2] != "receive" && args[2] != "send")) {
        io.err << kUsage;
        return 2;
    }
    const auto found = Folder_Argument(args[1], kUsage, "Not a project folder: ", io);
    if (!found) return 2;
    const auto& folder = *found;
    const auto file = Path_From_Utf8(args[3]);
    const auto kind = Table_Exchange_For(Utf8_From_Path(file.extension()));
    if (!kind) {
        io.err << "Unknown file kind: " << args[3] << " (a table is exchanged as .csv or .dbc)\n";
        return 2;
    }
    if ((options.messages || options.start) && (args[0] != "import" || !kind->takes_options)) {
        io.err << "--messages and --start are for importing a .dbc file\n" << kUsage;
        return 2;
    }
    if (options.replace_with_empty && (args[0] != "import" || kind->takes_options)) {
        io.err << "--replace-with-empty is for importing a .csv file\n" << kUsage;
        return 2;
    }

    std::optional<TProject_Lock> lock;
    if (args[0] == "import") {
        lock = Lock_For_Writing(folder, io);
        if (!lock) return 2;
    }
    TApp_State state;
    state.Project_Folder = folder;
    state.Set_Files();
    const bool send = args[2] == "send";
    const auto& project_file = send ? state.Files.CAN_Send_File : state.Files.CAN_Rec_File;
    TCAN_Frames frames(send ? Transmit_CAN_Desc() : Receive_CAN_Desc());
    if (options.start && *options.start >= frames.Desc().max_byte) {
        io.err << "--start needs a position from 0 to " << frames.Desc().max_byte - 1 << ": " << *options.start << "\n";
        return 2;
    }
    return args[0] == "export" ? Export_Table(frames, project_file, *kind, file, args[3], io)
                               : Import_Table(frames, project_file, *kind, file, args[3], options, io);
}

const Cli_Command_Registration kRegistration{Cli_Command{
    "can",
    "can export|import PROJECT_FOLDER receive|send FILE.csv|FILE.dbc [--replace-with-empty] [--messages NAME,...] "
    "[--start POSITION]",
    "export a project's CAN frame table to CSV or DBC; import a CSV file in its place, or append the messages of a "
    "DBC file as rows (checked before it is saved)",
    Run_Can}};

}  // namespace

}  // namespace cfq::cli
