// The rules every device of the network must meet to work on the converter:
// its name of station (the PROFINET name rules), its IP address, its answer
// time-out, and the process-image positions its submodules take. The network
// dialog, the project check and the compile all judge a device by these.
#pragma once

#include "core/messages/message_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfq::network {

// The converter's process image: sent CAN frames take their bytes from the
// 2300 input positions, received frames write into the 1440 output positions.
inline constexpr int kProcess_Image_In_Bytes = 2300;
inline constexpr int kProcess_Image_Out_Bytes = 1440;

// A station name longer than this does not fit the converter's field.
inline constexpr int kMax_Station_Name_Chars = 31;

// Answer time-out factors offered per device: 3 to 255, by position 0 to 252.
inline constexpr int kAnswer_Time_Count = 253;
inline constexpr int kAnswer_Factor_Offset = 3;
inline constexpr long double kMax_Answer_Time_ms = 1920.0L;

// The device a message is about: its number as the user counts it (from 1)
// and its name of station, or its device name when it has none.
struct TDevice_Ref {
    int Number = 1;
    std::string Name;
};
TDevice_Ref Device_Ref(std::size_t position, std::string_view name_of_station, std::string_view device_name);

// Why a name of station breaks the PROFINET name rules: dot-separated parts
// of 1 to 63 characters from a-z, 0-9 and '-', no part beginning or ending
// with '-', not the form of an IP address (n.n.n.n), not beginning with
// "port-" and three digits. Nothing when the name is valid.
std::optional<TMessage_Text> Station_Name_Problem(std::string_view name, const TDevice_Ref& who);
// A name made valid: lower case, every other character '-', parts trimmed of
// '-' and empty parts dropped, at most `max_chars` characters. Empty when
// nothing of the text is left.
std::string Valid_Station_Name(std::string_view text, int max_chars);

// Why an address is not a device's IP address (missing, or not four decimal
// parts of 0 to 255 with blanks only around the whole text).
std::optional<TMessage_Text> IP_Address_Problem(std::string_view text, const TDevice_Ref& who);

// The answer time-out in milliseconds of factor position `factor_position`
// (factor = position + 3) at the given send clock (units of 31.25 us) and
// reduction ratio.
long double Answer_Time_ms(long double send_clock, long double reduction_ratio, int factor_position);
// Whether the converter can keep an answer time-out: at most 1920 ms.
bool Answer_Time_Fits(long double ms);
// Why an answer time-out cannot be used: a position outside 0..252, or a
// time-out longer than 1920 ms.
std::optional<TMessage_Text> Answer_Time_Problem(int send_clock, int reduction_ratio, int factor_position,
                                                 const TDevice_Ref& who);

// The settings of one device as the converter gets them.
struct TDevice_Settings {
    std::string_view NameOfStation;
    std::string_view IPAddress;
    int SendClock = 32;
    int ReductionRadio = 2;
    int AnswerTime = 0;
};
// Every problem of the settings, in the order name, address, answer time.
std::vector<TMessage_Text> Device_Settings_Problems(const TDevice_Settings& settings, const TDevice_Ref& who);

// Whether a subslot takes part in the connection (it is expected, gets its
// parameter records and has its place in the process image): it holds a
// submodule, and one that may be parameterised.
bool Takes_Part_In_Connection(bool has_submodule, bool parameterization_disallowed);

// The process-image positions of one subslot with `len_in` input and
// `len_out` output data bytes, per direction: that direction's data with its
// provider status, and one consumer status for the other direction's data; a
// submodule without data takes one status position in each.
struct TImage_Bytes {
    std::int64_t In = 0;
    std::int64_t Out = 0;
};
TImage_Bytes Subslot_Image_Bytes(std::int64_t len_in, std::int64_t len_out);

// What one of a subslot's process-image positions carries, laid out as the
// connection's frames lay it out: in each direction that direction's data is
// followed by its provider status, and the consumer status of the other
// direction's data comes first; a submodule without data has its provider
// status in the input and its consumer status in the output.
enum class TImage_Role { Data, Provider_Status, Consumer_Status };
struct TImage_Byte {
    TImage_Role Role = TImage_Role::Data;
    std::int64_t Byte = 0;  // from 0 within the role: the data byte, 0 for a status
};
// Position `index` (from 0) of the subslot's input (`input`) or output positions.
TImage_Byte Subslot_Image_Byte(std::int64_t len_in, std::int64_t len_out, bool input, std::int64_t index);
// The data lengths (In, Out) that give these position counts; nothing when
// no subslot takes them (Subslot_Image_Bytes read backwards).
std::optional<TImage_Bytes> Subslot_Data_Lengths(const TImage_Bytes& positions);

// Why totals of the whole network do not fit the converter's process image.
std::vector<TMessage_Text> Image_Totals_Problems(const TImage_Bytes& totals);

}  // namespace cfq::network
