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


// --- PROFINET network: 3230 to 3259 ---
// Device warnings, each followed by what it is about.
inline constexpr int kNet_Range_Not_Expanded = 3230;
inline constexpr int kNet_No_Send_Clock = 3231;
inline constexpr int kNet_No_Reduction_Ratio = 3232;
inline constexpr int kNet_DAP_Not_Found = 3233;
inline constexpr int kNet_DAP_ID_Not_Found = 3234;
inline constexpr int kNet_Update_Time_Clamped = 3235;
inline constexpr int kNet_Answer_Time_Clamped = 3236;
// Reading the network file: kNet_Read_Error, the file's name, " - ", the place
// (kNet_Where_Device + position, kNet_Where_Slot + number, kNet_Where_Subslot
// + number), ": " and what is wrong (kNet_Missing_Element or
// kNet_Not_A_Number followed by the name).
inline constexpr int kNet_Read_Error = 3237;
inline constexpr int kNet_Where_Device = 3238;
inline constexpr int kNet_Where_Slot = 3239;
inline constexpr int kNet_Where_Subslot = 3240;
inline constexpr int kNet_Missing_Element = 3241;
inline constexpr int kNet_Not_A_Number = 3242;
// Stored choices that could not be laid over a rebuilt device: after the
// place, one of these followed by its detail.
inline constexpr int kNet_Loss_No_Copy = 3243;
inline constexpr int kNet_Loss_Not_Decoded = 3244;
inline constexpr int kNet_Loss_Slot_Count = 3245;
inline constexpr int kNet_Loss_Module = 3246;
inline constexpr int kNet_Loss_Subslot_Count = 3247;
inline constexpr int kNet_Loss_Submodule = 3248;
inline constexpr int kNet_Loss_Group_Count = 3249;
inline constexpr int kNet_Loss_Param_Count = 3250;


// --- Reserved for later: 3200 to 3299 ---

}  // namespace cfq::msg
