// One CAN frame file (CAN_Rec_Frames.xml or CAN_Send_Frames.xml): the reader
// the compile uses, each row as the compile takes it and as the table shows
// it, and the dialog's load of the same file. A file that is not well-formed
// is refused with Xml_Error.
#pragma once

#include "fuzz_support.h"

#include "core/can/can_check.h"
#include "core/can/can_frame_file.h"
#include "core/can/can_frame_rules.h"
#include "core/messages/message_catalog.h"
#include "core/shell/xml_file.h"

namespace cfq::fuzz {

inline void Fuzz_CAN_Frame_File(const TCAN_Frames_Desc& desc, const char* name, std::string_view bytes)
{
    static const TMessage_Catalog catalog;
    const std::filesystem::path file = Put_File(Scratch_Folder() / name, bytes);
    try {
        const TCAN_Frame_File read = Read_CAN_Frame_File(desc, file);
        for (const TCAN_File_Row& row : read.Rows) {
            (void)CAN_Compile_Rule(desc, row);
            for (int c = 1; c <= static_cast<int>(row.Values.size()); ++c) (void)CAN_Cell_Text(desc, row, c);
        }
    } catch (const Xml_Error&) {
    }
    TCAN_Frames frames(desc);
    frames.Apply_Texts(catalog);
    (void)frames.Load_File(file);
    (void)CAN_Check_All(frames, catalog);
}

}  // namespace cfq::fuzz
