// Named numbers of the catalog texts the program shows. First the dialog
// blocks, one section per dialog, named after what the text is (a "_Hint" is
// the tooltip of the field or button of the same name). Then the
// configurator's own texts: those no dialog block holds (failure reports,
// checks and notices the configurator adds of its own), in the block 3000 to
// 3499, which no dialog uses. A language file sets any of them like any other
// entry.
#pragma once

namespace cfq::msg {

// --- Main window: 0 to 67 ---
inline constexpr int kMain_Begin = 0;
inline constexpr int kMain_Step1 = 1;
inline constexpr int kMain_Step2 = 2;
inline constexpr int kMain_Step3 = 3;
inline constexpr int kMain_Step4 = 4;
inline constexpr int kMain_Step5 = 5;
inline constexpr int kMain_Step6 = 6;
inline constexpr int kMain_Step7 = 7;
inline constexpr int kMain_Step8 = 8;
inline constexpr int kMain_No_Configuration = 9;
inline constexpr int kMain_No_Configuration_Hint = 10;
inline constexpr int kMain_Opened_Configuration = 11;
inline constexpr int kMain_Info_Hint = 12;
inline constexpr int kMain_Options_Hint = 13;
inline constexpr int kMain_Close_Hint = 14;
inline constexpr int kMain_New = 15;
inline constexpr int kMain_Open = 16;
inline constexpr int kMain_Update = 17;
inline constexpr int kMain_Project_Not_Valid = 18;
inline constexpr int kMain_New_Version = 19;
inline constexpr int kMain_Communication = 20;
inline constexpr int kMain_PROFINET = 21;
inline constexpr int kMain_New_Hint = 22;
inline constexpr int kMain_Open_Hint = 23;
inline constexpr int kMain_Communication_Hint = 24;
inline constexpr int kMain_PROFINET_Hint = 25;
inline constexpr int kMain_Update_Hint = 26;
inline constexpr int kMain_Wait_Catalog = 27;
inline constexpr int kMain_Receive = 38;
inline constexpr int kMain_Send = 39;
inline constexpr int kMain_Receive_Hint = 40;
inline constexpr int kMain_Send_Hint = 41;

// --- New-project dialog: 100 to 110 ---
inline constexpr int kNew_Caption = 100;
inline constexpr int kNew_Title = 101;
inline constexpr int kNew_Name = 102;
inline constexpr int kNew_OK = 103;
inline constexpr int kNew_Cancel = 104;
inline constexpr int kNew_Name_Not_Valid = 105;
inline constexpr int kNew_Name_Exists = 106;
inline constexpr int kNew_Name_Empty = 107;
inline constexpr int kNew_Name_Hint = 108;
inline constexpr int kNew_OK_Hint = 109;
inline constexpr int kNew_Cancel_Hint = 110;

// --- Open-project dialog: 200 to 207 ---
inline constexpr int kOpen_Caption = 200;
inline constexpr int kOpen_Title = 201;
inline constexpr int kOpen_List = 202;
inline constexpr int kOpen_OK = 203;
inline constexpr int kOpen_Cancel = 204;
inline constexpr int kOpen_List_Hint = 205;
inline constexpr int kOpen_OK_Hint = 206;
inline constexpr int kOpen_Cancel_Hint = 207;

// --- Software options dialog: 300 to 321 ---
inline constexpr int kOptions_Caption = 300;
inline constexpr int kOptions_Title = 301;
inline constexpr int kOptions_Language_Tab = 302;
inline constexpr int kOptions_Connection_Tab = 303;
inline constexpr int kOptions_Selected_Language = 304;
inline constexpr int kOptions_Page = 305;
inline constexpr int kOptions_Page_Of = 306;
inline constexpr int kOptions_Previous = 307;
inline constexpr int kOptions_Next = 308;
inline constexpr int kOptions_Enable_Internet = 309;
inline constexpr int kOptions_Check_Update_At_Start = 310;
inline constexpr int kOptions_Check_Update = 311;
inline constexpr int kOptions_OK = 312;
inline constexpr int kOptions_Cancel = 313;
inline constexpr int kOptions_New_Version = 314;
inline constexpr int kOptions_No_Update = 315;
inline constexpr int kOptions_Change_Language = 316;
inline constexpr int kOptions_Change_Language_To = 317;
inline constexpr int kOptions_Change_Language_End = 318;
inline constexpr int kOptions_Software_Tab = 319;
inline constexpr int kOptions_Enter_Jumps = 320;
inline constexpr int kOptions_Double_Click_Auto_Size = 321;

// --- Communication settings dialog: 400 to 469, 1764 to 1766 ---
inline constexpr int kParGen_Caption = 400;
inline constexpr int kParGen_Title = 401;
inline constexpr int kParGen_OK = 402;
inline constexpr int kParGen_Cancel = 403;
inline constexpr int kParGen_OK_Hint = 404;
inline constexpr int kParGen_Cancel_Hint = 405;
inline constexpr int kParGen_PROFINET_Panel = 406;
inline constexpr int kParGen_IP1_Hint = 407;
inline constexpr int kParGen_IP2_Hint = 408;
inline constexpr int kParGen_IP3_Hint = 409;
inline constexpr int kParGen_IP4_Hint = 410;
inline constexpr int kParGen_IP = 411;
inline constexpr int kParGen_SM1_Hint = 412;
inline constexpr int kParGen_SM2_Hint = 413;
inline constexpr int kParGen_SM3_Hint = 414;
inline constexpr int kParGen_SM4_Hint = 415;
inline constexpr int kParGen_SM = 416;
inline constexpr int kParGen_Gateway = 417;
inline constexpr int kParGen_Gateway_Enable_Hint = 418;
inline constexpr int kParGen_GW1_Hint = 419;
inline constexpr int kParGen_GW2_Hint = 420;
inline constexpr int kParGen_GW3_Hint = 421;
inline constexpr int kParGen_GW4_Hint = 422;
inline constexpr int kParGen_Name = 423;
inline constexpr int kParGen_Name_Hint = 424;
inline constexpr int kParGen_IP1_Error = 444;
inline constexpr int kParGen_IP2_Error = 445;
inline constexpr int kParGen_IP3_Error = 446;
inline constexpr int kParGen_IP4_Error = 447;
inline constexpr int kParGen_SM1_Error = 448;
inline constexpr int kParGen_SM2_Error = 449;
inline constexpr int kParGen_SM3_Error = 450;
inline constexpr int kParGen_SM4_Error = 451;
inline constexpr int kParGen_GW1_Error = 452;
inline constexpr int kParGen_GW2_Error = 453;
inline constexpr int kParGen_GW3_Error = 454;
inline constexpr int kParGen_GW4_Error = 455;
inline constexpr int kParGen_Exit_Unsaved = 469;
inline constexpr int kParGen_CAN_Panel = 1764;
inline constexpr int kParGen_Baudrate = 1765;
inline constexpr int kParGen_Baudrate_Hint = 1766;

// --- Table row operations: 900 to 902 ---
inline constexpr int kTable_Row_Overwrite = 900;
inline constexpr int kTable_Paste_Invalid_Copy = 901;
inline constexpr int kTable_Paste_Nothing_Copied = 902;

// --- Device update dialog: 1000 to 1037 ---
inline constexpr int kBoot_Caption = 1002;
inline constexpr int kBoot_Title = 1003;
inline constexpr int kBoot_IP = 1006;
inline constexpr int kBoot_Options = 1014;
inline constexpr int kBoot_Option_Both = 1015;
inline constexpr int kBoot_Option_Firmware = 1016;
inline constexpr int kBoot_Option_Configuration = 1017;
inline constexpr int kBoot_Read_Back = 1018;
inline constexpr int kBoot_Cancel = 1019;
inline constexpr int kBoot_Update = 1020;
inline constexpr int kBoot_IP1_Hint = 1021;
inline constexpr int kBoot_IP2_Hint = 1022;
inline constexpr int kBoot_IP3_Hint = 1023;
inline constexpr int kBoot_IP4_Hint = 1024;
inline constexpr int kBoot_Options_Hint = 1032;
inline constexpr int kBoot_Read_Back_Hint = 1033;
inline constexpr int kBoot_Cancel_Hint = 1034;
inline constexpr int kBoot_Update_Hint = 1035;
inline constexpr int kBoot_Device_Not_Found = 1036;
inline constexpr int kBoot_Check_IP = 1037;

// --- PROFINET network dialog: 1100 to 1137 ---
inline constexpr int kNet_Caption = 1100;
inline constexpr int kNet_Title = 1101;
inline constexpr int kNet_Device_Number = 1102;
inline constexpr int kNet_Vendor = 1103;
inline constexpr int kNet_Product_Family = 1104;
inline constexpr int kNet_Name = 1105;
inline constexpr int kNet_GSDML_Name = 1106;
inline constexpr int kNet_Mnemonic = 1107;
inline constexpr int kNet_Add = 1108;
inline constexpr int kNet_Add_Hint = 1109;
inline constexpr int kNet_Delete = 1110;
inline constexpr int kNet_Delete_Hint = 1111;
inline constexpr int kNet_Modules = 1112;
inline constexpr int kNet_Modules_Hint = 1113;
inline constexpr int kNet_Properties = 1114;
inline constexpr int kNet_Station_Name = 1115;
inline constexpr int kNet_Station_Name_Hint = 1116;
inline constexpr int kNet_IP = 1117;
inline constexpr int kNet_IP_Hint = 1118;
inline constexpr int kNet_Timing = 1119;
inline constexpr int kNet_Update_Time = 1120;
inline constexpr int kNet_Update_Time_Hint = 1121;
inline constexpr int kNet_Answer_Timeout = 1122;
inline constexpr int kNet_Answer_Timeout_Hint = 1123;
inline constexpr int kNet_OK = 1124;
inline constexpr int kNet_OK_Hint = 1125;
inline constexpr int kNet_Cancel = 1126;
inline constexpr int kNet_Cancel_Hint = 1127;
inline constexpr int kNet_Delete_No_Selection = 1128;
inline constexpr int kNet_Too_Many_Devices = 1129;
inline constexpr int kNet_Modules_No_Selection = 1130;
inline constexpr int kNet_Station_Name_Too_Long = 1131;
inline constexpr int kNet_IP_Not_Valid = 1132;
inline constexpr int kNet_Update_Time_Too_Small = 1133;
inline constexpr int kNet_Answer_Time_Too_Big = 1134;
inline constexpr int kNet_Answer_Time_Too_Big_2 = 1135;
inline constexpr int kNet_Auto_New_Session = 1136;
inline constexpr int kNet_Auto_New_Session_Hint = 1137;

// --- Modules definition dialog: 1200 to 1225 ---
inline constexpr int kModules_Caption = 1200;
inline constexpr int kModules_Title = 1201;
inline constexpr int kModules_OK = 1202;
inline constexpr int kModules_OK_Hint = 1203;
inline constexpr int kModules_Cancel = 1204;
inline constexpr int kModules_Cancel_Hint = 1205;
inline constexpr int kModules_Slot = 1206;
inline constexpr int kModules_Subslot = 1207;
inline constexpr int kModules_Module = 1208;
inline constexpr int kModules_Module_Desc = 1209;
inline constexpr int kModules_Submodule = 1210;
inline constexpr int kModules_Submodule_Desc = 1211;
inline constexpr int kModules_Address_In = 1212;
inline constexpr int kModules_Quantity_In = 1213;
inline constexpr int kModules_Address_Out = 1214;
inline constexpr int kModules_Quantity_Out = 1215;
inline constexpr int kModules_Mnemonic = 1216;
inline constexpr int kModules_Parameter_Name = 1217;
inline constexpr int kModules_Value = 1218;
inline constexpr int kModules_Allowed_Values = 1219;
inline constexpr int kModules_Default_Value = 1220;
inline constexpr int kModules_Parameter_Mnemonic = 1221;
inline constexpr int kModules_Input = 1222;
inline constexpr int kModules_Output = 1223;
inline constexpr int kModules_Map_Only_Data = 1224;
inline constexpr int kModules_Different_Word = 1225;

// --- Device catalog dialog: 1300 to 1307 ---
inline constexpr int kCatalog_Caption = 1300;
inline constexpr int kCatalog_Title = 1301;
inline constexpr int kCatalog_OK = 1302;
inline constexpr int kCatalog_OK_Hint = 1303;
inline constexpr int kCatalog_Cancel = 1304;
inline constexpr int kCatalog_Cancel_Hint = 1305;
inline constexpr int kCatalog_Add_Device = 1306;
inline constexpr int kCatalog_Add_Device_Hint = 1307;

// --- CAN receive frames dialog: 2200 to 2259 ---
inline constexpr int kRec_Caption = 2200;
inline constexpr int kRec_Title = 2201;
inline constexpr int kRec_OK = 2202;
inline constexpr int kRec_Cancel = 2203;
inline constexpr int kRec_Delete_Row = 2204;
inline constexpr int kRec_Insert_Row = 2205;
inline constexpr int kRec_Copy_Row = 2206;
inline constexpr int kRec_Paste_Row = 2207;
inline constexpr int kRec_Number_Header = 2208;
inline constexpr int kRec_Enable = 2209;
inline constexpr int kRec_CobID = 2210;
inline constexpr int kRec_Type = 2211;
inline constexpr int kRec_Dimension = 2212;
inline constexpr int kRec_TimeOut = 2213;
inline constexpr int kRec_Byte1 = 2214;
inline constexpr int kRec_Byte2 = 2215;
inline constexpr int kRec_Byte3 = 2216;
inline constexpr int kRec_Byte4 = 2217;
inline constexpr int kRec_Byte5 = 2218;
inline constexpr int kRec_Byte6 = 2219;
inline constexpr int kRec_Byte7 = 2220;
inline constexpr int kRec_Byte8 = 2221;
inline constexpr int kRec_Mnemonic = 2222;
inline constexpr int kRec_OK_Hint = 2223;
inline constexpr int kRec_Cancel_Hint = 2224;
inline constexpr int kRec_Delete_Row_Hint = 2225;
inline constexpr int kRec_Insert_Row_Hint = 2226;
inline constexpr int kRec_Copy_Row_Hint = 2227;
inline constexpr int kRec_Paste_Row_Hint = 2228;
inline constexpr int kRec_Enable_Hint = 2229;
inline constexpr int kRec_CobID_Hint = 2230;
inline constexpr int kRec_Type_Hint = 2231;
inline constexpr int kRec_Dimension_Hint = 2232;
inline constexpr int kRec_TimeOut_Hint = 2234;
inline constexpr int kRec_Byte1_Hint = 2235;
inline constexpr int kRec_Byte2_Hint = 2236;
inline constexpr int kRec_Byte3_Hint = 2237;
inline constexpr int kRec_Byte4_Hint = 2238;
inline constexpr int kRec_Byte5_Hint = 2239;
inline constexpr int kRec_Byte6_Hint = 2240;
inline constexpr int kRec_Byte7_Hint = 2241;
inline constexpr int kRec_Byte8_Hint = 2242;
inline constexpr int kRec_Mnemonic_Hint = 2243;
inline constexpr int kRec_Error_Row = 2244;
inline constexpr int kRec_CobID_11_Error = 2245;
inline constexpr int kRec_CobID_29_Error = 2246;
inline constexpr int kRec_Dimension_Error = 2247;
inline constexpr int kRec_TimeOut_Error = 2248;
inline constexpr int kRec_Byte1_Error = 2249;
inline constexpr int kRec_Or_None = 2250;
inline constexpr int kRec_Byte2_Error = 2251;
inline constexpr int kRec_Byte3_Error = 2252;
inline constexpr int kRec_Byte4_Error = 2253;
inline constexpr int kRec_Byte5_Error = 2254;
inline constexpr int kRec_Byte6_Error = 2255;
inline constexpr int kRec_Byte7_Error = 2256;
inline constexpr int kRec_Byte8_Error = 2257;
inline constexpr int kRec_Delete_Confirm = 2258;

// --- CAN send frames dialog: 2300 to 2363 ---
inline constexpr int kSend_Caption = 2300;
inline constexpr int kSend_Title = 2301;
inline constexpr int kSend_OK = 2302;
inline constexpr int kSend_Cancel = 2303;
inline constexpr int kSend_Delete_Row = 2304;
inline constexpr int kSend_Insert_Row = 2305;
inline constexpr int kSend_Copy_Row = 2306;
inline constexpr int kSend_Paste_Row = 2307;
inline constexpr int kSend_Number_Header = 2308;
inline constexpr int kSend_Enable = 2309;
inline constexpr int kSend_CobID = 2310;
inline constexpr int kSend_Type = 2311;
inline constexpr int kSend_Dimension = 2312;
inline constexpr int kSend_OnChange = 2313;
inline constexpr int kSend_OnTimer = 2314;
inline constexpr int kSend_Time = 2315;
inline constexpr int kSend_Byte1 = 2316;
inline constexpr int kSend_Byte2 = 2317;
inline constexpr int kSend_Byte3 = 2318;
inline constexpr int kSend_Byte4 = 2319;
inline constexpr int kSend_Byte5 = 2320;
inline constexpr int kSend_Byte6 = 2321;
inline constexpr int kSend_Byte7 = 2322;
inline constexpr int kSend_Byte8 = 2323;
inline constexpr int kSend_Mnemonic = 2324;
inline constexpr int kSend_OK_Hint = 2325;
inline constexpr int kSend_Cancel_Hint = 2326;
inline constexpr int kSend_Delete_Row_Hint = 2327;
inline constexpr int kSend_Insert_Row_Hint = 2328;
inline constexpr int kSend_Copy_Row_Hint = 2329;
inline constexpr int kSend_Paste_Row_Hint = 2330;
inline constexpr int kSend_Enable_Hint = 2331;
inline constexpr int kSend_CobID_Hint = 2332;
inline constexpr int kSend_Type_Hint = 2333;
inline constexpr int kSend_Dimension_Hint = 2334;
inline constexpr int kSend_OnChange_Hint = 2335;
inline constexpr int kSend_OnTimer_Hint = 2336;
inline constexpr int kSend_Time_Hint = 2337;
inline constexpr int kSend_Byte1_Hint = 2338;
inline constexpr int kSend_Byte2_Hint = 2339;
inline constexpr int kSend_Byte3_Hint = 2340;
inline constexpr int kSend_Byte4_Hint = 2341;
inline constexpr int kSend_Byte5_Hint = 2342;
inline constexpr int kSend_Byte6_Hint = 2343;
inline constexpr int kSend_Byte7_Hint = 2344;
inline constexpr int kSend_Byte8_Hint = 2345;
inline constexpr int kSend_Mnemonic_Hint = 2346;
inline constexpr int kSend_Error_Row = 2347;
inline constexpr int kSend_CobID_11_Error = 2348;
inline constexpr int kSend_CobID_29_Error = 2349;
inline constexpr int kSend_Dimension_Error = 2350;
inline constexpr int kSend_Time_Error = 2351;
inline constexpr int kSend_Byte1_Error = 2352;
inline constexpr int kSend_Or_None = 2353;
inline constexpr int kSend_Byte2_Error = 2354;
inline constexpr int kSend_Byte3_Error = 2355;
inline constexpr int kSend_Byte4_Error = 2356;
inline constexpr int kSend_Byte5_Error = 2357;
inline constexpr int kSend_Byte6_Error = 2358;
inline constexpr int kSend_Byte7_Error = 2359;
inline constexpr int kSend_Byte8_Error = 2360;
inline constexpr int kSend_Delete_Confirm = 2361;
inline constexpr int kSend_OnCMD = 2362;
inline constexpr int kSend_OnCMD_Hint = 2363;

// ===== The configurator's own texts =====

// --- CAN frame tables: 3000 to 3039 ---
// Both frame dialogs, each followed by the file's name.
inline constexpr int kCAN_Too_Many_Rows = 3000;
inline constexpr int kCAN_Replace_Unreadable = 3001;
// Both frame dialogs, after "Error row " and the row number: a row without
// CobID that holds data or stands above rows that do.
inline constexpr int kCAN_Empty_CobID = 3002;
// Warnings over both tables (the user may go on), each about one row: %1 the
// row, then what it shares with another row (%4 that row).
inline constexpr int kCAN_Same_Identifier = 3003;          // %2 identifier, %3 frame type, %4 row of the same table
inline constexpr int kCAN_Same_Identifier_Receive = 3004;  // ... %4 row of the receive table
inline constexpr int kCAN_Same_Identifier_Send = 3005;     // ... %4 row of the send table
inline constexpr int kCAN_Value_Not_Number = 3006;         // %1 line, %2 column, %3 the value
inline constexpr int kCAN_No_Trigger = 3007;               // %1 row
inline constexpr int kCAN_Timer_Without_Time = 3008;       // %1 row
// Spreadsheet text pasted or imported into a table; %1 the line of the text
// (counted from 1, the column names' line included).
inline constexpr int kCAN_Text_Past_Last_Row = 3009;     // %2 the last row
inline constexpr int kCAN_Text_Past_Last_Column = 3010;  // %2 value of the line, %3 the last column
inline constexpr int kCAN_Header_Unknown = 3011;         // %2 value of the line, %3 its text
inline constexpr int kCAN_Value_Not_Check = 3012;        // %2 column, %3 the value
inline constexpr int kCAN_Value_Not_Type = 3013;         // %2 column, %3 the value
inline constexpr int kCAN_Value_Not_Byte = 3014;         // %2 column, %3 the value, %4 the last position
inline constexpr int kCAN_Text_Quote_Open = 3015;        // %1 line where the quoted value starts
inline constexpr int kCAN_Text_After_Quote = 3016;       // %1 line
inline constexpr int kCAN_Header_Missing = 3017;         // %1 the column names, %2 the separator tried
inline constexpr int kCAN_Header_Twice = 3018;           // %2 value of the line, %3 the column
inline constexpr int kCAN_Import_Row_Error = 3019;       // %2 table row, %3 what is wrong with it
// Editing the frame tables.
inline constexpr int kCAN_Fill_Needs_Dim = 3030;  // %1 row
inline constexpr int kCAN_Fill_Past_End = 3031;   // %1 start, %2 positions, %3 last position
inline constexpr int kCAN_Status = 3032;          // %1 rows in use, %2 enabled, %3 free positions, %4 positions
inline constexpr int kCAN_Fill_Button = 3033;
inline constexpr int kCAN_Import_Button = 3034;
inline constexpr int kCAN_Export_Button = 3035;
inline constexpr int kCAN_Fill_Prompt = 3036;       // %1 last position
inline constexpr int kCAN_Findings_Summary = 3037;  // %1 errors, %2 warnings
inline constexpr int kCAN_File_Filter = 3038;       // file dialog filter: CSV or DBC to write
inline constexpr int kCAN_Exported = 3039;          // %1 rows, %2 file

// CAN databases (DBC files) read into and written from the frame tables: 3020 to 3029.
// Texts with places: %1, %2 ... are filled in order (Fill_Message).
inline constexpr int kDBC_Syntax = 3020;                // %1 line, %2 column, %3 what is wrong
inline constexpr int kDBC_File_Syntax = 3021;           // %1 file, %2 line, %3 column, %4 what is wrong
inline constexpr int kDBC_Bad_Length = 3022;            // %1 message, %2 identifier, %3 its data length
inline constexpr int kDBC_Positions_Past_End = 3023;    // %1 message, %2 identifier, %3 position, %4 last position
inline constexpr int kDBC_Too_Many_Rows = 3024;         // %1 new rows, %2 rows in use, %3 table rows
inline constexpr int kDBC_Row_Not_Exported = 3025;      // %1 row, %2 column, %3 its text
inline constexpr int kDBC_Same_Identifier = 3026;       // %1 row, %2 earlier row, %3 identifier
inline constexpr int kDBC_Rows_Below_Hold_Data = 3027;  // %1 row
inline constexpr int kCAN_Import_Filter = 3028;         // file dialog filter: CSV or DBC to read
inline constexpr int kCAN_Import_Only_Header = 3029;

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
// What keeps a device of the network from working on the converter: errors of
// the network dialog's OK, of the check and of the compile. %1 device number,
// %2 its station name (or device name), then:
inline constexpr int kDevice_IP_Missing = 3060;
inline constexpr int kDevice_IP_Not_Valid = 3061;          // %3 the address text
inline constexpr int kDevice_Answer_Time_Too_Long = 3062;  // %3 answer time, %4 update time, %5 factor, %6 limit (ms)
inline constexpr int kDevice_Answer_Factor_Not_Valid = 3063;  // %3 the stored factor position
inline constexpr int kStation_Name_Empty = 3064;
inline constexpr int kStation_Name_Characters = 3065;    // %3 the name
inline constexpr int kStation_Name_Label_Length = 3066;  // %3 the name
inline constexpr int kStation_Name_Hyphen = 3067;        // %3 the name
inline constexpr int kStation_Name_IP_Form = 3068;       // %3 the name
inline constexpr int kStation_Name_Port = 3069;          // %3 the name
// The process image: %1 direction's positions needed, %2 the converter's.
inline constexpr int kImage_Input_Too_Big = 3070;
inline constexpr int kImage_Output_Too_Big = 3071;
inline constexpr int kFile_Written_Not_Flushed = 3072;   // %1 file, %2 reason
inline constexpr int kCAN_Cell_Control = 3073;           // %1 column title, %2 the character (U+XXXX)
inline constexpr int kDBC_Control_Character = 3074;      // %1 message, %2 identifier, %3 the character (U+XXXX)
inline constexpr int kProject_Locked = 3075;             // %1 project folder, %2 who holds it (kProject_Lock_Holder)
inline constexpr int kProject_Lock_Holder = 3076;        // %1 program, %2 process, %3 user, %4 computer, %5 since
inline constexpr int kProject_Lock_Unknown = 3077;       // a holder whose lock file says nothing
inline constexpr int kProject_Read_Only = 3078;          // %1 who holds it: the reason a save is refused
inline constexpr int kProject_Open_Read_Only = 3079;     // the question after kProject_Locked
inline constexpr int kProject_Force_Hint = 3080;         // after kProject_Locked on the command line
inline constexpr int kProject_Not_Locked = 3081;         // %1 lock file, %2 reason
inline constexpr int kProject_Read_Only_Mark = 3082;     // after the project's name
inline constexpr int kNet_Too_Many_Devices_Read = 3083;  // %1 the most a network file is read with

// --- Device descriptions and the device section: 3100 to 3119 ---
// Compile warnings of a device: %1 device number, %2 its name, then %3 slot,
// %4 subslot, %5 record index, %6 parameter, %7 value, %8 data type.
inline constexpr int kPrm_Value_Not_Converted = 3100;
inline constexpr int kPrm_Value_Cut = 3101;           // ... %9 record length
inline constexpr int kPrm_Bit_Value_Cut = 3102;       // ... %9 field width in bits
inline constexpr int kPrm_Constant_Data_Cut = 3103;   // %1, %2, %3 slot, %4 subslot, %5 index, %6 record length
inline constexpr int kDevice_Copy_Missing = 3104;     // %1, %2, %3 description file
inline constexpr int kDevice_No_Access_Point = 3105;  // %1, %2, %3 description file
// Compile failures.
inline constexpr int kDevice_Attribute_Not_Number =
    3106;                                            // %1 file, %2 device, %3 name, %4 slot, %5 subslot, %6 attribute
inline constexpr int kDevice_Field_Too_Long = 3107;  // %1 device, %2 name, %3 field, %4 needed, %5 limit
// Step 6 and the command-line tool.
inline constexpr int kCompile_Warnings_Ask = 3108;     // %1 the warnings, one a line
inline constexpr int kDevice_Copy_Not_Decoded = 3109;  // %1, %2, %3 description file, %4 the decoder's reason
inline constexpr int kCompile_Warnings_More = 3110;    // %1 warnings not shown
// Values the modules dialog marks, written all the same: %1 to %8 as above.
inline constexpr int kPrm_Value_Out_Of_Type = 3111;  // ... %9 the type's range, "lowest..highest"
inline constexpr int kPrm_Value_Not_Allowed = 3112;  // ... %9 allowed values
inline constexpr int kPrm_Value_Too_Long = 3113;     // ... %9 length in characters
// The modules dialog's mark of a string value (beside kMod_Value_Not_Number ...).
inline constexpr int kMod_Value_Not_Byte_Character = 3114;  // %1 data type

// --- Main window, update, options and small dialogs: 3120 to 3199 ---
// Main window
inline constexpr int kSettings_Not_Saved = 3120;      // + file name, new line, reason
inline constexpr int kCompile_Failed = 3121;          // + what failed
inline constexpr int kBanks_Not_Written = 3122;       // + file name and reason
inline constexpr int kProject_Folder_Missing = 3123;  // + folder
inline constexpr int kLoading_Catalog = 3124;
inline constexpr int kNewer_Version_Available = 3125;  // shown without a link when no web site is known
// About box
inline constexpr int kAbout_Title = 3130;
inline constexpr int kAbout_Software = 3131;
inline constexpr int kAbout_Software_Code = 3132;
inline constexpr int kAbout_Version = 3133;
inline constexpr int kAbout_Document_Code = 3134;
// Device update
inline constexpr int kNo_Echo_Method = 3140;       // + details
inline constexpr int kJob_Not_Written = 3141;      // + file name, new line, reason
inline constexpr int kUpdater_Not_Started = 3142;  // + program, new line, reason
inline constexpr int kUpdater_Running = 3143;      // + seconds + kUpdater_Running_End
inline constexpr int kUpdater_Running_End = 3144;
inline constexpr int kUpdater_Ended_Ok = 3145;
inline constexpr int kUpdater_Ended_Status = 3146;  // + status + kUpdater_Ended_Status_End
inline constexpr int kUpdater_Ended_Status_End = 3147;
inline constexpr int kUpdater_Still_Running = 3148;
// Software options
inline constexpr int kNo_Version_Service = 3160;
// Closing a dialog without OK
inline constexpr int kForm_Discard_Changes = 3161;
// Replacing what was not read whole; a newer description of the same name
inline constexpr int kNet_Replace_Incomplete = 3162;      // %1 where reading stopped, %2 the kept copy
inline constexpr int kNet_Description_Differs = 3163;     // %1 the description's file name
inline constexpr int kNet_Description_Losses = 3164;      // %1 the losses, one a line
inline constexpr int kNet_Description_Not_Copied = 3165;  // %1 file name (command line)
// Device update: the address proposed and the firmware image
inline constexpr int kUpdate_Firmware_Missing = 3166;  // %1 the firmware image
inline constexpr int kBoot_Source_Last_Used = 3167;
inline constexpr int kBoot_Source_Converter = 3168;
inline constexpr int kBoot_Source_Factory = 3169;
inline constexpr int kBoot_Use_Converter = 3170;  // %1 the converter's address in the project
inline constexpr int kBoot_Use_Converter_Hint = 3171;
inline constexpr int kUpdate_Address_Not_Kept = 3172;  // %1 file, %2 reason
inline constexpr int kMain_Open_Project_First = 3173;
inline constexpr int kName_Rule_Dot_First = 3174;
inline constexpr int kName_Rule_Character = 3175;  // %1 the character
inline constexpr int kName_Rule_Control = 3176;
inline constexpr int kName_Rule_Ends = 3177;
inline constexpr int kName_Rule_Device = 3178;  // %1 the name
inline constexpr int kName_Rule_One_Folder = 3179;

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
inline constexpr int kCatalog_Import_Overwrite = 3212;    // + file
inline constexpr int kCatalog_Import_Copy_Failed = 3213;  // + file, new line, reason
inline constexpr int kCatalog_Import_Onto_Itself = 3214;  // + file
inline constexpr int kCatalog_Import_Rename = 3215;       // + the matching name
inline constexpr int kCatalog_Skipped_Hint = 3216;
inline constexpr int kCatalog_Import_Title = 3217;
inline constexpr int kCatalog_Choose_Device = 3218;
// What to do to take a skipped file into the catalog, and where a parser stopped.
inline constexpr int kCatalog_Read_Only_Fix = 3219;
inline constexpr int kCatalog_Not_Description_Fix = 3220;
inline constexpr int kCatalog_Line_Column = 3221;  // %1 line, %2 column
inline constexpr int kCatalog_Skipped_Fix = 3222;
// The details of the selected device access point.
inline constexpr int kCatalog_Details_Vendor = 3223;
inline constexpr int kCatalog_Details_Family = 3224;
inline constexpr int kCatalog_Details_Order_Number = 3225;
inline constexpr int kCatalog_Details_Software_Release = 3226;
inline constexpr int kCatalog_Details_Hardware_Release = 3227;
inline constexpr int kCatalog_Details_Ids = 3228;
inline constexpr int kCatalog_Details_Version = 3229;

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
// A device warning, followed by the place and the subslot numbers.
inline constexpr int kNet_Subslots_Added = 3251;
// The network dialog's OK: %1 the problems of the devices' settings, one a line.
inline constexpr int kNet_Dlg_Problems_Ask = 3252;
// Rows for the other CAN table: %1 its file, %2 why it cannot be read whole.
inline constexpr int kCAN_Other_Not_Whole = 3253;

// --- Network dialogs: 3260 to 3279 ---
// The configurator's own texts of both dialogs.
inline constexpr int kNet_Dlg_Summary = 3260;  // %1 devices, %2 in, %3 of, %4 out, %5 of, %6 ms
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
inline constexpr int kMod_Dlg_Slot_Totals = 3276;    // %1 slot number, %2 input bytes, %3 output bytes

// --- CAN table dialogs: 3280 to 3299 ---
inline constexpr int kCAN_Action_Cut = 3280;
inline constexpr int kCAN_Action_Copy = 3281;
inline constexpr int kCAN_Action_Paste = 3282;
inline constexpr int kCAN_Action_Clear = 3283;
inline constexpr int kCAN_Action_Undo = 3284;
inline constexpr int kCAN_Action_Redo = 3285;
inline constexpr int kCAN_Imported = 3286;  // %1 rows, %2 file
inline constexpr int kDBC_Title = 3287;
inline constexpr int kDBC_Col_Message = 3288;
inline constexpr int kDBC_Col_Identifier = 3289;
inline constexpr int kDBC_Col_Length = 3290;
inline constexpr int kDBC_Col_Transmitter = 3291;
inline constexpr int kDBC_Col_Cycle_Time = 3292;
inline constexpr int kDBC_Direction = 3293;
inline constexpr int kDBC_To_Receive = 3294;
inline constexpr int kDBC_To_Send = 3295;
inline constexpr int kDBC_Start = 3296;
inline constexpr int kDBC_From_Signals = 3297;
inline constexpr int kDBC_Select_All = 3298;
inline constexpr int kDBC_Other_Saved = 3299;  // %1 rows, %2 file

// --- Process image map: 3300 to 3349 ---
inline constexpr int kMap_Send_Unfilled = 3300;   // %1 row, %2 identifier, %3 "byte: position" pairs
inline constexpr int kMap_Receive_Unread = 3301;  // %1 row, %2 identifier, %3 "byte: position" pairs
inline constexpr int kMap_Output_Unfed = 3302;    // %1 subslot, %2 %3 first and last byte, %4 %5 positions
inline constexpr int kMap_Input_Unsent = 3303;    // %1 subslot, %2 %3 first and last byte, %4 %5 positions
inline constexpr int kMap_Value_Partly = 3304;    // %1 subslot, %2 value, %3 %4 bytes, %5 carried, %6 of
inline constexpr int kMap_Value_Split = 3305;     // %1 subslot, %2 value, %3 %4 bytes, %5 the frames
inline constexpr int kMap_Receive_Overlap =
    3306;  // %1 %2 %3 row, identifier, byte; %4 %5 %6 the other; %7 position, %8 reader
inline constexpr int kMap_Outside_Image = 3307;  // %1 rule, %2 position, %3 image, %4 last position
inline constexpr int kMap_End_Receive = 3308;    // %1 row, %2 identifier, %3 byte
inline constexpr int kMap_End_Send = 3309;       // %1 row, %2 identifier, %3 byte
inline constexpr int kMap_End_Device = 3310;     // %1 station, %2 device, %3 slot, %4 module, %5 subslot, %6 submodule
inline constexpr int kMap_Role_Input = 3311;     // %1 byte
inline constexpr int kMap_Role_Output = 3312;    // %1 byte
inline constexpr int kMap_Role_Provider = 3313;
inline constexpr int kMap_Role_Consumer = 3314;
inline constexpr int kMap_Input_Image = 3315;
inline constexpr int kMap_Output_Image = 3316;
inline constexpr int kMap_Rule_Receive = 3317;  // %1 row, %2 identifier
inline constexpr int kMap_Rule_Send = 3318;     // %1 row, %2 identifier
inline constexpr int kMap_No_Reader = 3319;
// The map as a page and on the command line.
inline constexpr int kMap_Title = 3330;        // %1 the project or bank folder
inline constexpr int kMap_Input_Used = 3331;   // %1 positions used, %2 image size
inline constexpr int kMap_Output_Used = 3332;  // %1 positions used, %2 image size
inline constexpr int kMap_Legend = 3333;
inline constexpr int kMap_Warnings = 3334;       // %1 how many
inline constexpr int kMap_Notes = 3335;          // %1 how many
inline constexpr int kMap_Written_By = 3336;     // %1 a writer of the position
inline constexpr int kMap_Read_By = 3337;        // %1 a reader of the position
inline constexpr int kMap_Device = 3338;         // %1 station, %2 device number
inline constexpr int kMap_Bank_Not_Read = 3339;  // %1 file, %2 what is wrong

// The process-image window and the byte pickers of the CAN tables.
inline constexpr int kImage_Caption = 3340;
inline constexpr int kImage_Title = 3341;
inline constexpr int kImage_Input_Tab = 3342;   // %1 positions used, %2 of
inline constexpr int kImage_Output_Tab = 3343;  // %1 positions used, %2 of
inline constexpr int kImage_Device_Filter = 3344;
inline constexpr int kImage_Frame_Filter = 3345;
inline constexpr int kImage_All_Devices = 3346;
inline constexpr int kImage_All_Frames = 3347;
inline constexpr int kImage_Col_Position = 3348;
inline constexpr int kImage_Col_Writer = 3349;

// --- Process image window: 3350 to 3369 ---
inline constexpr int kImage_Col_Reader = 3350;
inline constexpr int kImage_Col_Flags = 3351;
inline constexpr int kImage_Findings = 3352;      // %1 warnings, %2 notes
inline constexpr int kImage_Not_Compiled = 3353;  // %1 why the compile failed
inline constexpr int kImage_Cell_Tip = 3354;      // %1 position, %2 writers, %3 readers
inline constexpr int kImage_Nothing = 3355;
inline constexpr int kImage_Unsaved = 3356;
inline constexpr int kImage_Double_Click_Hint = 3357;
inline constexpr int kImage_Close = 3358;
inline constexpr int kImage_Button = 3359;
inline constexpr int kImage_Button_Hint = 3360;
inline constexpr int kImage_Device_Item = 3361;  // %1 device number, %2 station name
inline constexpr int kNet_Col_Station = 3362;
inline constexpr int kNet_Col_IP = 3363;
// CSV files of the CAN frame tables.
inline constexpr int kCAN_Value_Control = 3364;  // %1 line, %2 column, %3 the character (U+XXXX)
// Separators, as a refusal names the one it tried.
inline constexpr int kCAN_Separator_Comma = 3365;
inline constexpr int kCAN_Separator_Semicolon = 3366;
inline constexpr int kCAN_Separator_Tab = 3367;
inline constexpr int kCAN_Ask_Import_Empty = 3368;  // %1 file

// --- CAN databases: 3370 to 3389 ---
inline constexpr int kDBC_FD_Frame = 3370;  // %1 message, %2 identifier
inline constexpr int kDBC_Col_Note = 3371;
inline constexpr int kDBC_Nothing_To_Import = 3372;  // %1 file
inline constexpr int kDBC_Skipped = 3373;            // %1 why
// %1 line, %2 message, %3 identifier, %4 the first message, %5 its line
inline constexpr int kDBC_Same_Id_Dropped = 3374;
inline constexpr int kDBC_Id_Too_Large = 3375;  // %1 message, %2 identifier, %3 frame type, %4 highest identifier
inline constexpr int kDBC_Unfit_Text = 3376;    // %1 row, %2 its Mnemonic

// --- Network and modules dialogs, more: 3390 to 3399 ---
inline constexpr int kNet_Time_Ms = 3390;           // %1 a time in milliseconds
inline constexpr int kNet_Update_Time_Pair = 3391;  // %1 milliseconds, %2 send clock, %3 reduction ratio
// The heading of the modules without a category in a slot's list of modules.
inline constexpr int kModules_No_Category = 3392;

// --- The dry run: 3400 to 3439 ---
inline constexpr int kLog_Bad_Line = 3400;  // %1 line, %2 why
inline constexpr int kLog_Why_Form = 3401;
inline constexpr int kLog_Why_Identifier = 3402;
inline constexpr int kLog_Why_Data = 3403;
inline constexpr int kLog_Why_Time = 3404;
inline constexpr int kLog_Why_Length = 3405;
inline constexpr int kLog_FD_Line = 3406;        // %1 line
inline constexpr int kLog_Counts = 3407;         // %1 file, %2 read, %3 used, %4 skipped
inline constexpr int kLog_Kinds = 3408;          // %1 remote, %2 error, %3 CAN FD frames
inline constexpr int kLog_Numbered = 3409;       // %1 file
inline constexpr int kLog_More_Problems = 3410;  // %1 count
inline constexpr int kReplay_Received_Title = 3411;
inline constexpr int kReplay_Rule_Frames = 3412;  // %1 rule, %2 frames
inline constexpr int kReplay_Rule_Short = 3413;   // %1 rule, %2 frames, %3 shorter ones, %4 the rule's length
inline constexpr int kReplay_Rule_Never = 3414;   // %1 rule
inline constexpr int kReplay_Unmatched = 3415;    // %1 identifiers with their counts
inline constexpr int kReplay_Timeout = 3416;      // %1 seconds, %2 rule, %3 ms
inline constexpr int kReplay_Sent_Title = 3417;
inline constexpr int kReplay_Rule_Sent = 3418;        // %1 rule, %2 frames
inline constexpr int kReplay_On_Command = 3419;       // %1 rule
inline constexpr int kReplay_Flag_Unknown = 3420;     // %1 subslot, %2 flag
inline constexpr int kReplay_Outputs_Written = 3421;  // %1 count, %2 file
inline constexpr int kReplay_Sent_Written = 3422;     // %1 count, %2 file
inline constexpr int kReplay_Banks_Older = 3423;      // %1 project file, %2 banks folder
inline constexpr int kInputs_Bad_Line = 3424;         // %1 line, %2 why
inline constexpr int kInputs_Why_Columns = 3425;
inline constexpr int kInputs_Why_Time = 3426;
inline constexpr int kInputs_Why_No_Subslot = 3427;  // %1 device, %2 slot, %3 subslot
inline constexpr int kInputs_Why_Data = 3428;
inline constexpr int kInputs_Why_Length = 3429;  // %1 bytes given, %2 the subslot's input bytes
inline constexpr int kReplay_Timer_Zero = 3430;  // %1 rule
inline constexpr int kInputs_Counts = 3431;      // %1 file, %2 read, %3 used, %4 skipped
inline constexpr int kReplay_Timeouts_Title = 3432;
inline constexpr int kReplay_Notes_Title = 3433;
inline constexpr int kReplay_None = 3434;
inline constexpr int kReplay_No_Banks = 3435;  // %1 folder
inline constexpr int kReplay_Open_Log = 3436;
inline constexpr int kReplay_Step = 3437;  // %1 frame, %2 frames, %3 time, %4 positions changed
inline constexpr int kReplay_Plot = 3438;
inline constexpr int kReplay_Log_Filter = 3439;

// --- The dry run, more: 3440 to 3449 ---
inline constexpr int kReplay_Rule_One_Short = 3440;  // %1 rule, %2 the rule's length

}  // namespace cfq::msg
