/*
 * Builds the converter's two process images from a layout, records every writer and reader of each
 * position, and then judges them into findings. Build_Image_Map runs a TMap_Builder over a fresh
 * map: Build must come before Judge, because every judgement reads the cells that Build filled.
 * Device subslots write the input image and read the output image, while CAN send rules read the
 * input image and receive rules write the output image. The free text helpers render ends, frames,
 * devices and subslots through the message catalog, both for findings and for byte pickers.
 * Trace_Frame follows one received frame through the output image, and Parse_CAN_Frame_Text reads
 * such a frame from one log-style line.
 */
#include "core/image/process_map.h"

#include "core/can/can_log.h"
#include "core/image/can_table.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace cfq {

using network::TImage_Role;

int TProcess_Image::Used() const
{
    // A cell counts once however many ends it has; it needs at least one writer or one reader.
    return static_cast<int>(std::count_if(
        Cells.begin(), Cells.end(), [](const TImage_Cell& c) { return !c.Writers.empty() || !c.Readers.empty(); }));
}

const char* Map_Finding_Kind_Name(TMap_Finding_Kind kind)
{
    switch (kind) {
    case TMap_Finding_Kind::Send_Unfilled: return "send-unfilled";
    case TMap_Finding_Kind::Receive_Unread: return "receive-unread";
    case TMap_Finding_Kind::Output_Unfed: return "output-unfed";
    case TMap_Finding_Kind::Input_Unsent: return "input-unsent";
    case TMap_Finding_Kind::Value_Split: return "value-split";
    case TMap_Finding_Kind::Receive_Overlap: return "receive-overlap";
    case TMap_Finding_Kind::Outside_Image: return "outside-image";
    }
    // Reached only for a value outside the listed kinds, which gets an empty name.
    return "";
}

std::string Identifier_Text(std::uint32_t identifier, bool extended)
{
    char text[16];
    // The buffer holds "0x", at most eight hex digits and the terminator. Identifier 0x181 gives
    // "0x181" when standard and "0x00000181" when extended.
    std::snprintf(text, sizeof text, extended ? "0x%08X" : "0x%X", identifier);
    return text;
}

std::string Frame_Text(const TFrame_Place& frame, const TMessage_Catalog& catalog)
{
    return Message_Text(catalog, {frame.Send ? msg::kMap_Rule_Send : msg::kMap_Rule_Receive,
                                  {std::to_string(frame.Row), Identifier_Text(frame.Identifier, frame.Extended)}});
}

std::string Device_Text(const TDevice_Place& device, const TMessage_Catalog& catalog)
{
    return Message_Text(catalog, {msg::kMap_Device, {device.Station, std::to_string(device.Number)}});
}

std::string Subslot_Text(const TDevice_Place& d, const TSubslot_Place& s, const TMessage_Catalog& catalog)
{
    const std::string text = Message_Text(catalog, {msg::kMap_End_Device,
                                                    {d.Station, std::to_string(d.Number), std::to_string(s.Slot),
                                                     s.Module, std::to_string(s.Subslot), s.Submodule}});
    // With both names present the catalog text is used unchanged.
    if (!s.Module.empty() && !s.Submodule.empty()) return text;
    // Read from banks, without names: the blanks around the missing names go too.
    std::string tidy;
    // Keeps a space only after a non-space, so leading blanks and runs of blanks left by empty
    // names shrink away. For example, "a  /  b" becomes "a / b". Trim then removes a trailing
    // blank.
    for (const char c : text)
        if (c != ' ' || (!tidy.empty() && tidy.back() != ' ')) tidy += c;
    return Trim(tidy);
}

std::vector<std::string> Option_Names(int options, const TMessage_Catalog& catalog)
{
    std::vector<std::string> names;
    // Flags are tested in a fixed order; bits outside these two are ignored.
    if (options & kOption_Map_Only_Data) names.push_back(catalog.Message(msg::kModules_Map_Only_Data));
    if (options & kOption_Different_Word) names.push_back(catalog.Message(msg::kModules_Different_Word));
    return names;
}

