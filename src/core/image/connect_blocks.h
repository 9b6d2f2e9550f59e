// The data of the expected-submodule and IOCR records read back field by
// field: the API sections of the connect request's ExpectedSubmoduleBlockReq
// and IOCRBlockReq, big-endian as on the wire.
#pragma once

#include "core/image/device_section.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cfq {

struct TData_Description {
    std::uint16_t Type = 0;  // 1 input, 2 output
    std::uint16_t Length = 0;
    std::uint8_t Length_IOCS = 0;
    std::uint8_t Length_IOPS = 0;
};

struct TExpected_Submodule {
    std::uint16_t Subslot = 0;
    std::uint32_t Ident = 0;
    std::uint16_t Properties = 0;  // bit 0 input data, bit 1 output data
    std::vector<TData_Description> Descriptions;
};

struct TExpected_API_Section {
    std::uint32_t API = 0;
    std::uint16_t Slot = 0;
    std::uint32_t Module_Ident = 0;
    std::uint16_t Module_Properties = 0;
    std::vector<TExpected_Submodule> Submodules;
};

struct TIOCR_Entry {
    std::uint16_t Slot = 0;
    std::uint16_t Subslot = 0;
    std::uint16_t Frame_Offset = 0;
};

struct TIOCR_API_Section {
    std::uint32_t API = 0;
    std::vector<TIOCR_Entry> Data_Objects;
    std::vector<TIOCR_Entry> IOCS;
};

// The record's API sections; none when its data do not hold exactly
// NumerofApi (Num_Api) sections.
std::optional<std::vector<TExpected_API_Section>> Decode_Expected_Submodules(const TESMB_API_Description& record);
std::optional<std::vector<TIOCR_API_Section>> Decode_IOCR_Sections(const TIOCR_API_Description& record);

}  // namespace cfq
