#include "core/can/can_frame_desc.h"

#include <mutex>

namespace cfq {

namespace {

using F = TCAN_Field;

// Byte1 to Byte8 columns: headers and hints numbered from the given first ones.
void Add_Byte_Columns(std::vector<TCAN_Column_Desc>& columns, int first_header, int first_hint)
{
    static const char* const names[8] = {"Byte1", "Byte2", "Byte3", "Byte4", "Byte5", "Byte6", "Byte7", "Byte8"};
    for (int n = 1; n <= 8; ++n)
        columns.push_back({F::Byte, names[n - 1], first_header + n - 1, first_hint + n - 1, n});
}

TCAN_Frames_Desc Make_Receive()
{
    TCAN_Frames_Desc d{};
    d.root_element = "Receive_Frames";
    d.table_name = "ACG_CAN_Receive";
    d.max_byte = 1440;
    d.number_header_msg = 2208;
    d.columns = {
        {F::Enable, "Enable", 2209, 2229},
        {F::CobID, "COBID", 2210, 2230},
        {F::Type, "CAN_Type", 2211, 2231},
        {F::Dim, "Dim", 2212, 2232},
        {F::TimeOut, "TimeOut", 2213, 2234},
    };
    Add_Byte_Columns(d.columns, 2214, 2235);
    d.columns.push_back({F::Mnemonic, "Mnemonic", 2222, 2243});
    d.caption_msg = 2200;
    d.title_msg = 2201;
    d.button_msgs = {2202, 2203, 2204, 2205, 2206, 2207};
    d.button_hint_msgs = {2223, 2224, 2225, 2226, 2227, 2228};
    d.delete_confirm_msg = 2258;
    d.prefix_msg = 2244;
    d.cobid_11_msg = 2245;
    d.cobid_29_msg = 2246;
    d.dim_msg = 2247;
    d.time_msg = 2248;
    d.time_only_on_timer = false;
    d.byte_msgs = {2249, 2251, 2252, 2253, 2254, 2255, 2256, 2257};
    d.or_none_msg = 2250;
    d.client_width = 1010;
    d.client_height = 337;
    return d;
}

TCAN_Frames_Desc Make_Transmit()
{
    TCAN_Frames_Desc d{};
    d.root_element = "Transmit_Frames";
    d.table_name = "ACG_CAN_Transmit";
    d.max_byte = 2300;
    d.number_header_msg = 2308;
    d.columns = {
        {F::Enable, "Enable", 2309, 2331},
        {F::CobID, "COBID", 2310, 2332},
        {F::Type, "CAN_Type", 2311, 2333},
        {F::Dim, "Dim", 2312, 2334},
        {F::OnChange, "OnChange", 2313, 2335},
        {F::OnCMD, "OnCMD", 2362, 2363},
        {F::OnTimer, "OnTimer", 2314, 2336},
        {F::Time, "Time", 2315, 2337},
    };
    Add_Byte_Columns(d.columns, 2316, 2338);
    d.columns.push_back({F::Mnemonic, "Mnemonic", 2324, 2346});
    d.caption_msg = 2300;
    d.title_msg = 2301;
    d.button_msgs = {2302, 2303, 2304, 2305, 2306, 2307};
    d.button_hint_msgs = {2325, 2326, 2327, 2328, 2329, 2330};
    d.delete_confirm_msg = 2361;
    d.prefix_msg = 2347;
    d.cobid_11_msg = 2348;
    d.cobid_29_msg = 2349;
    d.dim_msg = 2350;
    d.time_msg = 2351;
    d.time_only_on_timer = true;
    d.byte_msgs = {2352, 2354, 2355, 2356, 2357, 2358, 2359, 2360};
    d.or_none_msg = 2353;
    d.client_width = 1100;
    d.client_height = 337;
    return d;
}

}  // namespace

const char* CAN_New_Row_Text(TCAN_Field field)
{
    switch (field) {
    case F::Enable:
        return "Y";
    case F::Type:
        return kCAN_Type_11;
    case F::TimeOut:
        return "0";
    case F::CobID:
    case F::Dim:
    case F::OnChange:
    case F::OnCMD:
    case F::OnTimer:
    case F::Time:
    case F::Byte:
    case F::Mnemonic:
        return "";
    }
    return "";
}

int TCAN_Frames_Desc::Column_Of(TCAN_Field field) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].field == field) return static_cast<int>(i) + 1;
    return 0;
}

const TCAN_Frames_Desc& Receive_CAN_Desc()
{
    static const TCAN_Frames_Desc desc = Make_Receive();
    return desc;
}

const TCAN_Frames_Desc& Transmit_CAN_Desc()
{
    static const TCAN_Frames_Desc desc = Make_Transmit();
    return desc;
}

std::shared_ptr<const std::vector<std::string>> CAN_Byte_Items(int max_byte)
{
    // One list per size for the whole run; a table of 8 drop-down columns
    // holds eight references to it.
    static std::mutex lock;
    static std::vector<std::shared_ptr<const std::vector<std::string>>> lists;
    std::lock_guard guard(lock);
    for (const auto& list : lists)
        if (static_cast<int>(list->size()) == max_byte + 1) return list;
    auto items = std::make_shared<std::vector<std::string>>();
    items->reserve(static_cast<std::size_t>(max_byte) + 1);
    items->emplace_back(kCAN_Byte_None);
    for (int i = 0; i < max_byte; ++i) items->push_back(std::to_string(i));
    lists.push_back(items);
    return items;
}

std::shared_ptr<const std::vector<std::string>> CAN_Type_Items()
{
    static const auto items = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{kCAN_Type_11, kCAN_Type_29});
    return items;
}

}  // namespace cfq
