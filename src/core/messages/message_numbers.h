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


// --- Files, saves, banks, compile and program folder: 3040 to 3099 ---
// Texts with places: %1, %2 ... are filled in order (Fill_Message).
inline constexpr int kFile_Not_Valid_Xml = 3040;        // %1 file, %2 parser message, %3 offset
inline constexpr int kFile_Not_Readable = 3041;         // %1 file, %2 system reason
inline constexpr int kFile_Not_Regular = 3042;          // %1 file (a folder, pipe or device)
inline constexpr int kFile_Not_Written = 3043;          // %1 file, %2 reason
inline constexpr int kSettings_File_Damaged = 3044;     // %1 file, %2 what is wrong, %3 the copy
inline constexpr int kParGen_File_Damaged = 3045;       // %1 file, %2 what is wrong, %3 the copy
inline constexpr int kPair_Not_Written_Undone = 3046;   // %1 file, %2 reason, %3 file put back
inline constexpr int kPair_Not_Written_Mixed = 3047;    // %1 file, %2 reason, %3 file, %4 its reason
inline constexpr int kPair_Interrupted = 3048;          // %1 first file, %2 second file
inline constexpr int kProjects_Folder_Unusable = 3049;  // %1 folder
inline constexpr int kStation_Name_Too_Long = 3050;     // %1 name, %2 file, %3 length, %4 limit
inline constexpr int kToo_Many_CAN_Frames = 3051;       // %1 row, %2 file, %3 rule, %4 limit
inline constexpr int kToo_Many_Devices = 3052;          // %1 file, %2 position, %3 device, %4 limit
inline constexpr int kDevice_Section_Too_Big = 3053;    // %1 bytes needed, %2 bank 2 size
inline constexpr int kDevice_Not_Compiled = 3054;       // %1 device, %2 position, %3 file, %4 description
inline constexpr int kFolder_Not_Created = 3055;        // %1 file, %2 its folder, %3 reason


// --- Text encodings and device descriptions: 3100 to 3119 ---


// --- Main window, update, options and small dialogs: 3120 to 3199 ---
// Main window
inline constexpr int kSettings_Not_Saved = 3120;      // + file name, new line, reason
inline constexpr int kCompile_Failed = 3121;          // + what failed
inline constexpr int kBanks_Not_Written = 3122;       // + file name and reason
inline constexpr int kProject_Folder_Missing = 3123;  // + folder
inline constexpr int kLoading_Catalog = 3124;
inline constexpr int kNewer_Version_Available = 3125; // shown without a link when no web site is known
// About box
inline constexpr int kAbout_Title = 3130;
inline constexpr int kAbout_Software = 3131;
inline constexpr int kAbout_Software_Code = 3132;
inline constexpr int kAbout_Version = 3133;
inline constexpr int kAbout_Document_Code = 3134;
// Device update
inline constexpr int kNo_Echo_Method = 3140;          // + details
inline constexpr int kJob_Not_Written = 3141;         // + file name, new line, reason
inline constexpr int kUpdater_Not_Started = 3142;     // + program, new line, reason
inline constexpr int kUpdater_Running = 3143;         // + seconds + kUpdater_Running_End
inline constexpr int kUpdater_Running_End = 3144;
inline constexpr int kUpdater_Ended_Ok = 3145;
inline constexpr int kUpdater_Ended_Status = 3146;    // + status + kUpdater_Ended_Status_End
inline constexpr int kUpdater_Ended_Status_End = 3147;
inline constexpr int kUpdater_Still_Running = 3148;
// Software options
inline constexpr int kNo_Version_Service = 3160;


// --- Device catalog: 3200 to 3229 ---
// Why a catalog file is not in the catalog.
inline constexpr int kCatalog_Not_Well_Formed = 3200;  // + the parser's message and offset
inline constexpr int kCatalog_Not_Complete = 3201;     // + the decoder's path
inline constexpr int kCatalog_Unreadable = 3202;       // + the system's reason
inline constexpr int kCatalog_Read_Only = 3203;
inline constexpr int kCatalog_Not_Regular_File = 3204;
inline constexpr int kCatalog_Already_Filed = 3205;
// The catalog dialog.
inline constexpr int kCatalog_Search_Hint = 3206;
inline constexpr int kCatalog_Skipped_Button = 3207;  // + the number of files
inline constexpr int kCatalog_Skipped_File = 3208;
inline constexpr int kCatalog_Skipped_Reason = 3209;
inline constexpr int kCatalog_Import_Not_Decoded = 3210;  // + file, new line, reason
inline constexpr int kCatalog_Import_Overwrite = 3212;  // + file
inline constexpr int kCatalog_Import_Copy_Failed = 3213;  // + file, new line, reason
inline constexpr int kCatalog_Import_Onto_Itself = 3214;  // + file
inline constexpr int kCatalog_Import_Rename = 3215;  // + the matching name
inline constexpr int kCatalog_Skipped_Hint = 3216;
inline constexpr int kCatalog_Import_Title = 3217;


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


