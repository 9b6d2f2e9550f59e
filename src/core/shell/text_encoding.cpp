/*
 * Converts text between UTF-8 and UTF-16, UTF-32 and a set of single-byte code pages, and checks
 * and repairs UTF-8. A code page is read through a TCode_Page_Table that Table_Of builds, holding
 * a pointer to the page's upper byte range and the first byte it covers, and Table_Code_Point maps
 * one byte through it. Code_Page_Named folds an encoding name into a key and looks it up in
 * kCode_Page_Names. Utf8_Sequence is the one UTF-8 decoder that validation, repair, Code_Points
 * and the conversion back to a code page all call, and First_High_Byte lets the loops copy ASCII
 * runs in bulk. There is no mutable shared state: every table is constexpr, and each call builds
 * what it needs.
 */
#include "core/shell/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>

namespace cfq {

namespace {

// ---- code page tables --------------------------------------------------------
// Code points of the bytes from 0x80 (Windows pages) or 0xA0 (ISO-8859 pages,
// whose bytes 0x80 to 0x9F are the C1 controls of the same value) to 0xFF,
// after the mapping tables of the Unicode consortium. A byte the code page
// leaves undefined holds its own value.

// ISO-8859-2 (Latin-2, Central European), bytes 0xA0 to 0xFF.
constexpr char16_t kISO_8859_2[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,  // A0
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,  // A8
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,  // B0
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// ISO-8859-3 (Latin-3, South European), bytes 0xA0 to 0xFF.
constexpr char16_t kISO_8859_3[96] = {
    0x00A0, 0x0126, 0x02D8, 0x00A3, 0x00A4, 0x00A5, 0x0124, 0x00A7,  // A0
    0x00A8, 0x0130, 0x015E, 0x011E, 0x0134, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x0127, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x0125, 0x00B7,  // B0
    0x00B8, 0x0131, 0x015F, 0x011F, 0x0135, 0x00BD, 0x00BE, 0x017C,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x010A, 0x0108, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x0120, 0x00D6, 0x00D7,  // D0
    0x011C, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x016C, 0x015C, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x010B, 0x0109, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x0121, 0x00F6, 0x00F7,  // F0
    0x011D, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x016D, 0x015D, 0x02D9,  // F8
};

// ISO-8859-4 (Latin-4, North European), bytes 0xA0 to 0xFF.
constexpr char16_t kISO_8859_4[96] = {
    0x00A0, 0x0104, 0x0138, 0x0156, 0x00A4, 0x0128, 0x013B, 0x00A7,  // A0
    0x00A8, 0x0160, 0x0112, 0x0122, 0x0166, 0x00AD, 0x017D, 0x00AF,  // A8
    0x00B0, 0x0105, 0x02DB, 0x0157, 0x00B4, 0x0129, 0x013C, 0x02C7,  // B0
    0x00B8, 0x0161, 0x0113, 0x0123, 0x0167, 0x014A, 0x017E, 0x014B,  // B8
    0x0100, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x012E,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x0116, 0x00CD, 0x00CE, 0x012A,  // C8
    0x0110, 0x0145, 0x014C, 0x0136, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x0172, 0x00DA, 0x00DB, 0x00DC, 0x0168, 0x016A, 0x00DF,  // D8
    0x0101, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x012F,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x0117, 0x00ED, 0x00EE, 0x012B,  // E8
    0x0111, 0x0146, 0x014D, 0x0137, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x0173, 0x00FA, 0x00FB, 0x00FC, 0x0169, 0x016B, 0x02D9,  // F8
};

// ISO-8859-9 (Latin-5, Turkish), bytes 0xA0 to 0xFF.
constexpr char16_t kISO_8859_9[96] = {
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,  // F8
};

// ISO-8859-10 (Latin-6, Nordic), bytes 0xA0 to 0xFF.
constexpr char16_t kISO_8859_10[96] = {
    0x00A0, 0x0104, 0x0112, 0x0122, 0x012A, 0x0128, 0x0136, 0x00A7,  // A0
    0x013B, 0x0110, 0x0160, 0x0166, 0x017D, 0x00AD, 0x016A, 0x014A,  // A8
    0x00B0, 0x0105, 0x0113, 0x0123, 0x012B, 0x0129, 0x0137, 0x00B7,  // B0
    0x013C, 0x0111, 0x0161, 0x0167, 0x017E, 0x2015, 0x016B, 0x014B,  // B8
    0x0100, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x012E,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x0116, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x0145, 0x014C, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x0168,  // D0
    0x00D8, 0x0172, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x0101, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x012F,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x0117, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x0146, 0x014D, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x0169,  // F0
    0x00F8, 0x0173, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x0138,  // F8
};

// ISO-8859-13 (Latin-7, Baltic), bytes 0xA0 to 0xFF.
constexpr char16_t kISO_8859_13[96] = {
    0x00A0, 0x201D, 0x00A2, 0x00A3, 0x00A4, 0x201E, 0x00A6, 0x00A7,  // A0
    0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x201C, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,  // B8
    0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,  // C0
    0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,  // C8
    0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,  // D8
    0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,  // E0
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,  // E8
    0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x2019,  // F8
};

// ISO-8859-14 (Latin-8, Celtic), bytes 0xA0 to 0xFF.
constexpr char16_t kISO_8859_14[96] = {
    0x00A0, 0x1E02, 0x1E03, 0x00A3, 0x010A, 0x010B, 0x1E0A, 0x00A7,  // A0
    0x1E80, 0x00A9, 0x1E82, 0x1E0B, 0x1EF2, 0x00AD, 0x00AE, 0x0178,  // A8
    0x1E1E, 0x1E1F, 0x0120, 0x0121, 0x1E40, 0x1E41, 0x00B6, 0x1E56,  // B0
    0x1E81, 0x1E57, 0x1E83, 0x1E60, 0x1EF3, 0x1E84, 0x1E85, 0x1E61,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x0174, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x1E6A,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x0176, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x0175, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x1E6B,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x0177, 0x00FF,  // F8
};

// ISO-8859-15 (Latin-9, Western European with the euro sign), bytes 0xA0 to 0xFF.
constexpr char16_t kISO_8859_15[96] = {
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x20AC, 0x00A5, 0x0160, 0x00A7,  // A0
    0x0161, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x017D, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x017E, 0x00B9, 0x00BA, 0x00BB, 0x0152, 0x0153, 0x0178, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

// ISO-8859-16 (Latin-10, South-Eastern European), bytes 0xA0 to 0xFF.
constexpr char16_t kISO_8859_16[96] = {
    0x00A0, 0x0104, 0x0105, 0x0141, 0x20AC, 0x201E, 0x0160, 0x00A7,  // A0
    0x0161, 0x00A9, 0x0218, 0x00AB, 0x0179, 0x00AD, 0x017A, 0x017B,  // A8
    0x00B0, 0x00B1, 0x010C, 0x0142, 0x017D, 0x201D, 0x00B6, 0x00B7,  // B0
    0x017E, 0x010D, 0x0219, 0x00BB, 0x0152, 0x0153, 0x0178, 0x017C,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0106, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x0110, 0x0143, 0x00D2, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x015A,  // D0
    0x0170, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0118, 0x021A, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x0107, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x0111, 0x0144, 0x00F2, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x015B,  // F0
    0x0171, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0119, 0x021B, 0x00FF,  // F8
};

// windows-1250 (Central European), bytes 0x80 to 0xFF.
constexpr char16_t kWindows_1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// windows-1252 (Western European), bytes 0x80 to 0xFF.
constexpr char16_t kWindows_1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

// One code page's byte-to-code-point view: high[byte - first] is the code point for bytes from
// first to 0xFF. That is 96 entries when first is 0xA0 and 128 when it is 0x80, matching the array
// sizes.
struct TCode_Page_Table {
    const char16_t* high = nullptr;  // null: every byte is its own code point
    unsigned char first = 0x80;      // first byte the table covers
};

// ISO-8859-1 gets the default table with a null pointer, because its bytes are their own code
// points. The other ISO pages start at 0xA0 and the Windows pages at 0x80.
TCode_Page_Table Table_Of(TCode_Page page)
{
    switch (page) {
    case TCode_Page::ISO_8859_1: return {};
    case TCode_Page::ISO_8859_2: return {kISO_8859_2, 0xA0};
    case TCode_Page::ISO_8859_3: return {kISO_8859_3, 0xA0};
    case TCode_Page::ISO_8859_4: return {kISO_8859_4, 0xA0};
    case TCode_Page::ISO_8859_9: return {kISO_8859_9, 0xA0};
    case TCode_Page::ISO_8859_10: return {kISO_8859_10, 0xA0};
    case TCode_Page::ISO_8859_13: return {kISO_8859_13, 0xA0};
    case TCode_Page::ISO_8859_14: return {kISO_8859_14, 0xA0};
    case TCode_Page::ISO_8859_15: return {kISO_8859_15, 0xA0};
    case TCode_Page::ISO_8859_16: return {kISO_8859_16, 0xA0};
    case TCode_Page::Windows_1250: return {kWindows_1250, 0x80};
    case TCode_Page::Windows_1252: return {kWindows_1252, 0x80};
    }
    // Reached only for a value that is not one of the enumerators, which then falls back to the
    // identity mapping.
    return {};
}

char32_t Table_Code_Point(const TCode_Page_Table& t, unsigned char byte)
{
    // For ISO-8859-2, byte 0x9A is below first (0xA0) and comes back as 0x9A. Byte 0xA1 reads
    // kISO_8859_2[0xA1 - 0xA0], which is index 1.
    if (t.high == nullptr || byte < t.first) return byte;
    return t.high[byte - t.first];
}

// ---- names -------------------------------------------------------------------

struct TCode_Page_Name {
    std::string_view name;  // lower case, without blanks, "-", "_" and "."
    TCode_Page page;
};

// The IANA names and aliases of each code page and the spellings in common use.
constexpr TCode_Page_Name kCode_Page_Names[] = {
    {"iso88591", TCode_Page::ISO_8859_1},
    {"latin1", TCode_Page::ISO_8859_1},
    {"l1", TCode_Page::ISO_8859_1},
    {"isoir100", TCode_Page::ISO_8859_1},
    {"ibm819", TCode_Page::ISO_8859_1},
    {"cp819", TCode_Page::ISO_8859_1},
    {"csisolatin1", TCode_Page::ISO_8859_1},
    {"iso88592", TCode_Page::ISO_8859_2},
    {"latin2", TCode_Page::ISO_8859_2},
    {"l2", TCode_Page::ISO_8859_2},
    {"isoir101", TCode_Page::ISO_8859_2},
    {"csisolatin2", TCode_Page::ISO_8859_2},
    {"iso88593", TCode_Page::ISO_8859_3},
    {"latin3", TCode_Page::ISO_8859_3},
    {"l3", TCode_Page::ISO_8859_3},
    {"isoir109", TCode_Page::ISO_8859_3},
    {"csisolatin3", TCode_Page::ISO_8859_3},
    {"iso88594", TCode_Page::ISO_8859_4},
    {"latin4", TCode_Page::ISO_8859_4},
    {"l4", TCode_Page::ISO_8859_4},
    {"isoir110", TCode_Page::ISO_8859_4},
    {"csisolatin4", TCode_Page::ISO_8859_4},
    {"iso88599", TCode_Page::ISO_8859_9},
    {"latin5", TCode_Page::ISO_8859_9},
    {"l5", TCode_Page::ISO_8859_9},
    {"isoir148", TCode_Page::ISO_8859_9},
    {"csisolatin5", TCode_Page::ISO_8859_9},
    {"iso885910", TCode_Page::ISO_8859_10},
    {"latin6", TCode_Page::ISO_8859_10},
    {"l6", TCode_Page::ISO_8859_10},
    {"isoir157", TCode_Page::ISO_8859_10},
    {"csisolatin6", TCode_Page::ISO_8859_10},
    {"iso885913", TCode_Page::ISO_8859_13},
    {"latin7", TCode_Page::ISO_8859_13},
    {"l7", TCode_Page::ISO_8859_13},
    {"csiso885913", TCode_Page::ISO_8859_13},
    {"iso885914", TCode_Page::ISO_8859_14},
    {"latin8", TCode_Page::ISO_8859_14},
    {"l8", TCode_Page::ISO_8859_14},
    {"isoir199", TCode_Page::ISO_8859_14},
    {"isoceltic", TCode_Page::ISO_8859_14},
    {"csiso885914", TCode_Page::ISO_8859_14},
    {"iso885915", TCode_Page::ISO_8859_15},
    {"latin9", TCode_Page::ISO_8859_15},
    {"l9", TCode_Page::ISO_8859_15},
    {"latin0", TCode_Page::ISO_8859_15},
    {"csiso885915", TCode_Page::ISO_8859_15},
    {"iso885916", TCode_Page::ISO_8859_16},
    {"latin10", TCode_Page::ISO_8859_16},
    {"l10", TCode_Page::ISO_8859_16},
    {"isoir226", TCode_Page::ISO_8859_16},
    {"csiso885916", TCode_Page::ISO_8859_16},
    {"windows1250", TCode_Page::Windows_1250},
    {"cp1250", TCode_Page::Windows_1250},
    {"win1250", TCode_Page::Windows_1250},
    {"xcp1250", TCode_Page::Windows_1250},
    {"cswindows1250", TCode_Page::Windows_1250},
    {"windows1252", TCode_Page::Windows_1252},
    {"cp1252", TCode_Page::Windows_1252},
    {"win1252", TCode_Page::Windows_1252},
    {"xcp1252", TCode_Page::Windows_1252},
    {"cswindows1252", TCode_Page::Windows_1252},
};

// ---- UTF-8 -------------------------------------------------------------------

// Position of the first byte of 0x80 or more from `from` on, or the size.
// Thirty-two bytes at a time, then eight: most of a description file is
// ASCII markup.
std::size_t First_High_Byte(std::string_view s, std::size_t from)
{
    // Every byte of the mask is 0x80, so the test does not depend on the byte order in which
    // memcpy fills the word. memcpy also reads the bytes at any alignment.
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::size_t i = from;
    // The bound keeps each 32-byte read inside the text. A `from` at or past the end skips all
    // three loops and returns the size.
    for (; i + 32 <= s.size(); i += 32) {
        std::uint64_t word[4];
        std::memcpy(word, s.data() + i, 32);
        // On a hit, the break leaves i at the start of that block. The 8-byte loop then narrows
        // the hit to one word and the byte loop to the exact byte.
        if ((word[0] | word[1] | word[2] | word[3]) & kHigh) break;
    }
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, 8);
        if (word & kHigh) break;
    }
    // Covers the tail shorter than 8 bytes as well as the bytes of a word that tested high.
    for (; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return i;
    return s.size();
}

// Appends the characters of a single-byte text from `from` on.
void Append_Single_Byte(std::string& out, std::string_view bytes, std::size_t from, const TCode_Page_Table& table)
{
    // done marks the start of the bytes not yet written. Each round copies the ASCII run from done
    // up to high in one append, then converts the single high byte. For "ab\xE9c" it appends "ab",
    // the UTF-8 form of the table's code point for 0xE9, and then "c".
    std::size_t done = from;
    std::size_t high = First_High_Byte(bytes, from);
    while (high < bytes.size()) {
        out.append(bytes, done, high - done);
        Append_Utf8(out, Table_Code_Point(table, static_cast<unsigned char>(bytes[high])));
        done = high + 1;
        high = First_High_Byte(bytes, done);
    }
    out.append(bytes, done, std::string_view::npos);
}

// Assembles one code unit of `size` bytes at `at`, most significant byte first, and reads from the
// back when little-endian. Bytes 0x34 0x12 read little-endian with size 2 give 0x1234. Callers
// make sure that at + size does not pass the end.
std::uint32_t Unit(std::string_view bytes, std::size_t at, std::size_t size, bool big_endian)
{
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < size; ++k) {
        const auto b = static_cast<unsigned char>(bytes[at + (big_endian ? k : size - 1 - k)]);
        v = (v << 8) | b;
    }
    return v;
}

}  // namespace

// Reads s[i] right away, so i must be below s.size().
std::size_t Utf8_Sequence(std::string_view s, std::size_t i, char32_t& cp)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    // lo and hi narrow the range of the second byte only. The loop below checks every continuation
    // byte for the 10xxxxxx form.
    std::size_t len = 0;
    unsigned char lo = 0x80;  // range of the second byte
    unsigned char hi = 0xBF;
    // Lead bytes 0xC0 and 0xC1 would only encode code points below 0x80, so they are left out.
    // Continuation bytes and 0xF5 to 0xFF reach the final else and give 0.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1Fu;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0Fu;
        // E0 with a second byte below 0xA0 would encode a value below U+0800, and ED above 0x9F
        // would encode U+D800 to U+DFFF.
        if (b0 == 0xE0) lo = 0xA0;  // overlong
        if (b0 == 0xED) hi = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07u;
        // F0 below 0x90 would encode a value below U+10000, and F4 above 0x8F a value past
        // U+10FFFF.
        if (b0 == 0xF0) lo = 0x90;  // overlong
        if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is rejected before any continuation byte is
    // read. s.size() - i cannot wrap, since i is below the size.
    if (len > s.size() - i) return 0;
    const unsigned char b1 = byte(i + 1);
    if (b1 < lo || b1 > hi) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. For E2 82 AC, cp starts at 0x2, becomes (0x2 << 6)
        // | 0x02 = 0x82 and then (0x82 << 6) | 0x2C = 0x20AC.
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return len;
}

