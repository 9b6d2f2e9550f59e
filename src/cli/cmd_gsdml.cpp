// cfq4410-cli gsdml [--json] FILE: decodes one device description and prints
// what the catalog and the network model take from it.
#include "cli/cli_command.h"
#include "cli/cli_json.h"

#include "core/gsdml/gsdml_model.h"
#include "core/messages/error_message.h"
#include "core/shell/atomic_file.h"
#include "core/shell/paths.h"
#include "core/shell/text_encoding.h"
#include "core/shell/xml_file.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::cli {

namespace {

using namespace cfq::gsdml;

// Formats eight uppercase hex digits after 0x, so 42 becomes 0x0000002A. The 16-byte buffer holds
// those ten characters and the terminating zero.
std::string Hex(std::uint32_t value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(value));
    return buf;
}

// What is printed, gathered once for both output forms.
struct Submodule_Row {
    // The entry's ID text. Port rows use the ID from Entry_ID.
    std::string id;
    // True only for port entries of the submodule list. Those rows leave api and both lengths at
    // 0.
    bool port = false;
    std::uint32_t ident = 0;
    std::uint32_t api = 0;
    // The input and output lengths come from the submodule's IOData through Get_Input and
    // Get_Output.
    int input_len = 0;
    int output_len = 0;
};

struct Dap_Row {
    std::string id, name, category, subcategory;
    std::uint32_t module_ident = 0;
    std::string fixed_in_slots, physical_slots;
    // Stays empty when the access point has no system-defined submodule list.
    std::vector<int> subslots;  // the interface's, then the ports'
};

struct Module_Row {
    std::string id, name;
    std::uint32_t module_ident = 0;
    std::vector<Submodule_Row> virtual_submodules;
};

// Builds a row for anything derived from TSubmoduleItemBase. The port flag is always false here.
Submodule_Row Row_Of(const TSubmoduleItemBase& s)
{
    return {s.ID.str(), false, s.SubmoduleIdentNumber, s.API, s.IOData.Get_Input(), s.IOData.Get_Output()};
}

// A module without a virtual submodule list gets an empty vector. Both output forms then print no
// submodule lines for it, or an empty array.
std::vector<Submodule_Row> Virtual_Rows(const std::unique_ptr<TVirtualSubmoduleList>& list)
{
    std::vector<Submodule_Row> rows;
    if (list)
        for (const auto& v : list->VirtualSubmoduleItelList) rows.push_back(Row_Of(v));
    return rows;
}

// One decoded file reduced to plain rows, so the text and JSON printers read the same data.
struct Report {
    bool ok = false;
    // Read from Decode_Failure whether or not decoding succeeded. The text form shows it only on
    // failure, but the JSON form always carries it.
    std::string reason;
    std::vector<Dap_Row> daps;
    std::vector<Module_Row> modules;
    std::vector<Submodule_Row> submodules;
};

// Each of the three lists of the application process is optional and is read only when present.
// Names, categories and subcategories are looked up in the external text list by their references.
Report Gather(const TGSDML& g, bool ok)
{
    Report rep;
    rep.ok = ok;
    rep.reason = g.Decode_Failure();
    const auto& ap = g.ProfileBody.ApplicationProcess;
    if (ap.DeviceAccessPointList) {
        for (const auto& d : ap.DeviceAccessPointList->DevAccPointItemList) {
            Dap_Row row{d.ID.str(),
                        g.GetString_ExternalTextList(d.ModuleInfo.Name),
                        g.GetString_ExternalTextList(d.ModuleInfo.CategoryRef),
                        g.GetString_ExternalTextList(d.ModuleInfo.SubCategory1Ref),
                        d.ModuleIdentNumber,
                        d.FixedInSlots.str(),
                        d.PhysicalSlots.str(),
                        {}};
            if (d.SystemDefinedSubmoduleList) {
                // The interface subslot is pushed before the port subslots, which gives the order
                // that the field's comment states.
                row.subslots.push_back(d.SystemDefinedSubmoduleList->InterfaceSubmoduleItem.SubslotNumber);
                for (const auto& p : d.SystemDefinedSubmoduleList->PortSubmoduleItemList)
                    row.subslots.push_back(p.SubslotNumber);
            }
            rep.daps.push_back(std::move(row));
        }
    }
    if (ap.ModuleList)
        for (const auto& m : ap.ModuleList->ModuleItemList)
            rep.modules.push_back({m.ID.str(), g.GetString_ExternalTextList(m.ModuleInfo.Name), m.ModuleIdentNumber,
                                   Virtual_Rows(m.VirtualSubmoduleList)});
    if (ap.SubmoduleList) {
        for (const auto& entry : ap.SubmoduleList->SubmoduleList) {
            // An entry of the submodule list is taken as a submodule when As_Submodule finds one.
            // Otherwise it is read as a port, and only its ID and ident number are kept.
            if (const auto* s = As_Submodule(entry))
                rep.submodules.push_back(Row_Of(*s));
            else
                rep.submodules.push_back({Entry_ID(entry).str(), true, As_Port(entry)->SubmoduleIdentNumber, 0, 0, 0});
        }
    }
    return rep;
}

