// Step 4: the CAN frames the converter receives (CAN_Rec_Frames.xml).
#pragma once

#include "gui/can/can_frames_form.h"

namespace cfq::gui {

class TFReceiveCAN : public TFCAN_Frames {
    Q_OBJECT
public:
    explicit TFReceiveCAN(TGui_Context& ctx, QWidget* parent = nullptr)
        : TFCAN_Frames(ctx, Receive_CAN_Desc(), &TProject_Files::CAN_Rec_File, parent)
    {
        setObjectName("FReceiveCAN");
    }
};

}  // namespace cfq::gui
