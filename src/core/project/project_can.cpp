/*
 * Loads, appends and saves on one TCAN_Frames, in that order; both failed loads are reported as
 * kCAN_Other_Not_Whole, the truncated one with the table's own too-many-rows text as reason.
 */
#include "core/project/project_can.h"

#include "core/can/can_dbc_rows.h"
#include "core/can/can_frame_rules.h"
#include "core/messages/message_numbers.h"
#include "core/messages/message_text.h"
#include "core/shell/paths.h"

namespace cfq::project {

void Add_Rows_To_Frame_File(const std::filesystem::path& file, const TCAN_Frames_Desc& desc,
                            const std::vector<std::vector<std::string>>& rows, const TMessage_Catalog& catalog)
{
    TCAN_Frames frames(desc);
    const auto loaded = frames.Load_File(file);
    if (loaded.status == TCAN_Load_Result::TStatus::Unreadable)
        throw Catalog_Error(msg::kCAN_Other_Not_Whole, {Utf8_From_Path(file), loaded.error});
    if (loaded.status == TCAN_Load_Result::TStatus::Truncated)
        throw Catalog_Error(msg::kCAN_Other_Not_Whole,
                            {Utf8_From_Path(file), frames.Too_Many_Rows_Message(catalog, file)});
    // Any throw above leaves the file as it was.
    CAN_Append_Rows(frames, rows);
    frames.Save_File(file);
}

}  // namespace cfq::project
