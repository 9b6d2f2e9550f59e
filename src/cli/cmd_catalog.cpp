// cfq4410-cli catalog FOLDER [--json] [--threads N] [--no-cache]: loads a
// catalog folder as the configurator does and prints the tree, the files
// that were not filed with their reasons, the file count and the load time.
#include "cli/cli_command.h"
#include "cli/cli_json.h"

#include "core/catalog/catalog_loader.h"
#include "core/messages/message_catalog.h"
#include "core/shell/paths.h"

#include <charconv>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace cfq::cli {

namespace {

using namespace cfq::catalog;

// The usage text is printed after any argument that does not fit, and it is also handed to
// Folder_Argument for that function's own messages.
constexpr const char* kUsage = "Usage: cfq4410-cli catalog FOLDER [--json] [--threads N] [--no-cache]\n";

// Walks the tree from main family to vendor, product family, GSDML file and access point,
// indenting each level two more spaces. It then prints the skipped files and the counts. Files,
// Filed and Decoded can differ, so a reader can see how many files were found, placed in the tree
// and decoded.
void Print_Text(const TPROFINET_Catalog& c, const TLoad_Result& r, const TMessage_Catalog& texts, std::ostream& out)
{
    for (const auto& m : c.MainFamily_list) {
        out << m->MainFamily << "\n";
        for (const auto& v : m->Vendor_List) {
            out << "  " << v->Vendor << "\n";
            for (const auto& p : v->ProductFamily_List) {
                out << "    " << p->ProductFamily << "\n";
                for (const auto& e : p->GSDML_List) {
                    out << "      " << e->GSDML.GSDML_FileName << "\n";
                    for (const auto& d : e->GSDML.Daps)
                        out << "        " << d.ID << ": \"" << d.Name << "\" category \"" << d.Category
                            << "\" subcategory \"" << d.SubCategory << "\"\n";
                }
            }
        }
    }
    out << "Skipped files: " << r.Skipped.size() << "\n";
    for (const auto& s : r.Skipped) out << "  " << s.File << ": " << Skip_Reason_Text(s, texts) << "\n";
    out << "Files: " << r.Files_Found << "\n"
        << "Filed: " << c.Count() << "\n"
        << "Decoded: " << r.Files_Decoded << "\n"
        << "Seconds: " << r.Seconds << "\n";
}

void Print_Json(const TPROFINET_Catalog& c, const TLoad_Result& r, const TMessage_Catalog& texts, std::ostream& out)
{
    // The JSON is built by hand. It carries the file count, the time, the tree and the skipped
    // files, but not the Filed and Decoded counts that the text form prints.
    out << "{\"files\":" << r.Files_Found << ",\"seconds\":" << r.Seconds << ",\"tree\":[";
    // Each array keeps its own first flag, so a comma goes before every element except the first.
    // For example, three vendors come out as {..},{..},{..}.
    const auto comma = [&](bool& first) {
        if (!first) out << ",";
        first = false;
    };
    bool first_main = true;
    for (const auto& m : c.MainFamily_list) {
        comma(first_main);
        out << "{\"main_family\":" << Json_String(m->MainFamily) << ",\"vendors\":[";
        bool first_vendor = true;
        for (const auto& v : m->Vendor_List) {
            comma(first_vendor);
            out << "{\"vendor\":" << Json_String(v->Vendor) << ",\"product_families\":[";
            bool first_product = true;
            for (const auto& p : v->ProductFamily_List) {
                comma(first_product);
                out << "{\"product_family\":" << Json_String(p->ProductFamily) << ",\"files\":[";
                bool first_file = true;
                for (const auto& e : p->GSDML_List) {
                    comma(first_file);
                    out << "{\"file\":" << Json_String(e->GSDML.GSDML_FileName) << ",\"daps\":[";
                    bool first_dap = true;
                    for (const auto& d : e->GSDML.Daps) {
                        comma(first_dap);
                        out << "{\"id\":" << Json_String(d.ID) << ",\"name\":" << Json_String(d.Name)
                            << ",\"category\":" << Json_String(d.Category)
                            << ",\"subcategory\":" << Json_String(d.SubCategory) << "}";
                    }
                    // Closes the file's daps array and its object. The next three lines close the
                    // product family, vendor and main family levels in the same way.
                    out << "]}";
                }
                out << "]}";
            }
            out << "]}";
        }
        out << "]}";
    }
    out << "],\"skipped\":[";
    bool first_skip = true;
    for (const auto& s : r.Skipped) {
        comma(first_skip);
        out << "{\"file\":" << Json_String(s.File) << ",\"reason\":" << Json_String(Skip_Reason_Text(s, texts)) << "}";
    }
    out << "]}\n";
}

int Run_Catalog(const std::vector<std::string>& args, Cli_Io& io)
{
    bool json = false;
    bool use_cache = true;
    // Zero means --threads was not given. The value is passed to the loader unchanged.
    unsigned threads = 0;
    std::string folder_arg;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--no-cache") {
            use_cache = false;
        } else if (a == "--threads" && i + 1 < args.size()) {
            const std::string& n = args[++i];
            const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), threads);
            // from_chars on an unsigned type rejects a sign, letters and values that overflow. The
            // end check rejects trailing text such as "4x", and the zero check rejects "0".
            if (ec != std::errc() || end != n.data() + n.size() || threads == 0) {
                io.err << "The number of threads must be a whole number of at least 1: " << n << "\n" << kUsage;
                return 2;
            }
        } else if (folder_arg.empty() && !a.starts_with("--")) {
            folder_arg = a;
        } else {
            io.err << kUsage;
            return 2;
        }
    }
    // An empty result ends the command with status 2, after Folder_Argument has reported the
    // problem.
    const auto found = Folder_Argument(folder_arg, kUsage, "No such folder: ", io);
    if (!found) return 2;
    const auto& folder = *found;
    TLoad_Options options;
    options.Threads = threads;
    // With --no-cache, Cache_File keeps its default value in TLoad_Options.
    if (use_cache) options.Cache_File = Catalog_Cache_File(folder);
    TPROFINET_Catalog catalog;
    const TLoad_Result result = Load_Catalog(catalog, folder, options);
    // A cache that could not be written is only reported. The catalog is still printed, and the
    // status stays 0.
    if (!result.Cache_Error.empty()) io.err << "The catalog cache could not be written: " << result.Cache_Error << "\n";
    const TMessage_Catalog texts;
    if (json)
        Print_Json(catalog, result, texts, io.out);
    else
        Print_Text(catalog, result, texts, io.out);
    return 0;
}

// A namespace-scope registration holding the command name, its usage line, its summary and its
// handler.
const Cli_Command_Registration kRegistration{Cli_Command{
    "catalog", "catalog FOLDER [--json] [--threads N] [--no-cache]",
    "load a folder of GSDML files as the device catalog and list its tree and the files left out", Run_Catalog}};

}  // namespace

}  // namespace cfq::cli