void Print_Text(const TGSDML& g, const Report& rep, std::ostream& out)
{
    const auto& id = g.ProfileBody.DeviceIdentity;
    const auto& family = g.ProfileBody.DeviceFunction.Family;
    out << "Decode: " << (rep.ok ? "true" : "false") << "\n";
    // The reason line appears only after a failed decode.
    if (!rep.ok) out << "Reason: " << rep.reason << "\n";
    out << "VendorID: " << Hex(id.VendorID) << "\n"
        << "DeviceID: " << Hex(id.DeviceID) << "\n"
        << "Vendor: " << id.VendorName << "\n"
        << "Main family: " << family.MainFamily << "\n"
        << "Product family: " << family.ProductFamily << "\n";
    out << "Device access points: " << rep.daps.size() << "\n";
    for (const auto& d : rep.daps) {
        out << "  " << d.id << "\n"
            << "    Name: " << d.name << "\n"
            << "    Category: " << d.category << "\n"
            << "    Subcategory: " << d.subcategory << "\n"
            << "    ModuleIdentNumber: " << Hex(d.module_ident) << "\n"
            << "    FixedInSlots: " << d.fixed_in_slots << "\n"
            << "    PhysicalSlots: " << d.physical_slots << "\n"
            << "    Subslots:";
        for (const int s : d.subslots) out << " " << s;
        out << "\n";
    }
    // Shared by the modules' virtual submodules, at four spaces, and the submodule list, at two.
    // The caller writes the indent before calling it.
    const auto submodule_line = [&](const Submodule_Row& s) {
        out << s.id << " " << (s.port ? "port" : "submodule") << " SubmoduleIdentNumber " << Hex(s.ident) << " API "
            << s.api << " input " << s.input_len << " output " << s.output_len << "\n";
    };
    out << "Modules: " << rep.modules.size() << "\n";
    for (const auto& m : rep.modules) {
        out << "  " << m.id << " \"" << m.name << "\" ModuleIdentNumber " << Hex(m.module_ident) << "\n";
        for (const auto& v : m.virtual_submodules) {
            out << "    ";
            submodule_line(v);
        }
    }
    out << "Submodules: " << rep.submodules.size() << "\n";
    for (const auto& s : rep.submodules) {
        out << "  ";
        submodule_line(s);
    }
}

