// cfq4410-cli check PROJECT_FOLDER [--json]: runs every check of every project
// file without a display, as the dialogs would on OK and the compile would:
// ParGen.xml, both CAN frame files (every error of each, then the warnings over
// both), the network file as the network dialog reads it, and the compile
// itself in memory (nothing is written). One line per finding, then a count.
// Exit status: 0 no error (warnings allowed), 1 an error stands, 2 usage or
// not a project folder.
#include "cli/cli_command.h"
#include "cli/cli_json.h"

#include "core/messages/message_catalog.h"
#include "core/project/project_findings.h"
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

std::string Name_Of(const project::TFinding& f) { return Utf8_From_Path(f.File.filename()); }

Json_Value Lines_Json(const std::vector<project::TFinding>& findings, project::TSeverity severity)
{
    Json_Value list = Json_Value::Array();
    for (const auto& f : findings) {
        if (f.Severity != severity) continue;
        list.Append(Json_Value::Object({{"file", Name_Of(f)},
                                        {"row", f.Row > 0 ? Json_Value(f.Row) : Json_Value()},
                                        {"column", f.Column.empty() ? Json_Value() : Json_Value(f.Column)},
                                        {"message", f.Text}}));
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
    const auto lines = project::Check_Project(folder, catalog);
    const auto count = [&lines](project::TSeverity severity) {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [severity](const auto& l) { return l.Severity == severity; }));
    };
    const auto errors = count(project::TSeverity::Error);
    const auto notes = count(project::TSeverity::Information);
    if (json) {
        io.out << Json_Text(Json_Value::Object({{"errors", Lines_Json(lines, project::TSeverity::Error)},
                                                {"warnings", Lines_Json(lines, project::TSeverity::Warning)},
                                                {"notes", Lines_Json(lines, project::TSeverity::Information)}}));
    } else {
        for (const auto& l : lines) {
            const char* kind = l.Is_Error()                                    ? "error: "
                               : l.Severity == project::TSeverity::Information ? "note: "
                                                                               : "warning: ";
            io.out << kind << Name_Of(l) << ": " << l.Text << "\n";
        }
        io.out << "Checked " << folder_arg << ": " << Count_Text(errors, "error", "errors") << ", "
               << Count_Text(count(project::TSeverity::Warning), "warning", "warnings");
        if (notes > 0) io.out << ", " << Count_Text(notes, "note", "notes");
        io.out << "\n";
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
