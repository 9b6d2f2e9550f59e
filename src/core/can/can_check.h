// Every finding of the CAN frame tables at once: the errors that refuse a
// save (the rules of Controllo_Dati, every failing cell of every row) and the
// warnings about rows that get in each other's way, over both directions.
// The dialogs list them after every edit, so both run in well under a
// millisecond on two full tables.
#pragma once

#include "core/can/can_frame_rules.h"
#include "core/messages/message_catalog.h"

#include <string>
#include <vector>

namespace cfq {

enum class TCAN_Severity { Error, Warning };

struct TCAN_Finding {
    TCAN_Severity severity = TCAN_Severity::Error;
    const TCAN_Frames_Desc* table = nullptr;  // the table whose row this is (Receive_CAN_Desc() / Transmit_CAN_Desc())
    int row = 0;                              // counted from 1
    int col = 0;                              // table column of the cell to show
    std::string message;                      // the whole message, one line, in the catalog's language
};

// Every error of the table, top to bottom: per enabled row in use each failing
// cell in the order CobID, Dim, Time (or TimeOut), Byte1 to Byte8 (a row whose
// Dim fails has no byte checks), then the rule on rows without CobID. The
// messages are those of Controllo_Dati, whose result is the first of them.
std::vector<TCAN_Finding> CAN_Check_All(const TCAN_Frames& frames, const TMessage_Catalog& catalog);

// Warnings over the enabled rows in use of both tables: the same identifier
// and frame format in two rows (of one table or of both), a sent frame
// without trigger, and a sent frame on timer with Time 0. (Two received
// bytes on one process-image position are a finding of the process-image
// map, which names the device byte they feed.) A cell that fails the error rules
// is not warned about. Each finding names the other row where there is one;
// receive findings come first, each table top to bottom.
std::vector<TCAN_Finding> CAN_Check_Conflicts(const TCAN_Frames& receive, const TCAN_Frames& send,
                                              const TMessage_Catalog& catalog);

}  // namespace cfq