std::vector<char32_t> Code_Points(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = Utf8_Sequence(text, i, cp);
        // A byte that begins no sequence becomes the code point of its own value and the scan
        // moves on by one byte, so "\xFFA" gives {0xFF, 0x41}.
        out.push_back(n ? cp : static_cast<unsigned char>(text[i]));
        i += n ? n : 1;
    }
    return out;
}

std::size_t First_Invalid_Utf8(std::string_view s, std::size_t from)
{
    // Only positions holding a high byte are decoded, since ASCII runs are skipped in bulk before
    // and after each sequence.
    std::size_t i = First_High_Byte(s, from);
    while (i < s.size()) {
        char32_t cp;
        const std::size_t len = Utf8_Sequence(s, i, cp);
        // Returns where the bad sequence starts, not where it went wrong. A cut-short E2 82
        // reports the E2.
        if (len == 0) return i;
        i = First_High_Byte(s, i + len);
    }
    return s.size();
}

bool Is_Valid_Utf8(std::string_view s) { return First_Invalid_Utf8(s) == s.size(); }

void Append_Utf8(std::string& out, char32_t cp)
{
    // The thresholds pick the shortest form. U+00E9 gives 0xC0 | (0xE9 >> 6) = 0xC3 and 0x80 |
    // (0xE9 & 0x3F) = 0xA9. A value from U+D800 to U+DFFF would be written as three bytes, which
    // is why the UTF-16 and UTF-32 readers replace surrogates before calling this.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// The text with each byte that does not belong to a well-formed UTF-8
// sequence replaced by the character `replace(byte)`.
template <class Replace>
std::string Replace_Invalid_Utf8(std::string_view s, Replace replace)
{
    std::string out;
    // Reserves an eighth more than the input, because a replaced byte grows to two or three bytes.
    out.reserve(s.size() + s.size() / 8);
    std::size_t done = 0;
    // Each round copies the valid run up to the bad byte, replaces that one byte and resumes right
    // after it. A cut-short E2 82 therefore gives two replacements: E2 fails first, and 82 then
    // fails as a stray continuation byte.
    for (std::size_t bad = First_Invalid_Utf8(s); bad < s.size(); bad = First_Invalid_Utf8(s, done)) {
        out.append(s, done, bad - done);
        Append_Utf8(out, replace(static_cast<unsigned char>(s[bad])));
        done = bad + 1;
    }
    out.append(s, done, std::string_view::npos);
    return out;
}

}  // namespace

