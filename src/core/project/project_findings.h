// What the project service says about a project: findings, each with the
// project file and the place in it that it is about, as data. The check of a
// whole project, step 6 and the command-line tool all show these, so that they
// say the same about the same project.
#pragma once

#include "core/image/compile_image.h"
#include "core/messages/message_catalog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cfq::project {

// Information tells what a configuration leaves unused on purpose or not
// (device inputs no frame sends); it never stops or questions anything.
enum class TSeverity { Error, Warning, Information };

struct TFinding {
    TSeverity Severity = TSeverity::Error;
    std::filesystem::path File;  // the project file it is about; empty: none
    int Row = 0;                 // 0: not about a row
    std::string Column;          // attribute or element name; empty: not about one
    std::string Text;            // in the catalog's language

    bool Is_Error() const { return Severity == TSeverity::Error; }
    bool operator==(const TFinding&) const = default;
};

// What a compile says: its failure, or its warnings, each with its file,
// then the findings of the process-image map of its banks.
std::vector<TFinding> Compile_Findings(const TCompile_Result& result, const TProject_Files& files,
                                       const TMessage_Catalog& catalog);

// Every check of every project file as the dialogs make them on OK
// (ParGen.xml, both CAN frame files with every error of each and the
// warnings over both, the network file as the network dialog reads it, with
// every device's settings and the process-image totals), then the compile in
// memory (nothing is written) unless a file could not be read at all. File
// by file in project order, each top to bottom; a finding told twice in the
// same words is listed once.
std::vector<TFinding> Check_Project(const std::filesystem::path& project_folder, const TMessage_Catalog& catalog);

}  // namespace cfq::project
