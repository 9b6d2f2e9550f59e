/*
 * Checks a device's station name, IP address and answer time-out against the converter's rules,
 * and turns each failure into a numbered message naming the device. It also turns typed text into
 * a valid station name and lays out a subslot's process-image positions. Labels splits names at
 * dots for both the check and the repair, so both see the same labels. Subslot_Image_Bytes counts
 * a subslot's positions and Subslot_Image_Byte says what each one carries, in the same order.
 * Subslot_Data_Lengths reverses the count by feeding its guess back through Subslot_Image_Bytes.
 */
#include "core/network/device_settings.h"

#include "core/messages/message_numbers.h"
#include "core/network/network_model.h"
#include "core/shell/text_rules.h"

#include <algorithm>

namespace cfq::network {

namespace {

constexpr std::size_t kMax_Label_Chars = 63;

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }
bool Is_Name_Char(char c) { return (c >= 'a' && c <= 'z') || Is_Digit(c) || c == '-' || c == '.'; }

std::vector<std::string_view> Labels(std::string_view name)
{
    std::vector<std::string_view> labels;
    for (std::size_t start = 0;;) {
        const auto dot = name.find('.', start);
        // A count of npos takes the rest of the name, so "a.bc" gives "a" and "bc", "a." gives "a"
        // and "", and an empty name gives one empty label.
        labels.push_back(name.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (dot == std::string_view::npos) return labels;
        start = dot + 1;
    }
}

bool All_Digits(std::string_view text, std::size_t min, std::size_t max)
{
    return text.size() >= min && text.size() <= max && std::all_of(text.begin(), text.end(), Is_Digit);
}

// n.n.n.n with n of one to three digits.
bool Has_IP_Form(const std::vector<std::string_view>& labels)
{
    return labels.size() == 4 &&
           std::all_of(labels.begin(), labels.end(), [](std::string_view l) { return All_Digits(l, 1, 3); });
}

bool Has_Port_Form(std::string_view first_label)
{
    // Only the three characters after "port-" are tested, so "port-123" and "port-123x" match but
    // "port-12" does not, because a shorter substring fails the minimum of three digits.
    return first_label.starts_with("port-") && first_label.size() >= 8 && All_Digits(first_label.substr(5, 3), 3, 3);
}

TMessage_Text About(int number, const TDevice_Ref& who, std::vector<std::string> more = {})
{
    // Every message about a device starts with its number and name, followed by any extra
    // arguments.
    std::vector<std::string> args{std::to_string(who.Number), who.Name};
    args.insert(args.end(), more.begin(), more.end());
    return {number, std::move(args)};
}

}  // namespace

TDevice_Ref Device_Ref(std::size_t position, std::string_view name_of_station, std::string_view device_name)
{
    // A name of only blanks counts as none, so the device name is used; position 0 becomes device
    // 1.
    std::string name = Trim(name_of_station);
    if (name.empty()) name = device_name;
    return {static_cast<int>(position) + 1, std::move(name)};
}

std::optional<TMessage_Text> Station_Name_Problem(std::string_view name, const TDevice_Ref& who)
{
    // The name as typed, quoted by every message after the empty case.
    const std::vector<std::string> quoted{std::string(name)};
    // The checks run in this order and the first failure is the only message, so "A..b" reports
    // its characters and not its empty label.
    if (name.empty()) return About(msg::kStation_Name_Empty, who);
    if (!std::all_of(name.begin(), name.end(), Is_Name_Char)) return About(msg::kStation_Name_Characters, who, quoted);
    const auto labels = Labels(name);
    for (const auto label : labels)
        if (label.empty() || label.size() > kMax_Label_Chars)
            return About(msg::kStation_Name_Label_Length, who, quoted);
    for (const auto label : labels)
        if (label.front() == '-' || label.back() == '-') return About(msg::kStation_Name_Hyphen, who, quoted);
    if (Has_IP_Form(labels)) return About(msg::kStation_Name_IP_Form, who, quoted);
    if (Has_Port_Form(labels.front())) return About(msg::kStation_Name_Port, who, quoted);
    return std::nullopt;
}

std::string Valid_Station_Name(std::string_view text, int max_chars)
{
    std::string mapped;
    for (const char c : Trim_View(text)) {
        const auto u = static_cast<unsigned char>(c);
        if ((u & 0xC0) == 0x80) continue;  // one '-' for a whole multi-byte character
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        // A multi-byte character's lead byte is never a name character, so it maps to one '-'.
        mapped += Is_Name_Char(lower) ? lower : '-';
    }
    std::string name;
    // The views point into mapped, which outlives the loop. Leading '-' is dropped before the
    // 63-character cut, and trailing '-' after it, so the cut can never leave a hyphen at the end;
    // "--Ab_C--.." becomes "ab-c".
    for (auto label : Labels(mapped)) {
        while (!label.empty() && label.front() == '-') label.remove_prefix(1);
        label = label.substr(0, kMax_Label_Chars);
        while (!label.empty() && label.back() == '-') label.remove_suffix(1);
        if (label.empty()) continue;
        if (!name.empty()) name += '.';
        name += label;
    }
    if (Has_IP_Form(Labels(name))) std::replace(name.begin(), name.end(), '.', '-');
    // "port-123" becomes "dev-port-123", which no longer starts with "port-".
    if (!name.empty() && Has_Port_Form(Labels(name).front())) name = "dev-" + name;
    // A negative max_chars means no limit. After the cut, trailing '-' and '.' are dropped, so
    // "abc.def" with a limit of 4 gives "abc".
    if (max_chars >= 0 && name.size() > static_cast<std::size_t>(max_chars)) {
        name.resize(static_cast<std::size_t>(max_chars));
        while (!name.empty() && (name.back() == '-' || name.back() == '.')) name.pop_back();
    }
    return name;
}

std::optional<TMessage_Text> IP_Address_Problem(std::string_view text, const TDevice_Ref& who)
{
    if (Trim_View(text).empty()) return About(msg::kDevice_IP_Missing, who);
    // Blank text was handled above, so this message quotes a non-blank text exactly as given.
    if (!Parse_IPv4_Text(text)) return About(msg::kDevice_IP_Not_Valid, who, {std::string(text)});
    return std::nullopt;
}

long double Answer_Time_ms(long double send_clock, long double reduction_ratio, int factor_position)
{
    // 0.03125 is 1/32, which turns send clocks into milliseconds. Send clock 32, ratio 2 and
    // position 0 give 32 × 2 / 32 × 3 = 6 ms; position 252 gives 510 ms.
    return send_clock * reduction_ratio * 0.03125L *
           (static_cast<long double>(factor_position) + kAnswer_Factor_Offset);
}

bool Answer_Time_Fits(long double ms) { return ms <= kMax_Answer_Time_ms; }

std::optional<TMessage_Text> Answer_Time_Problem(int send_clock, int reduction_ratio, int factor_position,
                                                 const TDevice_Ref& who)
{
    // The position is checked first, so a factor outside 3..255 is never used in a calculation.
    if (factor_position < 0 || factor_position >= kAnswer_Time_Count)
        return About(msg::kDevice_Answer_Factor_Not_Valid, who, {std::to_string(factor_position)});
    const long double ms = Answer_Time_ms(send_clock, reduction_ratio, factor_position);
    if (Answer_Time_Fits(ms)) return std::nullopt;
    // The message gives the time-out, the update cycle it comes from, the factor and the limit.
    // Send clock 128, ratio 16 and position 28 give a 64 ms cycle × 31 = 1984 ms, which is over
    // 1920.
    return About(msg::kDevice_Answer_Time_Too_Long, who,
                 {Time_Text(ms), Time_Text(static_cast<long double>(send_clock) * reduction_ratio / 32),
                  std::to_string(factor_position + kAnswer_Factor_Offset), Time_Text(kMax_Answer_Time_ms)});
}

std::vector<TMessage_Text> Device_Settings_Problems(const TDevice_Settings& s, const TDevice_Ref& who)
{
    std::vector<TMessage_Text> problems;
    // All three checks always run and each gives at most one message, so a device has at most
    // three problems.
    for (auto problem : {Station_Name_Problem(s.NameOfStation, who), IP_Address_Problem(s.IPAddress, who),
                         Answer_Time_Problem(s.SendClock, s.ReductionRadio, s.AnswerTime, who)})
        if (problem) problems.push_back(std::move(*problem));
    return problems;
}

bool Takes_Part_In_Connection(bool has_submodule, bool parameterization_disallowed)
{
    return has_submodule && !parameterization_disallowed;
}

TImage_Bytes Subslot_Image_Bytes(std::int64_t len_in, std::int64_t len_out)
{
    // Negative lengths count as no data.
    const std::int64_t l = std::max<std::int64_t>(len_in, 0);
    const std::int64_t m = std::max<std::int64_t>(len_out, 0);
    if (l == 0 && m == 0) return {1, 1};
    // Data in one direction takes its bytes plus a provider status there, and a consumer status in
    // the other direction. len_in 4 and len_out 2 give In 5 + 1 = 6 and Out 1 + 3 = 4.
    return {(l > 0 ? l + 1 : 0) + (m > 0 ? 1 : 0), (l > 0 ? 1 : 0) + (m > 0 ? m + 1 : 0)};
}

TImage_Byte Subslot_Image_Byte(std::int64_t len_in, std::int64_t len_out, bool input, std::int64_t index)
{
    const std::int64_t own = std::max<std::int64_t>(input ? len_in : len_out, 0);
    const std::int64_t other = std::max<std::int64_t>(input ? len_out : len_in, 0);
    // Without data of either kind the input carries a provider status only,
    // the output a consumer status only.
    if (own == 0 && other == 0) return {input ? TImage_Role::Provider_Status : TImage_Role::Consumer_Status, 0};
    // With other data, index 0 is its consumer status and the rest shift down by one. For len_in 4
    // and len_out 2 on the input side, index 0 is the consumer status, 1..4 are data 0..3, and 5
    // or beyond is the provider status.
    std::int64_t i = index;
    if (other > 0) {
        if (i == 0) return {TImage_Role::Consumer_Status, 0};
        --i;
    }
    if (own > 0 && i < own) return {TImage_Role::Data, i};
    return {TImage_Role::Provider_Status, 0};
}

std::optional<TImage_Bytes> Subslot_Data_Lengths(const TImage_Bytes& positions)
{
    const auto [in, out] = positions;
    // Every layout takes at least one position in each direction.
    if (in < 1 || out < 1) return std::nullopt;
    TImage_Bytes lengths;
    // Counts of 1 in both directions leave the lengths at {0, 0}. {6, 4} gives {4, 2}; {5, 1}
    // gives input data only, {4, 0}.
    if (in >= 2 && out >= 2)
        lengths = {in - 2, out - 2};
    else if (in >= 2)
        lengths = {in - 1, 0};
    else if (out >= 2)
        lengths = {0, out - 1};
    // The round trip rejects counts that no subslot produces: {2, 2} guesses {0, 0}, which gives
    // {1, 1}.
    const TImage_Bytes again = Subslot_Image_Bytes(lengths.In, lengths.Out);
    if (again.In != in || again.Out != out) return std::nullopt;
    return lengths;
}

std::vector<TMessage_Text> Image_Totals_Problems(const TImage_Bytes& totals)
{
    std::vector<TMessage_Text> problems;
    // Each direction is checked on its own, so there can be zero, one or two messages.
    if (totals.In > kProcess_Image_In_Bytes)
        problems.push_back(
            {msg::kImage_Input_Too_Big, {std::to_string(totals.In), std::to_string(kProcess_Image_In_Bytes)}});
    if (totals.Out > kProcess_Image_Out_Bytes)
        problems.push_back(
            {msg::kImage_Output_Too_Big, {std::to_string(totals.Out), std::to_string(kProcess_Image_Out_Bytes)}});
    return problems;
}

}  // namespace cfq::network
