// cfq4410-cli replay PROJECT_FOLDER [--banks DIR] [--can FILE.log] [--inputs
// FILE.csv] [--until SECONDS] [--out DIR] [--interface NAME] [--json]: the dry
// run of a project's banks without hardware. A CAN log is played through the
// receive rules (outputs.csv: each submodule's output data whenever a frame
// changes it), an input timeline through the send rules (sent.log: the frames
// sent, in the log form the CAN tools play onto a bus); then a summary.
// Exit status: 0 replayed, 1 a bank or input file cannot be read or an output
// file cannot be written, 2 usage.
#include "cli/cli_command.h"
#include "cli/cli_json.h"

#include "core/can/can_log.h"
#include "core/image/replay.h"
#include "core/messages/error_message.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/project/project_map.h"
#include "core/project/project_replay.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cfq::cli {

namespace {

// Shown for every parse failure, including a repeated option or a bad --interface or --until
// value.
const char* const kUsage =
    "Usage: cfq4410-cli replay PROJECT_FOLDER [--banks DIR] [--can FILE.log] [--inputs FILE.csv] [--until SECONDS] "
    "[--out DIR] [--interface NAME] [--json]\n"
    "  (at least one of --can and --inputs)\n";

struct Replay_Arguments {
    std::string project;
    // Empty means the project's bin folder, where bank1.bin and bank2.bin must both exist.
    std::string banks;
    std::string can;
    std::string inputs;
    // Empty means the project's replay folder; it is created if needed before the files are
    // written.
    std::string out;
    // Used when --interface is not given; the name goes into the replay options for the sent log.
    std::string interface = "can0";
    // Microseconds, as Parse_Seconds yields them; unset means no limit is passed to the replay.
    std::optional<std::int64_t> until;
    bool json = false;
};

// Each option is accepted at most once. A repeat fails its guard, falls to the last branch and
// yields nullopt, which the caller turns into the usage text.
std::optional<Replay_Arguments> Parse_Arguments(const std::vector<std::string>& args)
{
    Replay_Arguments a;
    bool interface_set = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--json" && !a.json) {
            a.json = true;
        } else if (arg == "--banks" && has_value && a.banks.empty()) {
            a.banks = args[++i];
        } else if (arg == "--can" && has_value && a.can.empty()) {
            a.can = args[++i];
        } else if (arg == "--inputs" && has_value && a.inputs.empty()) {
            a.inputs = args[++i];
        } else if (arg == "--out" && has_value && a.out.empty()) {
            a.out = args[++i];
        } else if (arg == "--interface" && has_value && !interface_set) {
            a.interface = args[++i];
            // Set separately because a.interface is never empty, so its emptiness cannot mark the
            // option as seen.
            interface_set = true;
            // An interface name is rejected when it is empty or holds a space, a tab, '#', '(' or
            // ')'.
            if (a.interface.empty() || a.interface.find_first_of(" \t#()") != std::string::npos) return std::nullopt;
        } else if (arg == "--until" && has_value && !a.until) {
            std::int64_t micros = 0;
            // A value that Parse_Seconds rejects makes the whole parse fail rather than being
            // ignored.
            if (!Parse_Seconds(args[++i], micros)) return std::nullopt;
            a.until = micros;
        } else if (!arg.starts_with("--") && a.project.empty()) {
            a.project = arg;
        } else {
            return std::nullopt;
        }
    }
    // A project and at least one of --can and --inputs are required.
    if (a.project.empty() || (a.can.empty() && a.inputs.empty())) return std::nullopt;
    return a;
}

Json_Value Texts_Json(const std::vector<std::string>& texts)
{
    Json_Value array = Json_Value::Array();
    for (const auto& t : texts) array.Append(t);
    return array;
}

