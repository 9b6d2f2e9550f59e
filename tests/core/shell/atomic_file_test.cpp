#include "core/shell/atomic_file.h"

#include "core/shell/xml_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace cfq {
namespace {

int Entries(const std::filesystem::path& folder)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(Atomic_File, Several_Files_Are_Replaced_Together_Or_Not_At_All)
{
    test::Temp_Folder dir;
    test::Write_Text(dir / "a.bin", "old a");
    test::Write_Text(dir / "b.bin", "old b");
    Write_Files_Atomic({{dir / "a.bin", "new a"}, {dir / "b.bin", "new b"}});
    EXPECT_EQ(test::Read_Text(dir / "a.bin"), "new a");
    EXPECT_EQ(test::Read_Text(dir / "b.bin"), "new b");

    // The second file cannot be written (its folder is missing): the first
    // keeps its old content and no temporary file stays behind.
    try {
        Write_Files_Atomic({{dir / "a.bin", "newer a"}, {dir / "missing" / "b.bin", "newer b"}});
        FAIL() << "no error for a missing folder";
    } catch (const File_Write_Error& e) {
        EXPECT_EQ(e.file(), dir / "missing" / "b.bin");
    }
    EXPECT_EQ(test::Read_Text(dir / "a.bin"), "new a");
    EXPECT_EQ(Entries(dir.path()), 2);
}

TEST(Atomic_File, Reading_A_Folder_Or_A_Missing_File_Names_It)
{
    test::Temp_Folder dir;
    std::filesystem::create_directory(dir / "ParGen.xml");
    for (const auto& p : {dir / "ParGen.xml", dir / "none.xml"}) {
        try {
            Read_Whole_File(p);
            FAIL() << "no error for " << p;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(p.filename().string()), std::string::npos);
        }
        pugi::xml_document doc;
        EXPECT_THROW(Load_Xml_File(doc, p), Xml_Error);
    }
}

}  // namespace
}  // namespace cfq
