// The map as a page: well-formed polyglot markup an XML parser reads, both
// images as grids of every position with the writers and readers on hover, a
// legend for every colour in use, the findings, and every text from the
// project files escaped.
#include "core/project/map_html.h"
#include "core/project/project_map.h"

#include "core/messages/error_message.h"
#include "core/project/map_project.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <regex>
#include <set>
#include <string>

namespace cfq::project {
namespace {

using test::Frame_Row;
using test::Head_Device;

const char* const kHostile = R"(<script>alert("&x")</script>)";

class Map_Page : public ::testing::Test, protected test::Map_Project_Folder {
protected:
    // The page of the project, parsed; a failed assertion when it is not well-formed.
    void Parse()
    {
        const auto mapped = Map_Project(folder, catalog);
        ASSERT_TRUE(mapped.Map) << mapped.Compile.Error;
        map = *mapped.Map;
        html = Map_Html(map, "Line <3>", catalog);
        const auto result = page.load_string(html.c_str(), pugi::parse_default | pugi::parse_doctype);
        ASSERT_TRUE(result) << result.description() << " at " << result.offset << ": "
                            << html.substr(static_cast<std::size_t>(result.offset), 80);
    }

    std::vector<std::string> Texts(const char* xpath) const
    {
        std::vector<std::string> texts;
        for (const auto& node : page.select_nodes(xpath)) {
            std::string text;
            for (const auto& part : node.node().select_nodes(".//text()")) text += part.node().value();
            texts.push_back(text);
        }
        return texts;
    }

    TMessage_Catalog catalog;
    TImage_Map map;
    std::string html;
    pugi::xml_document page;
};

TEST_F(Map_Page, Is_One_Well_Formed_Page_With_Every_Device_Rule_And_Finding_And_Escapes_Their_Texts)
{
    Write_Network(Head_Device(1, R"(Status="Y" Word_Pos="N")") + Head_Device(2));
    Write_CAN({Frame_Row("0x181", 3, {"2", "3", "20"}, "", kHostile)},
              {Frame_Row("0x201", 2, {"2", "3"}, R"(OnChange="Y")", "Speed & more")});
    ASSERT_NO_FATAL_FAILURE(Parse());

    // Polyglot and self-contained: only void elements close themselves, no
    // script, no outside file.
    const std::regex self_closed(R"(<([a-zA-Z0-9]+)[^<>]*/>)");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), self_closed); it != std::sregex_iterator(); ++it)
        EXPECT_EQ((*it)[1].str(), "meta");
    EXPECT_EQ(std::string(page.document_element().attribute("xmlns").value()), "http://www.w3.org/1999/xhtml");
    EXPECT_TRUE(page.select_nodes("//script | //link | //img | //*[@src] | //*[@href]").empty());
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(Texts("/html/head/title"), std::vector<std::string>{"Process-image map: Line <3>"});

    // The legend: every device and every rule, texts as the user wrote them.
    EXPECT_EQ(Texts("//ul[@class='legend']/li"),
              (std::vector<std::string>{"io-head-1 (device 1)", "io-head-2 (device 2)",
                                        std::string("receive row 1 (0x181) ") + kHostile,
                                        "send row 1 (0x201) Speed & more"}));
    // Every colour in the grids has its place in the legend.
    std::set<std::string> legend, used;
    for (const auto& swatch : page.select_nodes("//ul[@class='legend']/li/span"))
        legend.insert(swatch.node().attribute("class").value());
    for (const auto& cell : page.select_nodes("//table//td[@class]")) {
        std::string classes = cell.node().attribute("class").value();
        if (classes == "none") continue;
        for (std::size_t at = 0; at != std::string::npos;) {
            const auto blank = classes.find(' ', at);
            used.insert("swatch " + classes.substr(at, blank == std::string::npos ? blank : blank - at));
            at = blank == std::string::npos ? blank : blank + 1;
        }
    }
    EXPECT_EQ(used, legend);

    // The grids: every position of each image once, in rows of 50, each
    // named with its writers and readers.
    const auto tables = page.select_nodes("//table");
    ASSERT_EQ(tables.size(), 2u);
    for (std::size_t t = 0; t < 2; ++t) {
        const auto& image = t == 0 ? map.Input : map.Output;
        const auto rows = tables[t].node().select_nodes("tbody/tr");
        EXPECT_EQ(rows.size(), static_cast<std::size_t>((image.Size + kMap_Html_Columns - 1) / kMap_Html_Columns));
        const auto cells = tables[t].node().select_nodes("tbody/tr/td[not(@class='none')]");
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(image.Size));
        EXPECT_EQ(std::string(cells[0].node().attribute("title").value()).substr(0, 2), "0\n");
    }
    EXPECT_EQ(std::string(tables[1].node().select_nodes("tbody/tr/td")[2].node().attribute("title").value()),
              std::string("2\nwritten by receive row 1 (0x181) byte 1 ") + kHostile +
                  "\nread by io-head-1 (device 1) / slot 1 Mixed 4/2 / subslot 1 Mixed data / output byte 0 (Map Only "
                  "Data)");
    EXPECT_EQ(std::string(tables[0].node().select_nodes("tbody/tr/td")[3].node().attribute("class").value()), "d0 f1");
    EXPECT_EQ(std::string(tables[0].node().select_nodes("tbody/tr[2]/th")[0].node().text().get()), "50");

    // The findings under the grids: warnings, then notes, each with its kind.
    std::vector<std::string> warnings, notes;
    for (const auto& f : map.Findings)
        (f.Information ? notes : warnings)
            .push_back(std::string(Map_Finding_Kind_Name(f.Kind)) + " " + Message_Text(catalog, f.Text));
    ASSERT_FALSE(warnings.empty());
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(Texts("//ul[@class='findings']/li"), warnings);
    EXPECT_EQ(Texts("//ul[@class='findings notes']/li"), notes);
    const auto headings = Texts("//h2");
    EXPECT_EQ(headings.back(), "Notes: " + std::to_string(notes.size()));
    EXPECT_EQ(headings[headings.size() - 2], "Warnings: " + std::to_string(warnings.size()));
}

TEST_F(Map_Page, Prints_On_A4_And_Keeps_Texts_That_Are_Not_Clean_Readable)
{
    // A rule read from somewhere else than a project file, its mnemonic with a
    // control character and a byte that is not UTF-8.
    TFrame_Place frame;
    frame.Row = 1;
    frame.Identifier = 0x181;
    frame.Dim = 1;
    frame.Positions.fill(0xFFFF);
    frame.Positions[0] = 7;
    frame.Mnemonic =
        "a\x01\tb\xFF"
        "c";
    map = Build_Image_Map(TImage_Layout{{}, {frame}, false}, catalog);
    html = Map_Html(map, "bin", catalog);
    ASSERT_TRUE(page.load_string(html.c_str(), pugi::parse_default | pugi::parse_doctype));
    EXPECT_EQ(Texts("//ul[@class='legend']/li"),
              std::vector<std::string>{"receive row 1 (0x181) a\xEF\xBF\xBD\tb\xEF\xBF\xBD"
                                       "c"});
    EXPECT_EQ(Texts("//h2"), (std::vector<std::string>{"Input image: 0 of 2300 positions used",
                                                       "Output image: 1 of 1440 positions used", "Legend",
                                                       "Warnings: 0", "Notes: 0"}));
    const std::string style = Texts("/html/head/style").at(0);
    EXPECT_NE(style.find("@page { size: A4;"), std::string::npos);
    EXPECT_NE(style.find("@media print"), std::string::npos);
}

}  // namespace
}  // namespace cfq::project