Json_Value Summary_Json(const TReplay& replay, const TReplay_Result& r, const Replay_Arguments& a,
                        const std::vector<std::string>& warnings, const std::vector<std::string>& written,
                        const TMessage_Catalog& catalog)
{
    const auto& frames = replay.Map().Layout.Frames;
    Json_Value o = Json_Value::Object({{"warnings", Texts_Json(warnings)}, {"written", Texts_Json(written)}});
    // Builds the entry for frame rule f from its row, its identifier text and its count in
    // r.Frames, which is indexed like the layout's frames.
    const auto rule = [&](std::size_t f) {
        return Json_Value::Object({{"row", frames[f].Row},
                                   {"cobid", Identifier_Text(frames[f].Identifier, frames[f].Extended)},
                                   {"frames", r.Frames[f]}});
    };
    // The log section, the received rules, the unmatched identifiers and the timeouts appear only
    // when a CAN log was replayed.
    if (r.Log_Given) {
        std::vector<std::string> problems;
        for (const auto& p : r.Log_Problems)
            problems.push_back(Message_Text(catalog, CAN_Log_Problem_Text(p, catalog)));
        o.Set("log", Json_Value::Object({{"file", a.can},
                                         {"read", r.Log.Read},
                                         {"used", r.Log.Used},
                                         {"skipped", r.Log.Skipped()},
                                         {"remote", r.Log.Remote},
                                         {"error", r.Log.Error},
                                         {"fd", r.Log.FD},
                                         {"bad", r.Log.Bad},
                                         {"numbered", r.Log.Numbered},
                                         {"problems", Texts_Json(problems)},
                                         {"more_problems", r.Log_More_Problems}}));
        Json_Value received = Json_Value::Array();
        for (std::size_t f = 0; f < frames.size(); ++f)
            if (!frames[f].Send) received.Append(rule(f).Set("short", r.Short_Frames[f]));
        o.Set("received", std::move(received));
        Json_Value unmatched = Json_Value::Array();
        for (const auto& u : r.Unmatched)
            unmatched.Append(
                Json_Value::Object({{"cobid", Identifier_Text(u.Identifier, u.Extended)}, {"frames", u.Frames}}));
        o.Set("unmatched", std::move(unmatched));
        Json_Value timeouts = Json_Value::Array();
        for (const auto& t : r.Timeouts) {
            // t.Frame is an index into the layout's frames, used to report that rule's row,
            // identifier and timeout.
            const auto& frame = frames[static_cast<std::size_t>(t.Frame)];
            timeouts.Append(Json_Value::Object({{"time", Seconds_Text(t.Micros)},
                                                {"row", frame.Row},
                                                {"cobid", Identifier_Text(frame.Identifier, frame.Extended)},
                                                {"timeout_ms", frame.TimeOut}}));
        }
        o.Set("timeouts", std::move(timeouts));
        o.Set("output_changes", r.Output_Changes);
    }
    if (r.Inputs_Given) {
        std::vector<std::string> problems;
        for (const auto& p : r.Input_Problems) problems.push_back(Message_Text(catalog, p));
        o.Set("inputs", Json_Value::Object({{"file", a.inputs},
                                            {"read", r.Inputs_Read},
                                            {"used", r.Inputs_Used},
                                            {"skipped", r.Inputs_Read - r.Inputs_Used},
                                            {"problems", Texts_Json(problems)}}));
        Json_Value sent = Json_Value::Array();
        for (std::size_t f = 0; f < frames.size(); ++f)
            if (frames[f].Send) sent.Append(rule(f));
        o.Set("sent", std::move(sent));
        o.Set("sent_frames", r.Sent_Frames);
    }
    std::vector<std::string> notes;
    // Notes are always present and depend on whether an input timeline was given.
    for (const auto& n : replay.Notes(r.Inputs_Given, catalog)) notes.push_back(Message_Text(catalog, n));
    o.Set("notes", Texts_Json(notes));
    return o;
}

