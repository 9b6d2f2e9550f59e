// cfq4410-cli map PROJECT_FOLDER | --banks DIR [--json | --csv] [--html FILE]
// [--trace ID#DATA]: the converter's two process images position by position
// (who writes each byte, who reads it) with the map's findings, of a project
// compiled in memory or of a pair of bank files; or where the bytes of one
// received CAN frame go. Exit status: 0 mapped (findings do not fail), 1 the
// project does not compile, the banks cannot be read, the page cannot be
// written or no rule takes the traced frame, 2 usage.
#include "cli/cli_command.h"
#include "cli/cli_json.h"

#include "core/can/can_table_text.h"
#include "core/messages/error_message.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_numbers.h"
#include "core/project/map_html.h"
#include "core/project/project_map.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace cfq::cli {

namespace {

// The same synopsis goes to the error stream on every usage failure: an argument list
// Parse_Arguments rejects, a trace that does not parse as a frame, and a folder that
// Folder_Argument refuses.
const char* const kUsage =
    "Usage: cfq4410-cli map PROJECT_FOLDER | --banks DIR [--json | --csv] [--html FILE] [--trace ID#DATA]\n";

// An empty string stands for an option that was not given; the parser and Run_Map test emptiness
// rather than keeping a separate flag for each option.
struct Map_Arguments {
    std::string project;
    std::string banks;
    std::string html;
    std::string trace;
    bool json = false;
    bool csv = false;
};

// The arguments, or nothing when they do not make a command line of map.
std::optional<Map_Arguments> Parse_Arguments(const std::vector<std::string>& args)
{
    Map_Arguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that takes a value but comes last has no value, so it fails its own branch and
        // ends in the final else; for example ["P", "--html"] is rejected because "--html" starts
        // with "--".
        const bool has_value = i + 1 < args.size();
        // Each branch also requires that its option has not been seen yet, so a repeated "--json"
        // or a second "--banks" falls through to the rejecting else.
        if (arg == "--json" && !a.json) {
            a.json = true;
        } else if (arg == "--csv" && !a.csv) {
            a.csv = true;
        } else if (arg == "--banks" && has_value && a.banks.empty()) {
            // The pre-increment consumes the value, so the next pass does not read it again as a
            // project folder.
            a.banks = args[++i];
        } else if (arg == "--html" && has_value && a.html.empty()) {
            a.html = args[++i];
        } else if (arg == "--trace" && has_value && a.trace.empty()) {
            a.trace = args[++i];
        } else if (!arg.starts_with("--") && a.project.empty()) {
            a.project = arg;
        } else {
            return std::nullopt;
        }
    }
    // One source; one output format; a trace is printed alone.
    if (a.project.empty() == a.banks.empty() || (a.json && a.csv) || (!a.trace.empty() && (a.csv || !a.html.empty())))
        return std::nullopt;
    // Examples: "P --trace 181#11 --json" passes; "P --trace 181#11 --csv" and "--banks D P" are
    // rejected, the latter because both sources are set.
    return a;
}

// Always gives four characters, so the eight-byte buffer leaves room for the terminator; for
// example 10 becomes "0x0A".
std::string Hex_Byte(std::uint8_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(value));
    return text;
}

// ---------------------------------------------------------------- the ends

const char* Role_Name(network::TImage_Role role)
{
    // Data and any value outside the listed cases reach the final return and give "data".
    switch (role) {
    case network::TImage_Role::Provider_Status: return "provider status";
    case network::TImage_Role::Consumer_Status: return "consumer status";
    case network::TImage_Role::Data: break;
    }
    return "data";
}

// One writer or reader as the JSON and the CSV give it.
struct End_Fields {
    // CAN decides which group of fields is filled; the other group keeps its zeros and empty
    // strings, and Map_Csv prints blanks for those numbers rather than zeros.
    bool CAN = false;
    int Byte = 0;  // device: from 0 within the role; CAN: 1 to 8
    // A device's byte.
    int Device = 0;  // from 1
    std::string Station;
    int Slot = 0;
    int Subslot = 0;
    std::string Module;
    std::string Submodule;
    std::string Role;
    std::vector<std::string> Flags;
    // A CAN rule's byte.
    std::string Table;
    int Row = 0;
    std::string Cobid;
    std::string Mnemonic;
};

