// A bank write whose process is killed at one step, for the tests of a pair
// left half-done.
#pragma once

#include "core/image/compile_image.h"
#include "core/shell/atomic_file.h"

#include <string>

namespace cfq::test {

// Writes the banks in a child process (not on Windows, which has no fork) that is killed at the n-th call of
// `step` for a file whose name starts with `file` (any file when empty).
// Returns false when the child was not killed there.
bool Write_Banks_Killed_At(const TBank_Images& banks, const TProject_Files& files, Save_Step step,
                           const std::string& file, int n);

}  // namespace cfq::test