int Run_Replay(const std::vector<std::string>& args, Cli_Io& io)
{
    const auto parsed = Parse_Arguments(args);
    if (!parsed) {
        io.err << kUsage;
        return 2;
    }
    const Replay_Arguments& a = *parsed;
    const auto project = Folder_Argument(a.project, kUsage, "Not a project folder: ", io);
    if (!project) return 2;
    const TMessage_Catalog english;
    const auto banks = a.banks.empty() ? *project / "bin" : Path_From_Utf8(a.banks);
    std::error_code ec;
    // Both bank files must exist. With the error_code overload an error counts as missing, and it
    // is reported with status 1, not thrown.
    if (!std::filesystem::exists(banks / "bank1.bin", ec) || !std::filesystem::exists(banks / "bank2.bin", ec)) {
        io.err << Message_Text(english, {msg::kReplay_No_Banks, {Utf8_From_Path(banks)}}) << "\n";
        return 1;
    }
    std::vector<std::string> warnings;
    // Each project file newer than the banks gives a warning on the error stream; in JSON mode it
    // is also included in the output.
    for (const auto& file : project::Files_Newer_Than_Banks(*project, banks))
        warnings.push_back(Message_Text(
            english,
            {msg::kReplay_Banks_Older, {Utf8_From_Path(file.lexically_relative(*project)), Utf8_From_Path(banks)}}));
    for (const auto& w : warnings) io.err << "warning: " << w << "\n";

    // A bank pair or an input file that cannot be read ends here with its message (status 1).
    const TReplay replay(project::Map_Bank_Files(banks, english));
    TReplay_Options options;
    options.Until_Micros = a.until;
    options.Interface = a.interface;
    TReplay_Result result;
    // Both input files are read whole up to kMax_Log_File_Bytes. The log and the timeline share
    // one options value and one result.
    if (!a.can.empty()) replay.Replay_Log(Read_Whole_File(Path_From_Utf8(a.can), kMax_Log_File_Bytes), options, result);
    if (!a.inputs.empty())
        replay.Replay_Inputs(
            replay.Read_Inputs(Read_Whole_File(Path_From_Utf8(a.inputs), kMax_Log_File_Bytes), english), options,
            result);

    const auto out = a.out.empty() ? *project / "replay" : Path_From_Utf8(a.out);
    std::vector<std::string> written;
    try {
        // A failure to create the folder is held in ec and not thrown; it then surfaces as a
        // File_Write_Error when the first file is written.
        std::filesystem::create_directories(out, ec);
        // outputs.csv is written only when a log was given, and sent.log only when inputs were
        // given, each replacing the whole file at once.
        if (result.Log_Given) {
            const auto file = out / "outputs.csv";
            Write_File_Atomic(file, result.Outputs_Csv);
            written.push_back(Message_Text(english, {msg::kReplay_Outputs_Written,
                                                     {std::to_string(result.Output_Changes), Utf8_From_Path(file)}}));
        }
        if (result.Inputs_Given) {
            const auto file = out / "sent.log";
            Write_File_Atomic(file, result.Sent_Log);
            written.push_back(Message_Text(
                english, {msg::kReplay_Sent_Written, {std::to_string(result.Sent_Frames), Utf8_From_Path(file)}}));
        }
    } catch (const File_Write_Error& e) {
        io.err << Error_Message(english, e) << "\n";
        return 1;
    }
    // The JSON summary replaces the text summary, and the written-file lines appear inside it.
    if (a.json) {
        io.out << Json_Text(Summary_Json(replay, result, a, warnings, written, english));
        return 0;
    }
    for (const auto& line : Replay_Summary_Lines(replay, result, a.can, a.inputs, english)) io.out << line << "\n";
    for (const auto& line : written) io.out << line << "\n";
    return 0;
}

// Supplies the command name, its synopsis, a one-line help text and Run_Replay as the handler.
const Cli_Command_Registration kRegistration{Cli_Command{
    "replay",
    "replay PROJECT_FOLDER [--banks DIR] [--can FILE.log] [--inputs FILE.csv] [--until SECONDS] [--out DIR] "
    "[--interface NAME] [--json]",
    "dry run of the banks without hardware: a CAN log through the receive rules (outputs.csv), device inputs over "
    "time through the send rules (sent.log), and a summary",
    Run_Replay}};

}  // namespace

}  // namespace cfq::cli
