// Copies of read-only sample files that tests may change.
#pragma once

#include <filesystem>

namespace cfq::test {

// Copies a file, writable by its owner (on Windows, not read-only, so that a
// test may also remove it).
void Copy_File_Writable(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies the regular files of `from` into `to` (created when missing), each
// writable by its owner.
void Copy_Files_Writable(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace cfq::test