void Print_Json(const TGSDML& g, const Report& rep, std::ostream& out)
{
    const auto& id = g.ProfileBody.DeviceIdentity;
    const auto& family = g.ProfileBody.DeviceFunction.Family;
    // The kind field is written only for the submodule list. Virtual submodule rows are never
    // ports.
    const auto submodule = [&](const Submodule_Row& s, bool with_kind) {
        out << "{\"id\":" << Json_String(s.id);
        if (with_kind) out << ",\"kind\":" << (s.port ? "\"port\"" : "\"submodule\"");
        out << ",\"submodule_ident\":" << s.ident << ",\"api\":" << s.api << ",\"input_len\":" << s.input_len
            << ",\"output_len\":" << s.output_len << "}";
    };
    // The JSON form gives the vendor, device and ident numbers as decimal numbers, where the text
    // form shows them in hex.
    out << "{\"ok\":" << (rep.ok ? "true" : "false") << ",\"reason\":" << Json_String(rep.reason)
        << ",\"vendor_id\":" << id.VendorID << ",\"device_id\":" << id.DeviceID
        << ",\"vendor_name\":" << Json_String(id.VendorName) << ",\"main_family\":" << Json_String(family.MainFamily)
        << ",\"product_family\":" << Json_String(family.ProductFamily) << ",\"daps\":[";
    for (std::size_t i = 0; i < rep.daps.size(); ++i) {
        const auto& d = rep.daps[i];
        // The conditional comma goes before every access point except the first, and the subslot
        // list below does the same.
        out << (i ? "," : "") << "{\"id\":" << Json_String(d.id) << ",\"name\":" << Json_String(d.name)
            << ",\"category\":" << Json_String(d.category) << ",\"subcategory\":" << Json_String(d.subcategory)
            << ",\"module_ident\":" << d.module_ident << ",\"fixed_in_slots\":" << Json_String(d.fixed_in_slots)
            << ",\"physical_slots\":" << Json_String(d.physical_slots) << ",\"subslots\":[";
        for (std::size_t k = 0; k < d.subslots.size(); ++k) out << (k ? "," : "") << d.subslots[k];
        out << "]}";
    }
    out << "],\"modules\":[";
    for (std::size_t i = 0; i < rep.modules.size(); ++i) {
        const auto& m = rep.modules[i];
        out << (i ? "," : "") << "{\"id\":" << Json_String(m.id) << ",\"name\":" << Json_String(m.name)
            << ",\"module_ident\":" << m.module_ident << ",\"virtual_submodules\":[";
        for (std::size_t k = 0; k < m.virtual_submodules.size(); ++k) {
            if (k) out << ",";
            submodule(m.virtual_submodules[k], false);
        }
        out << "]}";
    }
    out << "],\"submodules\":[";
    for (std::size_t i = 0; i < rep.submodules.size(); ++i) {
        if (i) out << ",";
        submodule(rep.submodules[i], true);
    }
    out << "]}\n";
}

int Run_Gsdml(const std::vector<std::string>& args, Cli_Io& io)
{
    bool json = false;
    std::string file_arg;
    // --json may come anywhere. The first other word is taken as the file, even one that starts
    // with "--", and a second one is a usage error.
    for (const auto& a : args) {
        if (a == "--json")
            json = true;
        else if (file_arg.empty())
            file_arg = a;
        else {
            io.err << "Usage: cfq4410-cli gsdml [--json] FILE\n";
            return 2;
        }
    }
    if (file_arg.empty()) {
        io.err << "Usage: cfq4410-cli gsdml [--json] FILE\n";
        return 2;
    }
    const auto file = Path_From_Utf8(file_arg);
    std::error_code ec;
    // The error_code overload does not throw. A status that cannot be read counts as not existing,
    // so it ends in the "does not exist" message.
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        io.err << "The file " << file_arg << " does not exist\n";
        return 2;
    }
    // A directory or other non-regular path is reported through the common file-read error text
    // and exits 2.
    if (!std::filesystem::is_regular_file(status)) {
        io.err << Error_Message(TMessage_Catalog{}, File_Read_Error(file, "not a regular file", true)) << "\n";
        return 2;
    }
    std::string folder;
    // Decode_GSDML takes the folder and the file name separately, so the folder ends with the
    // platform separator. For example, dev/a.xml gives "dev" plus the separator and "a.xml". A
    // bare file name leaves the folder empty.
    if (file.has_parent_path())
        folder = Utf8_From_Path(file.parent_path()) + static_cast<char>(std::filesystem::path::preferred_separator);
    TGSDML gsdml;
    bool ok = false;
    // Only an Xml_Error is caught, with status 2. A decode that returns false still prints its
    // report and ends with status 1.
    try {
        ok = gsdml.Decode_GSDML(folder, Utf8_From_Path(file.filename()));
    } catch (const Xml_Error& e) {
        io.err << Error_Message(TMessage_Catalog{}, e) << "\n";
        return 2;
    }
    const Report rep = Gather(gsdml, ok);
    if (json)
        Print_Json(gsdml, rep, io.out);
    else
        Print_Text(gsdml, rep, io.out);
    return ok ? 0 : 1;
}

const Cli_Command_Registration kRegistration{Cli_Command{
    "gsdml", "gsdml [--json] FILE",
    "decode a GSDML device description and list its identity, access points, modules and submodules", Run_Gsdml}};

}  // namespace

}  // namespace cfq::cli