std::string Repair_Utf8(std::string_view s)
{
    // The byte is ignored, so every bad byte becomes U+FFFD.
    return Replace_Invalid_Utf8(s, [](unsigned char) { return kReplacement_Character; });
}

std::string Utf16_To_Utf8(std::string_view bytes, bool big_endian)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    // Steps over whole two-byte units and stops when fewer than two bytes remain.
    for (; i + 1 < bytes.size(); i += 2) {
        const std::uint32_t u = Unit(bytes, i, 2, big_endian);
        // A high surrogate is paired only when a full second unit follows it.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const std::uint32_t v = Unit(bytes, i + 2, 2, big_endian);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                Append_Utf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                // Together with the loop's own step of 2, this consumes both units of the pair.
                i += 2;
                continue;
            }
        }
        // A high surrogate without a low one, or a lone low surrogate, becomes U+FFFD. A unit that
        // failed to pair is not consumed and is read on its own in the next round.
        Append_Utf8(out, (u >= 0xD800 && u <= 0xDFFF) ? kReplacement_Character : u);
    }
    if (i < bytes.size()) Append_Utf8(out, kReplacement_Character);  // a lone last byte
    return out;
}

std::optional<std::string> Utf16_After_Byte_Order_Mark(std::string_view bytes)
{
    // FF FE marks little-endian and FE FF big-endian. The two mark bytes are dropped before
    // decoding.
    if (bytes.starts_with("\xFF\xFE")) return Utf16_To_Utf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return Utf16_To_Utf8(bytes.substr(2), true);
    return std::nullopt;
}

