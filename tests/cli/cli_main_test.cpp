// What the tool prints about itself: the help, which names every command
// with its usage and summary, and the version line; no command is an error
// that shows the help.
#include "cli_run_support.h"
#include "core/shell/app_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace cfq {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Cli_Main, Help_Names_Every_Command_And_Version_Is_One_Line)
{
    const test::Temp_Folder scratch;
    const auto help = test::Run_Cli(scratch, "--help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_TRUE(help.out.starts_with("cfq4410-cli ")) << help.out;
    for (const std::string command :
         {"can", "catalog", "check", "compile", "gsdml", "inspect", "map", "network", "replay", "update"}) {
        EXPECT_TRUE(Contains(help.out, "\n  or:  cfq4410-cli " + command + " ")) << command << "\n" << help.out;
        EXPECT_TRUE(Contains(help.out, "\n  " + command + "  ")) << command << "\n" << help.out;
    }

    const auto none = test::Run_Cli(scratch, "");
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.out.empty()) << none.out;
    EXPECT_EQ(none.err, help.out);

    const auto version = test::Run_Cli(scratch, "--version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_TRUE(version.out.starts_with("cfq4410-cli ")) << version.out;
    EXPECT_TRUE(version.out.ends_with(std::string(" (") + kSoftwareCode + ")\n")) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1);
}

}  // namespace
}  // namespace cfq
