// The process-image map of a project or of a pair of bank files, and its
// findings as the project's findings: what `check`, step 6, the CAN dialogs,
// the process-image window and `cfq4410-cli map` show.
#pragma once

#include "core/can/can_check.h"
#include "core/can/can_frame_rules.h"
#include "core/image/compile_image.h"
#include "core/image/process_map.h"
#include "core/messages/message_catalog.h"
#include "core/project/project_findings.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace cfq::project {

// A project's map, compiled in memory (nothing is written); no map when the
// compile fails (its failure is in Compile).
struct TProject_Map {
    TCompile_Result Compile;
    std::optional<TImage_Map> Map;
};
TProject_Map Map_Project(const std::filesystem::path& project_folder, const TMessage_Catalog& catalog);

// The map of bank1.bin and bank2.bin in `folder`. Throws File_Read_Error
// (or another exception naming the file) when a file cannot be read, and a
// Message_Error when the two are not a bank pair or a file is not a bank
// (naming the file).
TImage_Map Map_Bank_Files(const std::filesystem::path& folder, const TMessage_Catalog& catalog);

// The map's findings as project findings: those about a CAN rule name its
// file and row, those about a device the network file.
std::vector<TFinding> Map_Findings(const TImage_Map& map, const TProject_Files& files, const TMessage_Catalog& catalog);

// The devices of a project as the compile places them (nothing is written):
// for the CAN dialogs, which lay their own tables over them. Devices_Known is
// false when the network does not compile.
TImage_Layout Project_Devices(const std::filesystem::path& project_folder);

// The map of the CAN tables as they are being edited over the project's
// devices, its findings as the CAN dialogs list them (table, row, column of
// the first byte concerned).
TImage_Map Map_Of_Tables(const TImage_Layout& devices, const TCAN_Frames& receive, const TCAN_Frames& send,
                         const TMessage_Catalog& catalog);
std::vector<TCAN_Finding> Map_CAN_Findings(const TImage_Map& map, const TMessage_Catalog& catalog);

}  // namespace cfq::project