std::string Utf32_To_Utf8(std::string_view bytes, bool big_endian)
{
    std::string out;
    // The reserve assumes mostly one-byte characters, each taken from four input bytes.
    out.reserve(bytes.size() / 2);
    std::size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        const std::uint32_t u = Unit(bytes, i, 4, big_endian);
        // Values past U+10FFFF and surrogates are replaced here, because Append_Utf8 would
        // otherwise write them.
        Append_Utf8(out, (u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) ? kReplacement_Character : u);
    }
    if (i < bytes.size()) Append_Utf8(out, kReplacement_Character);  // an incomplete last unit
    return out;
}

std::optional<TCode_Page> Code_Page_Named(std::string_view name)
{
    // The key stops at the first ':', drops blanks, tabs, '-', '_' and '.', and lower-cases ASCII
    // letters only. "ISO_8859-1:1987" becomes "iso88591" and "Windows-1250" becomes "windows1250".
    std::string key;
    for (const char c : name) {
        if (c == ':') break;  // "ISO_8859-1:1987": the year of the standard
        if (c == ' ' || c == '-' || c == '_' || c == '.' || c == '\t') continue;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // A linear scan of the name table; each key in it names exactly one page.
    for (const auto& n : kCode_Page_Names)
        if (n.name == key) return n.page;
    return std::nullopt;
}

// Table_Of is only a switch, so rebuilding the table on each call costs little, but loops that
// convert many bytes fetch it once instead.
char32_t Code_Point_Of(TCode_Page page, unsigned char byte) { return Table_Code_Point(Table_Of(page), byte); }

std::string Single_Byte_To_Utf8(std::string_view bytes, TCode_Page page)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    Append_Single_Byte(out, bytes, 0, Table_Of(page));
    return out;
}

