// Named numbers of the configurator's own catalog texts: the texts that no
// dialog block of the catalog holds (failure reports, checks and notices the
// configurator adds of its own). They live in the block 3000 to 3299, which
// no dialog uses; a language file sets them like any other entry.
#pragma once

namespace cfq::msg {

// --- CAN frame tables: 3000 to 3039 ---
// Both frame dialogs, each followed by the file's name.
inline constexpr int kCAN_Too_Many_Rows = 3000;
inline constexpr int kCAN_Replace_Unreadable = 3001;
// Both frame dialogs, after "Error row " and the row number: a row without
// CobID that holds data or stands above rows that do.
inline constexpr int kCAN_Empty_CobID = 3002;
// Compile: more enabled frame rules than the converter's CAN table holds;
// followed by the row number, then kCAN_Table_Full_Of and the file's name.
inline constexpr int kCAN_Table_Full = 3003;
inline constexpr int kCAN_Table_Full_Of = 3004;


// --- Files, saves, banks, compile and program folder: 3040 to 3099 ---


// --- Text encodings and device descriptions: 3100 to 3119 ---


// --- Main window, update, options and small dialogs: 3120 to 3199 ---


// --- Reserved for later: 3200 to 3299 ---

}  // namespace cfq::msg