// The end only holds indices into map.Layout: a CAN end names a frame, a device end names a device
// and one of its subslots. The .at lookups throw std::out_of_range for an index outside the
// layout. A CAN end returns before any device field is touched.
End_Fields Fields_Of(const TImage_Map& map, const TImage_End& end, const TMessage_Catalog& catalog)
{
    End_Fields f;
    f.CAN = end.CAN;
    f.Byte = end.Byte;
    if (end.CAN) {
        const auto& frame = map.Layout.Frames.at(static_cast<std::size_t>(end.Frame));
        f.Table = frame.Send ? "send" : "receive";
        f.Row = frame.Row;
        f.Cobid = Identifier_Text(frame.Identifier, frame.Extended);
        f.Mnemonic = frame.Mnemonic;
        return f;
    }
    const auto& device = map.Layout.Devices.at(static_cast<std::size_t>(end.Device));
    const auto& subslot = device.Subslots.at(static_cast<std::size_t>(end.Subslot));
    f.Device = device.Number;
    f.Station = device.Station;
    f.Slot = subslot.Slot;
    f.Subslot = subslot.Subslot;
    f.Module = subslot.Module;
    f.Submodule = subslot.Submodule;
    f.Role = Role_Name(end.Role);
    // The subslot's option bits become names through the catalog; these are the flags that the
    // JSON and CSV output show.
    f.Flags = Option_Names(subslot.Options, catalog);
    return f;
}

// The "kind" key tells the two shapes apart: a CAN object carries only table, row, cobid, byte and
// mnemonic, and a device object carries only the device keys.
Json_Value End_Json(const TImage_Map& map, const TImage_End& end, const TMessage_Catalog& catalog)
{
    const End_Fields f = Fields_Of(map, end, catalog);
    if (f.CAN)
        return Json_Value::Object({{"kind", "can"},
                                   {"table", f.Table},
                                   {"row", f.Row},
                                   {"cobid", f.Cobid},
                                   {"byte", f.Byte},
                                   {"mnemonic", f.Mnemonic}});
    Json_Value flags = Json_Value::Array();
    for (const auto& name : f.Flags) flags.Append(name);
    return Json_Value::Object({{"kind", "device"},
                               {"device", f.Device},
                               {"station", f.Station},
                               {"slot", f.Slot},
                               {"subslot", f.Subslot},
                               {"module", f.Module},
                               {"submodule", f.Submodule},
                               {"byte", f.Byte},
                               {"role", f.Role},
                               {"flags", std::move(flags)}});
}

// Keeps the order of the ends; an empty list gives an empty JSON array.
Json_Value Ends_Json(const TImage_Map& map, const std::vector<TImage_End>& ends, const TMessage_Catalog& catalog)
{
    Json_Value list = Json_Value::Array();
    for (const auto& end : ends) list.Append(End_Json(map, end, catalog));
    return list;
}

// ---------------------------------------------------------------- the map

bool Used(const TImage_Cell& cell) { return !cell.Writers.empty() || !cell.Readers.empty(); }

// Only used positions are listed, so the "position" numbers can have gaps. "size" is the full
// image size, and "used" is whatever image.Used() reports.
Json_Value Image_Json(const TImage_Map& map, const TProcess_Image& image, const TMessage_Catalog& catalog)
{
    Json_Value positions = Json_Value::Array();
    for (int p = 0; p < image.Size; ++p) {
        const auto& cell = image.Cells[static_cast<std::size_t>(p)];
        if (!Used(cell)) continue;
        positions.Append(Json_Value::Object({{"position", p},
                                             {"writers", Ends_Json(map, cell.Writers, catalog)},
                                             {"readers", Ends_Json(map, cell.Readers, catalog)}}));
    }
    return Json_Value::Object({{"size", image.Size}, {"used", image.Used()}, {"positions", std::move(positions)}});
}

// Findings keep map order. "information" marks a note rather than a warning, the same test
// Print_Map applies.
std::string Map_Json(const TImage_Map& map, const TMessage_Catalog& catalog)
{
    Json_Value findings = Json_Value::Array();
    for (const auto& f : map.Findings)
        findings.Append(Json_Value::Object({{"kind", Map_Finding_Kind_Name(f.Kind)},
                                            {"text", Message_Text(catalog, f.Text)},
                                            {"information", f.Information}}));
    return Json_Text(Json_Value::Object({{"input", Image_Json(map, map.Input, catalog)},
                                         {"output", Image_Json(map, map.Output, catalog)},
                                         {"findings", std::move(findings)}}));
}

