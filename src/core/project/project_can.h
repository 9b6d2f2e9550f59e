// Rows imported in one CAN frame dialog for the other direction's table: that
// table lives in its own file, which is read, added to and saved at once.
#pragma once

#include "core/can/can_frame_desc.h"
#include "core/messages/message_catalog.h"

#include <filesystem>
#include <string>
#include <vector>

namespace cfq::project {

// Adds `rows` (cell texts of table `desc`) after the rows in use of the frame
// file `file` and saves it. Nothing is written when the file cannot be read
// whole (not readable, or holding more rows than the table: saving would
// lose the rest) or the rows do not fit: Message_Error then says why, and a
// failed save throws File_Write_Error naming the file.
void Add_Rows_To_Frame_File(const std::filesystem::path& file, const TCAN_Frames_Desc& desc,
                            const std::vector<std::vector<std::string>>& rows, const TMessage_Catalog& catalog);

}  // namespace cfq::project
