// Step 5: the CAN frames the converter sends (CAN_Send_Frames.xml).
#pragma once

#include "gui/can/can_frames_form.h"

namespace cfq::gui {

class TFTransmitCAN : public TFCAN_Frames {
    Q_OBJECT
public:
    explicit TFTransmitCAN(TGui_Context& ctx, QWidget* parent = nullptr)
        : TFCAN_Frames(ctx, Transmit_CAN_Desc(), &TProject_Files::CAN_Send_File, parent)
    {
        setObjectName("FTransmitCAN");
    }
};

}  // namespace cfq::gui
