// CAN databases (DBC files): the part of the format the frame tables use.
// The reader takes the files other CAN tools write: it keeps the messages with
// their signals, comments and cycle times, reads the other sections it knows
// (value tables, signal groups, environment variables, other attributes)
// without keeping them, and skips any other section up to its end. What it
// cannot read is reported with the line and the column. The writer writes a
// file those tools read back.
#pragma once

#include "core/messages/message_text.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cfq {

struct TDBC_Signal {
    std::string name;
    bool multiplexer = false;            // "M": selects which multiplexed signals a frame holds
    std::optional<int> multiplex_value;  // "m<n>": present only when the multiplexer holds n
    int start_bit = 0;
    int size = 0;               // in bits
    bool little_endian = true;  // "@1" Intel; "@0" Motorola
    bool is_signed = false;     // "-"
    double factor = 1, offset = 0, minimum = 0, maximum = 0;
    std::string unit;
    std::vector<std::string> receivers;  // empty when no node receives it ("Vector__XXX" in the file)
    std::string comment;

    bool operator==(const TDBC_Signal&) const = default;
};

struct TDBC_Message {
    std::uint32_t id = 0;  // without the extended flag (bit 31 of the file's number)
    bool extended = false;
    int dlc = 0;
    std::string name;
    std::string transmitter;  // "Vector__XXX" when none
    // The message's "GenMsgCycleTime" attribute, else the attribute's default
    // when the file gives one.
    std::optional<std::uint32_t> cycle_time;
    // The "VFrameFormat" attribute (or its default) names a CAN FD frame
    // ("StandardCAN_FD", "ExtendedCAN_FD").
    bool fd = false;
    // The "SystemMessageLongSymbol" attribute: the whole name when `name`
    // (at most 32 characters in the file) is cut; empty when it is not.
    std::string long_name;
    // The value of the "GenMsgSendType" attribute (or its default); empty
    // when the file gives none.
    std::string send_type;
    // The message attributes of this tool ("CFQ_" names), which carry what
    // the frame tables hold beyond the format: name -> value, any text.
    std::map<std::string, std::string> tool_attributes;
    std::string comment;
    std::vector<TDBC_Signal> signal_list;  // not "signals": a Qt keyword

    bool operator==(const TDBC_Message&) const = default;
};

// What the reader left out of a file and the user should know.
struct TDBC_Warning {
    TMessage_Text text;

    bool operator==(const TDBC_Warning& other) const
    {
        return text.Number == other.text.Number && text.Args == other.text.Args;
    }
};

struct TDBC_File {
    std::string version;
    std::vector<std::string> nodes;
    std::vector<TDBC_Message> messages;  // in file order
    // What the reader left out and the user should know (a second message
    // with an identifier already defined), in file order.
    std::vector<TDBC_Warning> warnings;

    bool operator==(const TDBC_File&) const = default;
};

// Bit 31 of a message's number in the file marks an extended (29-bit) frame.
inline constexpr std::uint32_t kDBC_Extended_Flag = 0x80000000u;

// The message's number as the file writes it.
inline std::uint32_t DBC_Message_Number(const TDBC_Message& m) { return m.extended ? m.id | kDBC_Extended_Flag : m.id; }

inline constexpr const char* kDBC_No_Node = "Vector__XXX";
inline constexpr const char* kDBC_Cycle_Time_Attribute = "GenMsgCycleTime";
inline constexpr const char* kDBC_Frame_Format_Attribute = "VFrameFormat";
inline constexpr const char* kDBC_Long_Name_Attribute = "SystemMessageLongSymbol";
inline constexpr const char* kDBC_Send_Type_Attribute = "GenMsgSendType";
inline constexpr const char* kDBC_Tool_Prefix = "CFQ_";
// The send types the writer gives the frames of a send table.
inline constexpr const char* kDBC_Send_Type_Cyclic = "cyclic";
inline constexpr const char* kDBC_Send_Type_On_Change = "spontaneous";
inline constexpr const char* kDBC_Send_Type_Cyclic_And_On_Change = "cyclicAndSpontaneous";
inline constexpr const char* kDBC_No_Send_Type = "noMsgSendType";
// The longest message name the file holds; a longer one goes to the long-name attribute.
inline constexpr std::size_t kDBC_Name_Max = 32;

// What the reader cannot read, with its place (both counted from 1; columns
// in characters). what() gives "line L, column C: reason", with the file's
// name in front when the text came from a file.
class DBC_Error : public Message_Error {
public:
    DBC_Error(int line, int column, std::string reason);
    // The same error, now naming the file it was read from.
    DBC_Error(const std::filesystem::path& file, const DBC_Error& error);

    const std::string& reason() const noexcept { return reason_; }
    const std::filesystem::path& file() const noexcept { return file_; }

    int line = 0;
    int column = 0;

private:
    std::string reason_;
    std::filesystem::path file_;
};

// Reads a DBC text: UTF-8, where every byte that is not part of a UTF-8
// character is read as windows-1252; a byte order mark, CR LF or LF line
// ends. Throws DBC_Error. The independent-signals message some tools write
// (VECTOR__INDEPENDENT_SIG_MSG) holds no frame and is left out.
TDBC_File Parse_DBC(std::string_view text);

// Writes the file: version, the usual NS_ list, BS_, the nodes, the messages
// with their signals, their comments and the message attributes: the cycle
// time (declared, default 0, and a value per message that has one), the long
// name, the send type and this tool's own attributes, each declared with
// BA_DEF_ when a message has one. Names are written as identifiers
// (DBC_Identifier); message names as given (CAN_Table_To_DBC keeps them
// within kDBC_Name_Max). The values of this tool's attributes are written in
// printable ASCII without quotes or backslashes (any text reads back the
// same). The file is in windows-1252, as CAN tools expect: a character it
// has no byte for is written as "?", and `unfit`, when given, gets the index
// of each message with such a text. Lines end in CR LF.
// Parse_DBC gives back what it wrote: a message without cycle time reads back
// as 0 (the default), empty transmitters as "Vector__XXX", a quote in a text
// as an apostrophe (readers that take no escapes end a string at any quote),
// and a text whose windows-1252 bytes happen to form UTF-8 as that UTF-8.
std::string Format_DBC(const TDBC_File& file, std::vector<std::size_t>* unfit = nullptr);

// Reads a DBC file. A file that cannot be read, or is not a regular file,
// throws File_Read_Error (a Message_Error naming it); a text the reader
// cannot read throws DBC_Error naming the file.
TDBC_File Read_DBC_File(const std::filesystem::path& file);

// "0x" and the identifier in upper-case hexadecimal, as the frame tables write it.
std::string DBC_Hex_Id(std::uint32_t id);

// The text as a DBC identifier ([A-Za-z_][A-Za-z0-9_]*): every other
// character (a UTF-8 character counts once) becomes "_", and "_" goes before
// a leading digit; an empty text gives "_". A keyword of the format ("BO_",
// "CM_" ...) or the independent-signals message's name gets a "_" more.
std::string DBC_Identifier(std::string_view text);

}  // namespace cfq