namespace {

// "1: 20, 3: 22": each byte with its position.
std::string Pairs(const std::vector<int>& bytes, const std::vector<int>& positions)
{
    // `positions` must have at least as many elements as `bytes`, because they are indexed
    // together.
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        s += (i ? ", " : "") + std::to_string(bytes[i]) + ": " + std::to_string(positions[i]);
    return s;
}

std::string Role_Text(const TImage_End& end, const TMessage_Catalog& catalog)
{
    // Status bytes have a fixed role name; only data bytes name the direction and the byte number
    // within the data.
    switch (end.Role) {
    case TImage_Role::Provider_Status: return catalog.Message(msg::kMap_Role_Provider);
    case TImage_Role::Consumer_Status: return catalog.Message(msg::kMap_Role_Consumer);
    case TImage_Role::Data: break;
    }
    return Message_Text(catalog,
                        {end.Input ? msg::kMap_Role_Input : msg::kMap_Role_Output, {std::to_string(end.Byte)}});
}

class TMap_Builder {
public:
    TMap_Builder(TImage_Map& map, const TMessage_Catalog& catalog) : map_(map), catalog_(catalog) {}

    void Build()
    {
        // Both images are rebuilt at their fixed network sizes with empty cells, so a repeated
        // Build starts clean.
        map_.Input = {true, network::kProcess_Image_In_Bytes, {}};
        map_.Output = {false, network::kProcess_Image_Out_Bytes, {}};
        map_.Input.Cells.resize(static_cast<std::size_t>(map_.Input.Size));
        map_.Output.Cells.resize(static_cast<std::size_t>(map_.Output.Size));
        const auto& layout = map_.Layout;
        // Devices are placed before frames, so in any cell the device ends come before the CAN
        // ends.
        for (std::size_t d = 0; d < layout.Devices.size(); ++d) {
            const auto& subslots = layout.Devices[d].Subslots;
            for (std::size_t s = 0; s < subslots.size(); ++s) Place_Subslot(static_cast<int>(d), static_cast<int>(s));
        }
        for (std::size_t f = 0; f < layout.Frames.size(); ++f) Place_Frame(static_cast<int>(f));
    }

    void Judge()
    {
        const auto& layout = map_.Layout;
        for (std::size_t f = 0; f < layout.Frames.size(); ++f) Judge_Frame(static_cast<int>(f));
        Judge_Overlaps();
        if (!layout.Devices_Known) return;
        for (std::size_t d = 0; d < layout.Devices.size(); ++d)
            for (std::size_t s = 0; s < layout.Devices[d].Subslots.size(); ++s) {
                Judge_Data(static_cast<int>(d), static_cast<int>(s), true);
                Judge_Data(static_cast<int>(d), static_cast<int>(s), false);
            }
    }

private:
    void Place_Subslot(int d, int s)
    {
        const auto& place = map_.Layout.Devices[static_cast<std::size_t>(d)].Subslots[static_cast<std::size_t>(s)];
        // The counts cover every image byte of the subslot, status bytes included;
        // Subslot_Image_Byte then gives each byte's role and its number within that role.
        const auto counts = network::Subslot_Image_Bytes(place.Len_In, place.Len_Out);
        for (const bool input : {true, false}) {
            auto& image = input ? map_.Input : map_.Output;
            const std::int64_t first = input ? place.In_Offset : place.Out_Offset;
            const std::int64_t n = input ? counts.In : counts.Out;
            for (std::int64_t i = 0; i < n; ++i) {
                const std::int64_t p = first + i;
                if (p < 0 || p >= image.Size) continue;  // the compile refuses such totals
                const auto byte = network::Subslot_Image_Byte(place.Len_In, place.Len_Out, input, i);
                TImage_End end{false, input, d, s, byte.Role, static_cast<int>(byte.Byte), 0};
                auto& cell = image.Cells[static_cast<std::size_t>(p)];
                (input ? cell.Writers : cell.Readers).push_back(end);
            }
        }
    }

    void Place_Frame(int f)
    {
        const auto& frame = map_.Layout.Frames[static_cast<std::size_t>(f)];
        auto& image = frame.Send ? map_.Input : map_.Output;
        // Data bytes run from 1 to the rule's length, capped at 8; Positions is indexed from 0,
        // hence k - 1.
        for (int k = 1; k <= 8 && k <= frame.Dim; ++k) {
            const int p = frame.Positions[static_cast<std::size_t>(k - 1)];
            if (p == kCAN_Byte_Unused) continue;
            TImage_End end{true, frame.Send, 0, 0, TImage_Role::Data, k, f};
            // A byte beyond the image is reported, naming Size - 1 as the last valid position, and
            // is never put in a cell, so the judges that follow do not see it.
            if (p >= image.Size) {
                Add(TMap_Finding_Kind::Outside_Image,
                    {msg::kMap_Outside_Image,
                     {Message_Text(catalog_, {frame.Send ? msg::kMap_End_Send : msg::kMap_End_Receive,
                                              {std::to_string(frame.Row),
                                               Identifier_Text(frame.Identifier, frame.Extended), std::to_string(k)}}),
                      std::to_string(p), catalog_.Message(frame.Send ? msg::kMap_Input_Image : msg::kMap_Output_Image),
                      std::to_string(image.Size - 1)}},
                    f, k);
                continue;
            }
            auto& cell = image.Cells[static_cast<std::size_t>(p)];
            (frame.Send ? cell.Readers : cell.Writers).push_back(end);
        }
    }