// --- Network dialogs: 3260 to 3299 ---
// The network dialog's own texts (1100 to 1137) by name.
inline constexpr int kNet_Dlg_Title = 1100;
inline constexpr int kNet_Dlg_Header = 1101;
inline constexpr int kNet_Dlg_Col_Device = 1102;  // to 1107, one per column
inline constexpr int kNet_Dlg_Add = 1108;         // caption, hint 1109
inline constexpr int kNet_Dlg_Delete = 1110;      // caption, hint 1111
inline constexpr int kNet_Dlg_Modules = 1112;     // caption, hint 1113
inline constexpr int kNet_Dlg_Properties = 1114;
inline constexpr int kNet_Dlg_Station = 1115;     // label, hint 1116
inline constexpr int kNet_Dlg_IP = 1117;          // label, hint 1118
inline constexpr int kNet_Dlg_Timing = 1119;
inline constexpr int kNet_Dlg_Update_Time = 1120;  // label, hint 1121
inline constexpr int kNet_Dlg_Answer_Time = 1122;  // label, hint 1123
inline constexpr int kNet_Dlg_OK = 1124;           // caption, hint 1125
inline constexpr int kNet_Dlg_Cancel = 1126;       // caption, hint 1127
inline constexpr int kNet_Dlg_Select_Before_Delete = 1128;
inline constexpr int kNet_Dlg_Max_Devices = 1129;
inline constexpr int kNet_Dlg_Select_Before_Modules = 1130;
inline constexpr int kNet_Dlg_Station_Too_Long = 1131;
inline constexpr int kNet_Dlg_IP_Invalid = 1132;
inline constexpr int kNet_Dlg_Update_Too_Short = 1133;  // + the shortest update time in ms
inline constexpr int kNet_Dlg_Answer_After_Update = 1134;
inline constexpr int kNet_Dlg_Answer_Too_Long = 1135;
inline constexpr int kNet_Dlg_New_Session = 1136;  // caption, hint 1137
// The modules dialog's own texts (1200 to 1225) by name.
inline constexpr int kMod_Dlg_Title = 1200;
inline constexpr int kMod_Dlg_Header = 1201;
inline constexpr int kMod_Dlg_OK = 1202;      // caption, hint 1203
inline constexpr int kMod_Dlg_Cancel = 1204;  // caption, hint 1205
inline constexpr int kMod_Dlg_Col_Slot = 1206;  // 1206 to 1216: slot table columns 0 to 9 and 14
inline constexpr int kMod_Dlg_Col_Param = 1217;  // 1217 to 1221: parameter table columns
inline constexpr int kMod_Dlg_Col_Input = 1222;
inline constexpr int kMod_Dlg_Col_Output = 1223;
inline constexpr int kMod_Dlg_Col_Status = 1224;
inline constexpr int kMod_Dlg_Col_Word_Pos = 1225;
// The configurator's own texts of both dialogs.
inline constexpr int kNet_Dlg_Summary = 3260;        // %1 devices, %2 in, %3 of, %4 out, %5 of, %6 ms
inline constexpr int kNet_Dlg_Clash_Hint = 3261;
inline constexpr int kNet_Dlg_Clash_Ask = 3262;      // %1 the clashing devices, one a line
inline constexpr int kNet_Dlg_Clash_IP = 3263;       // %1 device number, %2 address
inline constexpr int kNet_Dlg_Clash_Station = 3264;  // %1 device number, %2 name
inline constexpr int kNet_Dlg_Losses = 3265;         // %1 the losses, one a line
inline constexpr int kNet_Dlg_Delete_Ask = 3266;     // %1 device number, %2 station name
inline constexpr int kMod_Dlg_Default_Hint = 3267;
inline constexpr int kMod_Dlg_Value_Hint = 3268;     // + what is wrong
inline constexpr int kMod_Dlg_Value_Ask = 3269;      // %1 the values, one a line
inline constexpr int kMod_Dlg_Totals = 3270;         // %1 input bytes, %2 output bytes
inline constexpr int kMod_Value_Not_Number = 3271;   // %1 data type
inline constexpr int kMod_Value_Out_Of_Type = 3272;  // %1 data type, %2 lowest, %3 highest
inline constexpr int kMod_Value_Not_Allowed = 3273;  // %1 allowed values
inline constexpr int kMod_Value_Too_Long = 3274;     // %1 characters, %2 length
inline constexpr int kMod_Value_Line = 3275;         // %1 slot, %2 subslot, %3 parameter, %4 value, %5 problem

}  // namespace cfq::msg
