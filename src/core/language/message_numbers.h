// Named numbers of the configurator's own catalog texts: the texts that no
// dialog block of the catalog holds (failure reports, checks and notices the
// configurator adds of its own). They live in the block 3000 to 3299, which
// no dialog uses; a language file sets them like any other entry.
#pragma once

namespace cfq::msg {

// --- CAN frame tables: 3000 to 3039 ---


// --- Files, saves, banks, compile and program folder: 3040 to 3099 ---


// --- Text encodings and device descriptions: 3100 to 3119 ---


// --- Main window, update, options and small dialogs: 3120 to 3199 ---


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


// --- Reserved for later: 3230 to 3299 ---

}  // namespace cfq::msg