    // The device ends of a cell on the other side from the CAN rule.
    static bool Has_Device(const std::vector<TImage_End>& ends)
    {
        return std::any_of(ends.begin(), ends.end(), [](const TImage_End& e) { return !e.CAN; });
    }

    void Judge_Frame(int f)
    {
        // Without known devices every cell would lack device ends, so no unfilled or unread
        // finding is made.
        if (!map_.Layout.Devices_Known) return;
        const auto& frame = map_.Layout.Frames[static_cast<std::size_t>(f)];
        const auto& image = frame.Send ? map_.Input : map_.Output;
        std::vector<int> bytes, positions;
        for (int k = 1; k <= 8 && k <= frame.Dim; ++k) {
            const int p = frame.Positions[static_cast<std::size_t>(k - 1)];
            if (p == kCAN_Byte_Unused || p >= image.Size) continue;
            const auto& cell = image.Cells[static_cast<std::size_t>(p)];
            // A send byte needs a device writer in the input image, and a receive byte needs a
            // device reader in the output image.
            if (Has_Device(frame.Send ? cell.Writers : cell.Readers)) continue;
            bytes.push_back(k);
            positions.push_back(p);
        }
        // All such bytes of one rule form one finding, which points at the first of them.
        if (bytes.empty()) return;
        Add(frame.Send ? TMap_Finding_Kind::Send_Unfilled : TMap_Finding_Kind::Receive_Unread,
            {frame.Send ? msg::kMap_Send_Unfilled : msg::kMap_Receive_Unread,
             {std::to_string(frame.Row), Identifier_Text(frame.Identifier, frame.Extended), Pairs(bytes, positions)}},
            f, bytes.front());
    }

    void Judge_Overlaps()
    {
        const auto& frames = map_.Layout.Frames;
        // Only the output image is scanned, because only receive rules write into it; send rules
        // read the input image.
        for (std::size_t p = 0; p < map_.Output.Cells.size(); ++p) {
            const auto& cell = map_.Output.Cells[p];
            const TImage_End* first = nullptr;
            // What every later writer of the cell is told: the first writer and the reader.
            std::vector<std::string> first_and_reader;
            // The first CAN writer of a cell is remembered, and every later CAN writer gets its
            // own finding naming that first writer. For example, three receive bytes on position 5
            // give two findings, both naming the first byte.
            for (const auto& w : cell.Writers) {
                if (!w.CAN) continue;
                if (!first) {
                    first = &w;
                    continue;
                }
                // The shared text is built once per cell, and only when a second writer exists.
                if (first_and_reader.empty()) {
                    const auto& b = frames[static_cast<std::size_t>(first->Frame)];
                    std::string reader = catalog_.Message(msg::kMap_No_Reader);
                    // Only the first device reader is named; with none, the catalog's no-reader
                    // text is used.
                    for (const auto& r : cell.Readers)
                        if (!r.CAN) {
                            reader = End_Text(map_, r, catalog_);
                            break;
                        }
                    first_and_reader = {std::to_string(b.Row), Identifier_Text(b.Identifier, b.Extended),
                                        std::to_string(first->Byte), std::to_string(p), std::move(reader)};
                }
                const auto& a = frames[static_cast<std::size_t>(w.Frame)];
                Add(TMap_Finding_Kind::Receive_Overlap,
                    {msg::kMap_Receive_Overlap,
                     {std::to_string(a.Row), Identifier_Text(a.Identifier, a.Extended), std::to_string(w.Byte),
                      first_and_reader[0], first_and_reader[1], first_and_reader[2], first_and_reader[3],
                      first_and_reader[4]}},
                    w.Frame, w.Byte);
            }
        }
    }

