/*
 * Builds the map page as one string: TMap_Page appends, in order, the head with the fixed style
 * and one colour class per device and CAN rule, a grid for the input and the output image, the
 * legend and the two findings lists, then hands its buffer back. Each position's cell takes the
 * class of its first device end and first CAN end, and its hover title lists every writer, then
 * every reader. Texts from the map and the catalog pass through Escaped on their way in.
 */
#include "core/project/map_html.h"

#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/text_encoding.h"

#include <cstdio>

namespace cfq::project {

namespace {

// Text for an element or an attribute in quotes: the markup characters as
// references, a line break in an attribute as a reference (a parser would
// make it a blank), and what XML cannot hold (other control characters,
// bytes that are not UTF-8, U+FFFE and U+FFFF) as U+FFFD.
std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // For_Each_Character hands over each code point with its own bytes, copied unchanged when no
    // rule applies: "a<b" becomes "a&lt;b".
    For_Each_Character(text, [&out](char32_t cp, std::string_view bytes) {
        switch (cp) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '\n': out += "&#10;"; break;
        case '\t': out += "&#9;"; break;
        case '\r': out += "&#13;"; break;
        default:
            if (cp < 0x20 || cp == 0xFFFE || cp == 0xFFFF)
                Append_Utf8(out, kReplacement_Character);
            else
                out += bytes;
        }
    });
    return out;
}

std::string Hsl(double hue, int saturation, int lightness)
{
    char text[40];
    // The hue is cut to a whole number before wrapping: 210 + 3 × 137.508 = 622.5 gives 622 % 360
    // = 262.
    std::snprintf(text, sizeof text, "hsl(%d,%d%%,%d%%)", static_cast<int>(hue) % 360, saturation, lightness);
    return text;
}

// Devices fill their positions with light colours spread evenly round the
// colour wheel, every other one a little darker, so that neighbours part
// clearly; CAN rules draw a dark bar, each turned by the golden angle from
// the one before, so that neighbouring rows differ.
std::string Device_Colour(std::size_t d, std::size_t devices)
{
    // Device 1 of 4 gives hue 90 and lightness 72, so hsl(90,70%,72%); it is only called with at
    // least one device, so the division never sees zero.
    return Hsl(360.0 * static_cast<double>(d) / static_cast<double>(devices), 70, d % 2 == 0 ? 82 : 72);
}
std::string Frame_Colour(std::size_t f) { return Hsl(210.0 + static_cast<double>(f) * 137.508, 75, 36); }

