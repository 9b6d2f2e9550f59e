// Named numbers of the configurator's own catalog texts: the texts that no
// dialog block of the catalog holds (failure reports, checks and notices the
// configurator adds of its own). They live in the block 3000 to 3299, which
// no dialog uses; a language file sets them like any other entry.
#pragma once

namespace cfq::msg {

// --- CAN frame tables: 3000 to 3039 ---


// --- Files, saves, banks, compile and program folder: 3040 to 3099 ---
// Texts with places: %1, %2 ... are filled in order (Fill_Message).
inline constexpr int File_Not_Valid_Xml = 3040;        // %1 file, %2 parser message, %3 offset
inline constexpr int File_Not_Readable = 3041;         // %1 file, %2 system reason
inline constexpr int File_Not_Regular = 3042;          // %1 file (a folder, pipe or device)
inline constexpr int File_Not_Written = 3043;          // %1 file, %2 reason
inline constexpr int Settings_File_Damaged = 3044;     // %1 file, %2 what is wrong, %3 the copy
inline constexpr int ParGen_File_Damaged = 3045;       // %1 file, %2 what is wrong, %3 the copy
inline constexpr int Pair_Not_Written_Undone = 3046;   // %1 file, %2 reason, %3 file put back
inline constexpr int Pair_Not_Written_Mixed = 3047;    // %1 file, %2 reason, %3 file, %4 its reason
inline constexpr int Pair_Interrupted = 3048;          // %1 first file, %2 second file
inline constexpr int Projects_Folder_Unusable = 3049;  // %1 folder
inline constexpr int Station_Name_Too_Long = 3050;     // %1 name, %2 file, %3 length, %4 limit
inline constexpr int Too_Many_CAN_Frames = 3051;       // %1 row, %2 file, %3 rule, %4 limit
inline constexpr int Too_Many_Devices = 3052;          // %1 file, %2 position, %3 device, %4 limit
inline constexpr int Device_Section_Too_Big = 3053;    // %1 bytes needed, %2 bank 2 size
inline constexpr int Device_Not_Compiled = 3054;       // %1 device, %2 position, %3 file, %4 description
inline constexpr int Folder_Not_Created = 3055;        // %1 file, %2 its folder, %3 reason
inline constexpr int Compile_Failed = 3056;            // followed by the reason


// --- Text encodings and device descriptions: 3100 to 3119 ---


// --- Main window, update, options and small dialogs: 3120 to 3199 ---


// --- Reserved for later: 3200 to 3299 ---

}  // namespace cfq::msg