    // The frames that carry data byte `byte` of the subslot, as sets of frame indexes.
    std::set<int> Carriers(const TSubslot_Place& place, bool input, int byte) const
    {
        // The data start moves by one when the subslot also has data in the other direction (bool
        // to int). For example, In_Offset 10 with Len_Out 2 puts input data byte 0 at 11.
        const int first = (input ? place.In_Offset : place.Out_Offset) + ((input ? place.Len_Out : place.Len_In) > 0);
        const auto& image = input ? map_.Input : map_.Output;
        const int p = first + byte;
        std::set<int> frames;
        if (p < 0 || p >= image.Size) return frames;
        const auto& cell = image.Cells[static_cast<std::size_t>(p)];
        // Input data is carried by send rules that read it, and output data is fed by receive
        // rules that write it.
        for (const auto& e : input ? cell.Readers : cell.Writers)
            if (e.CAN) frames.insert(e.Frame);
        return frames;
    }

    void Judge_Data(int d, int s, bool input)
    {
        const auto& device = map_.Layout.Devices[static_cast<std::size_t>(d)];
        const auto& place = device.Subslots[static_cast<std::size_t>(s)];
        const int len = input ? place.Len_In : place.Len_Out;
        // A subslot with no data in this direction has nothing to judge.
        if (len <= 0) return;
        const int first = (input ? place.In_Offset : place.Out_Offset) + ((input ? place.Len_Out : place.Len_In) > 0);
        std::vector<std::set<int>> carriers;
        for (int b = 0; b < len; ++b) carriers.push_back(Carriers(place, input, b));
        const std::string who = Subslot_Text(device, place, catalog_);
        // Runs of data bytes that no frame carries.
        for (int b = 0; b < len;) {
            if (!carriers[static_cast<std::size_t>(b)].empty()) {
                ++b;
                continue;
            }
            int e = b;
            while (e + 1 < len && carriers[static_cast<std::size_t>(e) + 1].empty()) ++e;
            // The trailing `input` argument marks unsent input as information only, while unfed
            // output stays a warning.
            Add(input ? TMap_Finding_Kind::Input_Unsent : TMap_Finding_Kind::Output_Unfed,
                {input ? msg::kMap_Input_Unsent : msg::kMap_Output_Unfed,
                 {who, std::to_string(b), std::to_string(e), std::to_string(first + b), std::to_string(first + e)}},
                std::nullopt, 0, input);
            b = e + 1;
        }
        for (const auto& value : input ? place.In_Values : place.Out_Values) {
            // A one-byte value cannot be split, and a value that reaches past the data length is
            // skipped rather than indexed out of range.
            if (value.Length < 2 || value.Offset + value.Length > len) continue;
            int carried = 0;
            std::set<int> all;
            // Starts as the first byte's carriers and is narrowed by set intersection with each
            // further byte.
            std::optional<std::set<int>> common;  // frames that carry every byte
            for (int b = value.Offset; b < value.Offset + value.Length; ++b) {
                const auto& c = carriers[static_cast<std::size_t>(b)];
                if (!c.empty()) ++carried;
                all.insert(c.begin(), c.end());
                if (!common) {
                    common = c;
                } else {
                    std::set<int> both;
                    std::set_intersection(common->begin(), common->end(), c.begin(), c.end(),
                                          std::inserter(both, both.begin()));
                    common = std::move(both);
                }
            }
            const std::string last = std::to_string(value.Offset + value.Length - 1);
            // Partly carried means some but not all of the value's bytes have a frame.
            if (carried > 0 && carried < value.Length) {
                Add(TMap_Finding_Kind::Value_Split,
                    {msg::kMap_Value_Partly,
                     {who, value.Name, std::to_string(value.Offset), last, std::to_string(carried),
                      std::to_string(value.Length)}},
                    std::nullopt, 0);
            } else if (carried == value.Length && common && common->empty()) {
                std::string frames;
                for (const int f : all)
                    frames += (frames.empty() ? "" : ", ") +
                              Frame_Text(map_.Layout.Frames[static_cast<std::size_t>(f)], catalog_);
                Add(TMap_Finding_Kind::Value_Split,
                    {msg::kMap_Value_Split, {who, value.Name, std::to_string(value.Offset), last, frames}},
                    std::nullopt, 0);
            }
        }
    }

    void Add(TMap_Finding_Kind kind, TMessage_Text text, std::optional<int> frame, int byte, bool information = false)
    {
        // `information` defaults to false, so every finding is a warning unless the caller says
        // otherwise.
        map_.Findings.push_back({kind, information, std::move(text), frame, byte});
    }