// Exact colour adjustment keeps the cell backgrounds and bars when the page is printed.
const char* const kStyle = R"(@page { size: A4; margin: 12mm; }
html { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: sans-serif; font-size: 10pt; margin: 1.5em; color: #111; }
h1 { font-size: 15pt; margin: 0 0 0.6em; }
h2 { font-size: 11.5pt; margin: 1.4em 0 0.4em; }
table.grid { border-collapse: collapse; table-layout: fixed; width: 100%; max-width: 64em; }
table.grid th { padding: 0 0.4em 0 0; font-size: 6.5pt; font-weight: normal; color: #555; text-align: right; }
table.grid th:first-child { width: 3em; }
table.grid thead th { padding: 0; text-align: left; overflow: visible; white-space: nowrap; }
table.grid td { height: 1.05em; padding: 0; border: 1px solid #c8c8c8; }
table.grid td.none { border: none; }
ul.legend { list-style: none; margin: 0; padding: 0; columns: 4; column-gap: 1.5em; font-size: 8pt; }
ul.legend li { margin: 0.1em 0; break-inside: avoid; }
.swatch { display: inline-block; width: 1.4em; height: 0.9em; margin-right: 0.4em; border: 1px solid #999; vertical-align: middle; }
ul.findings { margin: 0; padding-left: 1.2em; }
ul.findings li { margin: 0.2em 0; }
ul.notes { color: #444; }
.kind { font-family: monospace; font-size: 8.5pt; color: #555; }
@media print {
  body { margin: 0; font-size: 9pt; }
  table.grid { max-width: none; break-inside: avoid; page-break-inside: avoid; }
  h2 { break-after: avoid; page-break-after: avoid; }
  ul.legend { columns: 3; }
}
)";

class TMap_Page {
public:
    // The page holds references only: the map and the catalog must outlive it.
    TMap_Page(const TImage_Map& map, const TMessage_Catalog& catalog) : map_(map), catalog_(catalog) {}

    std::string Write(std::string_view name)
    {
        const std::string title = Escaped(Message_Text(catalog_, {msg::kMap_Title, {std::string(name)}}));
        out_ += "<!DOCTYPE html>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n<meta charset=\"UTF-8\" />\n";
        out_ += "<title>" + title + "</title>\n<style>\n";
        out_ += kStyle;
        // The colour classes belong in the style block, so they are written before the body.
        Colour_Classes();
        out_ += "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
        Grid(map_.Input, msg::kMap_Input_Used);
        Grid(map_.Output, msg::kMap_Output_Used);
        Legend();
        Findings(false, msg::kMap_Warnings);
        Findings(true, msg::kMap_Notes);
        out_ += "</body>\n</html>\n";
        // The buffer is moved out, so a page writes once.
        return std::move(out_);
    }

private:
    void Colour_Classes()
    {
        const auto& devices = map_.Layout.Devices;
        for (std::size_t d = 0; d < devices.size(); ++d)
            out_ += ".d" + std::to_string(d) + " { background-color: " + Device_Colour(d, devices.size()) + "; }\n";
        for (std::size_t f = 0; f < map_.Layout.Frames.size(); ++f)
            out_ += ".f" + std::to_string(f) + " { box-shadow: inset 0 -0.4em 0 " + Frame_Colour(f) + "; }\n";
    }

    void Heading(int number, std::vector<std::string> args)
    {
        out_ += "<h2>" + Escaped(Message_Text(catalog_, {number, std::move(args)})) + "</h2>\n";
    }

    void Legend()
    {
        const auto& layout = map_.Layout;
        // No legend heading is written when there is nothing to show.
        if (layout.Devices.empty() && layout.Frames.empty()) return;
        Heading(msg::kMap_Legend, {});
        out_ += "<ul class=\"legend\">\n";
        for (std::size_t d = 0; d < layout.Devices.size(); ++d)
            out_ += "<li><span class=\"swatch d" + std::to_string(d) + "\"></span>" +
                    Escaped(Device_Text(layout.Devices[d], catalog_)) + "</li>\n";
        for (std::size_t f = 0; f < layout.Frames.size(); ++f) {
            const auto& frame = layout.Frames[f];
            std::string text = Frame_Text(frame, catalog_);
            if (!frame.Mnemonic.empty()) text += " " + frame.Mnemonic;
            out_ += "<li><span class=\"swatch f" + std::to_string(f) + "\"></span>" + Escaped(text) + "</li>\n";
        }
        out_ += "</ul>\n";
    }

    // An end as the hover text names it: a device's with its subslot's flags.
    std::string End_Line(int number, const TImage_End& end) const
    {
        std::string text = End_Text(map_, end, catalog_);
        // Only device ends have subslots to take flags from; a CAN end keeps its plain text.
        if (!end.CAN) {
            const auto& device = map_.Layout.Devices[static_cast<std::size_t>(end.Device)];
            std::string flags;
            for (const auto& name :
                 Option_Names(device.Subslots[static_cast<std::size_t>(end.Subslot)].Options, catalog_))
                flags += (flags.empty() ? "" : ", ") + name;
            if (!flags.empty()) text += " (" + flags + ")";
        }
        return Message_Text(catalog_, {number, {text}});
    }

    void Cell(const TProcess_Image& image, int position)
    {
        const auto& cell = image.Cells[static_cast<std::size_t>(position)];
        const TImage_End* device = nullptr;
        const TImage_End* frame = nullptr;
        std::string title = std::to_string(position);
        // Writers are gone through before readers, so a writer of a kind decides that kind's
        // colour when there is one.
        for (const bool writers : {true, false})
            for (const auto& end : writers ? cell.Writers : cell.Readers) {
                auto& first = end.CAN ? frame : device;  // the colours are those of the first of each kind
                if (!first) first = &end;
                title += "\n" + End_Line(writers ? msg::kMap_Written_By : msg::kMap_Read_By, end);
            }
        std::string classes;
        if (device) classes = "d" + std::to_string(device->Device);
        if (frame) classes += (classes.empty() ? "f" : " f") + std::to_string(frame->Frame);
        out_ += "<td";
        if (!classes.empty()) out_ += " class=\"" + classes + "\"";
        // The title's line breaks survive as &#10;, so the hover text shows the position and then
        // one line per end.
        out_ += " title=\"" + Escaped(title) + "\"></td>";
    }

    void Grid(const TProcess_Image& image, int heading)
    {
        Heading(heading, {std::to_string(image.Used()), std::to_string(image.Size)});
        out_ += "<table class=\"grid\">\n<thead><tr><th></th>";
        // Every tenth column carries its number in the header.
        for (int c = 0; c < kMap_Html_Columns; ++c)
            out_ += c % 10 == 0 ? "<th>" + std::to_string(c) + "</th>" : std::string("<th></th>");
        out_ += "</tr></thead>\n<tbody>\n";
        // Size 120 gives rows at 0, 50 and 100; the last row's positions 120 to 149 are borderless
        // empty cells.
        for (int first = 0; first < image.Size; first += kMap_Html_Columns) {
            out_ += "<tr><th>" + std::to_string(first) + "</th>";
            for (int p = first; p < first + kMap_Html_Columns; ++p) {
                if (p < image.Size)
                    Cell(image, p);
                else
                    out_ += "<td class=\"none\"></td>";
            }
            out_ += "</tr>\n";
        }
        out_ += "</tbody>\n</table>\n";
    }

    void Findings(bool information, int heading)
    {
        std::string items;
        int count = 0;
        for (const auto& f : map_.Findings) {
            if (f.Information != information) continue;
            ++count;
            items += "<li><span class=\"kind\">" + std::string(Map_Finding_Kind_Name(f.Kind)) + "</span> " +
                     Escaped(Message_Text(catalog_, f.Text)) + "</li>\n";
        }
        // The heading shows the count even when it is zero; the list is left out then.
        Heading(heading, {std::to_string(count)});
        if (count > 0)
            out_ += std::string("<ul class=\"findings") + (information ? " notes" : "") + "\">\n" + items + "</ul>\n";
    }

    const TImage_Map& map_;
    const TMessage_Catalog& catalog_;
    std::string out_;
};

}  // namespace

std::string Map_Html(const TImage_Map& map, std::string_view name, const TMessage_Catalog& catalog)
{
    // A fresh page for every call.
    return TMap_Page(map, catalog).Write(name);
}

}  // namespace cfq::project
