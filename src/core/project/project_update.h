// Making the banks of a project before an update, as step 6 and the
// command-line tool do: compile, let the caller see the warnings and decide
// whether to go on, then write both bank files as one unit.
#pragma once

#include "core/image/compile_image.h"
#include "core/messages/message_catalog.h"
#include "core/project/project_findings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cfq::project {

enum class TBanks_Outcome {
    Written,         // both bank files hold this compile
    Compile_Failed,  // the findings hold the failure
    Declined,        // the caller did not go on after the warnings
    Not_Written,     // the findings end with why the files could not be written
};

struct TBanks_Result {
    TBanks_Outcome Outcome = TBanks_Outcome::Compile_Failed;
    std::optional<TBank_Images> Banks;  // when written
    // The compile's findings (its failure, or its warnings), then a failure
    // to write the bank files.
    std::vector<TFinding> Findings;
};

// Asked with the compile's warnings (only when there are some): true goes on.
using TGo_On_Question = std::function<bool(const std::vector<TFinding>& warnings)>;

// Compiles the project in `project_folder` and, unless it fails or `go_on`
// declines, writes bin/bank1.bin and bin/bank2.bin (both or neither).
TBanks_Result Make_Banks(const std::filesystem::path& project_folder, const TMessage_Catalog& catalog,
                         const TGo_On_Question& go_on);

// The question step 6 asks about the compile's warnings: the first eight,
// then how many more, within a small screen.
std::string Warnings_Question(const std::vector<TFinding>& warnings, const TMessage_Catalog& catalog);

}  // namespace cfq::project