    TImage_Map& map_;
    const TMessage_Catalog& catalog_;
};

}  // namespace

TImage_Map Build_Image_Map(TImage_Layout layout, const TMessage_Catalog& catalog)
{
    TImage_Map map;
    // The layout moves into the map, and the builder keeps references to that map, so it must not
    // outlive `map`.
    map.Layout = std::move(layout);
    TMap_Builder builder(map, catalog);
    builder.Build();
    builder.Judge();
    return map;
}

std::string End_Text(const TImage_Map& map, const TImage_End& end, const TMessage_Catalog& catalog)
{
    if (end.CAN) {
        // at() throws std::out_of_range for an end whose index lies outside the layout.
        const auto& f = map.Layout.Frames.at(static_cast<std::size_t>(end.Frame));
        std::string text = Message_Text(
            catalog, {f.Send ? msg::kMap_End_Send : msg::kMap_End_Receive,
                      {std::to_string(f.Row), Identifier_Text(f.Identifier, f.Extended), std::to_string(end.Byte)}});
        // A rule's mnemonic, when set, follows after one space.
        if (!f.Mnemonic.empty()) text += " " + f.Mnemonic;
        return text;
    }
    const auto& d = map.Layout.Devices.at(static_cast<std::size_t>(end.Device));
    const auto& s = d.Subslots.at(static_cast<std::size_t>(end.Subslot));
    return Subslot_Text(d, s, catalog) + " / " + Role_Text(end, catalog);
}

std::string Position_Text(const TImage_Map& map, bool input, int position, const TMessage_Catalog& catalog)
{
    std::string text = std::to_string(position);
    const auto& image = input ? map.Input : map.Output;
    if (position < 0 || position >= image.Size) return text;
    const auto& cell = image.Cells[static_cast<std::size_t>(position)];
    // For input the device writer is shown, for output the device reader; only the first device
    // end is named.
    for (const auto& e : input ? cell.Writers : cell.Readers)
        if (!e.CAN) return text + ": " + End_Text(map, e, catalog);
    return text;
}

std::vector<TTrace_Step> Trace_Frame(const TImage_Map& map, std::uint32_t identifier, bool extended,
                                     const std::vector<std::uint8_t>& data)
{
    std::vector<TTrace_Step> steps;
    const auto& frames = map.Layout.Frames;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const auto& frame = frames[f];
        // Only receive rules with both the same identifier and the same format match; several
        // matching rules each add their steps, in frame order.
        if (frame.Send || frame.Identifier != identifier || frame.Extended != extended) continue;
        for (int k = 1; k <= 8 && k <= frame.Dim; ++k) {
            TTrace_Step step;
            step.Frame = static_cast<int>(f);
            step.Can_Byte = k;
            // A frame shorter than the rule leaves the missing bytes not present, with Value 0.
            // For example, 2 data bytes against a rule of length 4 mark bytes 3 and 4 as absent.
            step.Present = static_cast<std::size_t>(k) <= data.size();
            if (step.Present) step.Value = data[static_cast<std::size_t>(k - 1)];
            const int p = frame.Positions[static_cast<std::size_t>(k - 1)];
            // An unused or out-of-image byte still gets a step, with Position -1 and no readers.
            if (p != kCAN_Byte_Unused && p < map.Output.Size) {
                step.Position = p;
                for (const auto& e : map.Output.Cells[static_cast<std::size_t>(p)].Readers)
                    if (!e.CAN) step.Readers.push_back(e);
            }
            steps.push_back(std::move(step));
        }
    }
    return steps;
}

std::optional<TCAN_Frame_Text> Parse_CAN_Frame_Text(std::string_view text)
{
    // One line, read by the same rule as a line of a CAN log.
    text = Trim_View(text);
    // Empty text and text with a line break are refused, so exactly one line is read.
    if (text.empty() || text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    TCAN_Log_Reader reader(text);
    TCAN_Log_Frame read;
    // Only the first frame is read, and it must be a data frame.
    if (!reader.Next(read) || read.Kind != TCAN_Log_Kind::Data) return std::nullopt;
    TCAN_Frame_Text frame;
    frame.Identifier = read.Identifier;
    frame.Extended = read.Extended;
    // Only the frame's stated length is copied from the reader's data.
    frame.Data.assign(read.Data.begin(), read.Data.begin() + read.Length);
    return frame;
}

}  // namespace cfq