// An all-ASCII text returns before any allocation. Otherwise the ASCII prefix is copied once, the
// conversion starts at the first high byte, and the result replaces the string.
void Single_Byte_To_Utf8_In_Place(std::string& bytes, TCode_Page page)
{
    const std::size_t high = First_High_Byte(bytes, 0);
    if (high == bytes.size()) return;
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    out.append(bytes, 0, high);
    Append_Single_Byte(out, bytes, high, Table_Of(page));
    bytes = std::move(out);
}

std::string Utf8_Or_Windows1252(std::string_view bytes)
{
    // The table is fetched once and captured by reference, so each bad byte is mapped with a
    // single array read.
    const TCode_Page_Table windows_1252 = Table_Of(TCode_Page::Windows_1252);
    return Replace_Invalid_Utf8(bytes, [&](unsigned char b) { return Table_Code_Point(windows_1252, b); });
}

}  // namespace cfq

namespace cfq {

std::string Utf8_To_Single_Byte(std::string_view utf8, TCode_Page page, char unfit, bool* lost)
{
    // Builds the reverse map for bytes 0x80 to 0xFF on every call. emplace keeps the first byte
    // when two bytes share a code point. Bytes the page leaves undefined hold their own value, so
    // U+0080 to U+009F round-trip to those bytes on ISO pages.
    std::map<char32_t, unsigned char> bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes.emplace(Code_Point_Of(page, static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t n = Utf8_Sequence(utf8, i, cp);
        // The map is searched only for a well-formed character of U+0080 or more. ASCII and bad
        // bytes skip the lookup.
        const auto it = n == 0 || cp < 0x80 ? bytes.end() : bytes.find(cp);
        if (n != 0 && cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (it != bytes.end()) {
            out += static_cast<char>(it->second);
        } else {
            // A bad byte, or a character with no byte in the page, writes one `unfit`. `lost` is
            // only ever set to true here, never cleared.
            out += unfit;
            if (lost) *lost = true;
        }
        // A bad byte advances by one, so each byte of a broken sequence yields its own `unfit`.
        i += n == 0 ? 1 : n;
    }
    return out;
}

}  // namespace cfq