// The separator goes only between parts, so {"a", "b"} with "; " gives "a; b", one part comes back
// as it is, and no parts give "".
std::string Join(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

// Writes one row per end, not one per position. A position with two writers and one reader gives
// three rows, and an unused position gives none. The header comes first, then input rows before
// output rows, with writers before readers at each position.
std::string Map_Csv(const TImage_Map& map, const TMessage_Catalog& catalog)
{
    std::vector<std::vector<std::string>> rows = {{"image", "position", "direction", "kind", "device", "station",
                                                   "slot", "subslot", "module", "submodule", "role", "flags", "table",
                                                   "row", "cobid", "mnemonic", "byte"}};
    for (const auto* image : {&map.Input, &map.Output})
        for (int p = 0; p < image->Size; ++p) {
            const auto& cell = image->Cells[static_cast<std::size_t>(p)];
            for (const bool writers : {true, false})
                for (const auto& end : writers ? cell.Writers : cell.Readers) {
                    const End_Fields f = Fields_Of(map, end, catalog);
                    // A CAN end has no device, slot or subslot, so these columns stay empty; the
                    // row column is filled only for CAN ends.
                    const auto number = [&f](int n) { return f.CAN ? std::string() : std::to_string(n); };
                    rows.push_back({image->Input ? "input" : "output", std::to_string(p), writers ? "writer" : "reader",
                                    f.CAN ? "can" : "device", number(f.Device), f.Station, number(f.Slot),
                                    number(f.Subslot), f.Module, f.Submodule, f.Role, Join(f.Flags, "; "), f.Table,
                                    f.CAN ? std::to_string(f.Row) : std::string(), f.Cobid, f.Mnemonic,
                                    std::to_string(f.Byte)});
                }
        }
    return Format_Delimited(rows, ',');
}

// An empty side prints "nothing", so a position that is read but never written shows as "nothing
// -> ...".
std::string Ends_Text(const TImage_Map& map, const std::vector<TImage_End>& ends, const TMessage_Catalog& catalog)
{
    if (ends.empty()) return "nothing";
    std::vector<std::string> texts;
    for (const auto& end : ends) texts.push_back(End_Text(map, end, catalog));
    return Join(texts, "; ");
}

// Per image a line of its use, then a line per used position: "12  writers
// -> readers  [flags]"; then the findings and a count.
void Print_Map(const TImage_Map& map, const std::string& name, const TMessage_Catalog& catalog, std::ostream& out)
{
    for (const auto* image : {&map.Input, &map.Output}) {
        out << Message_Text(catalog, {image->Input ? msg::kMap_Input_Used : msg::kMap_Output_Used,
                                      {std::to_string(image->Used()), std::to_string(image->Size)}})
            << "\n";
        for (int p = 0; p < image->Size; ++p) {
            const auto& cell = image->Cells[static_cast<std::size_t>(p)];
            if (!Used(cell)) continue;
            char number[16];
            // The position is right-aligned in six columns, so 12 prints as four spaces and "12"
            // and the arrows line up.
            std::snprintf(number, sizeof number, "%6d", p);
            out << number << "  " << Ends_Text(map, cell.Writers, catalog) << " -> "
                << Ends_Text(map, cell.Readers, catalog);
            // The flags of every device end at the position, writers and readers alike, are ORed
            // together, so a shared option is printed only once; CAN ends add none.
            int options = 0;
            for (const bool writers : {true, false})
                for (const auto& end : writers ? cell.Writers : cell.Readers)
                    if (!end.CAN)
                        options |= map.Layout.Devices[static_cast<std::size_t>(end.Device)]
                                       .Subslots[static_cast<std::size_t>(end.Subslot)]
                                       .Options;
            if (options != 0) out << "  [" << Join(Option_Names(options, catalog), ", ") << "]";
            out << "\n";
        }
    }
    // Each informational finding adds one through the bool, so warnings are the total minus notes;
    // with three findings of which one is information, Count_Text receives 2 warnings and 1 note.
    std::size_t notes = 0;
    for (const auto& f : map.Findings) {
        notes += f.Information;
        out << (f.Information ? "note: " : "warning: ") << Message_Text(catalog, f.Text) << "\n";
    }
    // The name here is the folder argument as typed, not the normalized folder name that the HTML
    // page receives.
    out << "Mapped " << name << ": " << Count_Text(map.Findings.size() - notes, "warning", "warnings") << ", "
        << Count_Text(notes, "note", "notes") << "\n";
}

// ---------------------------------------------------------------- the trace

// The steps of a trace in runs of one rule each.
std::vector<std::vector<TTrace_Step>> By_Rule(const std::vector<TTrace_Step>& steps)
{
    // Only neighbouring steps with the same frame index are grouped, so frames 4, 4, 7, 4 give
    // three runs: [4, 4], [7], [4]. Every run gets its first step as soon as it is created, so
    // front() always has an element.
    std::vector<std::vector<TTrace_Step>> rules;
    for (const auto& step : steps) {
        if (rules.empty() || rules.back().front().Frame != step.Frame) rules.emplace_back();
        rules.back().push_back(step);
    }
    return rules;
}

// Bytes are separated by single spaces: {0x11, 0x22} gives "0x11 0x22", and no data gives "".
std::string Data_Text(const std::vector<std::uint8_t>& data)
{
    std::vector<std::string> bytes;
    for (const auto b : data) bytes.push_back(Hex_Byte(b));
    return Join(bytes, " ");
}

// Each run becomes one rule object, always from the receive table. A byte the frame lacks gets a
// null value, and a step without an output position, marked by a negative Position, gets a null
// position.
std::string Trace_Json(const TImage_Map& map, const TCAN_Frame_Text& frame, const std::vector<TTrace_Step>& steps,
                       const TMessage_Catalog& catalog)
{
    Json_Value rules = Json_Value::Array();
    for (const auto& run : By_Rule(steps)) {
        const auto& rule = map.Layout.Frames.at(static_cast<std::size_t>(run.front().Frame));
        Json_Value bytes = Json_Value::Array();
        for (const auto& step : run)
            bytes.Append(
                Json_Value::Object({{"byte", step.Can_Byte},
                                    {"value", step.Present ? Json_Value(step.Value) : Json_Value()},
                                    {"position", step.Position >= 0 ? Json_Value(step.Position) : Json_Value()},
                                    {"readers", Ends_Json(map, step.Readers, catalog)}}));
        rules.Append(Json_Value::Object({{"table", "receive"},
                                         {"row", rule.Row},
                                         {"cobid", Identifier_Text(rule.Identifier, rule.Extended)},
                                         {"mnemonic", rule.Mnemonic},
                                         {"bytes", std::move(bytes)}}));
    }
    return Json_Text(Json_Value::Object({{"cobid", Identifier_Text(frame.Identifier, frame.Extended)},
                                         {"data", Data_Text(frame.Data)},
                                         {"rules", std::move(rules)}}));
}

// The frame, then per rule that takes it a line per data byte: "byte 1 =
// 0x11 -> output position 2 -> the device byte it reaches"; a byte the
// frame is too short for is "byte 3 (not in the frame)".
void Print_Trace(const TImage_Map& map, const TCAN_Frame_Text& frame, const std::vector<TTrace_Step>& steps,
                 const TMessage_Catalog& catalog, std::ostream& out)
{
    // The colon is left out when the frame has no data bytes, so the line ends after the count.
    out << "Frame " << Identifier_Text(frame.Identifier, frame.Extended) << ", "
        << Count_Text(frame.Data.size(), "data byte", "data bytes") << (frame.Data.empty() ? "" : ": ")
        << Data_Text(frame.Data) << "\n";
    for (const auto& run : By_Rule(steps)) {
        const auto& rule = map.Layout.Frames.at(static_cast<std::size_t>(run.front().Frame));
        out << Frame_Text(rule, catalog) << (rule.Mnemonic.empty() ? "" : " ") << rule.Mnemonic << ", length "
            << rule.Dim << ":\n";
        for (const auto& step : run) {
            out << "  byte " << step.Can_Byte << (step.Present ? " = " + Hex_Byte(step.Value) : " (not in the frame)");
            // A negative position means the byte reaches no output position; the line ends there
            // and the readers are not looked at.
            if (step.Position < 0) {
                out << " -> no position\n";
                continue;
            }
            out << " -> output position " << step.Position << " -> "
                << (step.Readers.empty() ? catalog.Message(msg::kMap_No_Reader) : Ends_Text(map, step.Readers, catalog))
                << "\n";
        }
    }
}

// ---------------------------------------------------------------- the command

int Run_Map(const std::vector<std::string>& args, Cli_Io& io)
{
    const auto parsed = Parse_Arguments(args);
    if (!parsed) {
        io.err << kUsage;
        return 2;
    }
    const Map_Arguments& a = *parsed;
    std::optional<TCAN_Frame_Text> frame;
    // The trace text is parsed before the folder is checked or anything is compiled, so a
    // malformed frame ends with usage status 2 at no cost.
    if (!a.trace.empty()) {
        frame = Parse_CAN_Frame_Text(a.trace);
        if (!frame) {
            io.err << "Not a CAN data frame: " << a.trace
                   << " (as a CAN log writes it: 3 hexadecimal digits of an 11-bit identifier or 8 of a 29-bit one, "
                      "'#' and up to 8 data bytes in hexadecimal, as 181#11223344)\n"
                   << kUsage;
            return 2;
        }
    }
    const bool banks = !a.banks.empty();
    // One call checks either source; only the folder and the error prefix differ. An empty result
    // ends with status 2.
    const auto folder =
        Folder_Argument(banks ? a.banks : a.project, kUsage, banks ? "No such folder: " : "Not a project folder: ", io);
    if (!folder) return 2;

    // Every message, finding and flag name of this command is rendered through this one default
    // catalog.
    const TMessage_Catalog english;
    std::optional<TImage_Map> map;
    if (banks) {
        map = project::Map_Bank_Files(*folder, english);  // a failure names the file and ends with status 1
    } else {
        auto mapped = project::Map_Project(*folder, english);
        // Without a map the compile failed. The offending file's name is prefixed only when the
        // compile result names one, and the status is 1.
        if (!mapped.Map) {
            const auto& compile = mapped.Compile;
            if (!compile.Error_File.empty()) io.err << Utf8_From_Path(compile.Error_File.filename()) << ": ";
            io.err << compile.Error_Message(english) << "\n";
            return 1;
        }
        map = std::move(mapped.Map);
    }
    // In trace mode the command returns here, so no map output is produced; the parser has already
    // refused --html and --csv together with --trace.
    if (frame) {
        const auto steps = Trace_Frame(*map, frame->Identifier, frame->Extended, frame->Data);
        // No steps means no enabled receive rule accepted the identifier, and this is reported
        // with status 1.
        if (steps.empty()) {
            io.err << "No enabled receive rule takes " << Identifier_Text(frame->Identifier, frame->Extended) << " ("
                   << (frame->Extended ? "29" : "11") << "-bit identifier).\n";
            return 1;
        }
        if (a.json)
            io.out << Trace_Json(*map, *frame, steps, english);
        else
            Print_Trace(*map, *frame, steps, english, io.out);
        return 0;
    }

    // The absolute, normalized path of "proj/" still ends in a separator and so has an empty file
    // name; stepping to the parent path recovers "proj".
    auto named = std::filesystem::absolute(*folder).lexically_normal();
    if (!named.has_filename()) named = named.parent_path();
    const std::string name = Utf8_From_Path(named.filename());
    // The page is written before anything goes to standard output, so a write failure returns 1
    // with the map unprinted.
    if (!a.html.empty()) {
        try {
            Write_File_Atomic(Path_From_Utf8(a.html), project::Map_Html(*map, name, english));
        } catch (const File_Write_Error& e) {
            io.err << Error_Message(english, e) << "\n";
            return 1;
        }
    }
    // The parser allows at most one of --json and --csv; with neither, the text form is printed.
    if (a.json)
        io.out << Map_Json(*map, english);
    else if (a.csv)
        io.out << Map_Csv(*map, english);
    else
        Print_Map(*map, banks ? a.banks : a.project, english, io.out);
    return 0;
}

// Binds the name "map" to Run_Map, with the synopsis (the same as kUsage) and a one-line help
// text.
const Cli_Command_Registration kRegistration{Cli_Command{
    "map", "map PROJECT_FOLDER | --banks DIR [--json | --csv] [--html FILE] [--trace ID#DATA]",
    "show who writes and who reads each process-image position, of a project or of bank files, with the findings; "
    "--html writes a page of both images, --trace follows one received CAN frame",
    Run_Map}};

}  // namespace

}  // namespace cfq::cli
