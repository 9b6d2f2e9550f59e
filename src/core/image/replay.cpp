/*
 * Plays CAN log text and a CSV timeline of device inputs through a process-image map without
 * hardware. The TReplay constructor works out, once, the data positions of each output and input
 * subslot, a packed table of which output subslots read each output position, and the receive
 * rules indexed by identifier. Replay_Log then walks the log frame by frame: it writes matched
 * bytes into an output image, writes a CSV line for each subslot whose bytes changed, and tracks
 * rule time-outs in a heap. Read_Inputs parses the timeline into time-sorted steps, and
 * Replay_Inputs applies them to an input image and emits send-rule frames on change and on timer
 * as log text. Output_History hooks Replay_Log's per-frame callback to record every image change,
 * so that TOutput_History can rebuild any step. Replay_Summary_Lines turns a filled TReplay_Result
 * and the notes into message lines.
 */
#include "core/image/replay.h"

#include "core/can/can_table_text.h"
#include "core/image/can_table.h"
#include "core/messages/error_message.h"
#include "core/messages/message_numbers.h"
#include "core/shell/text_rules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <map>
#include <queue>
#include <unordered_map>

namespace cfq {

using network::TImage_Role;

namespace {

// The number of 11-bit CAN identifiers (2^11 = 2048), used to size the direct lookup table for
// standard frames.
constexpr std::uint32_t kStandard_Identifiers = 0x800;

// The subslots with data in one direction, their data positions as the map's cells name them.
std::vector<TReplay_Subslot> Data_Subslots(const TImage_Map& map, bool input)
{
    std::vector<TReplay_Subslot> subslots;
    // index[d][s] is the position in `subslots` of device d's subslot s, or -1 when that subslot
    // has no data in this direction.
    std::vector<std::vector<int>> index(map.Layout.Devices.size());
    for (std::size_t d = 0; d < map.Layout.Devices.size(); ++d) {
        const auto& device = map.Layout.Devices[d];
        index[d].assign(device.Subslots.size(), -1);
        for (std::size_t s = 0; s < device.Subslots.size(); ++s) {
            const auto& place = device.Subslots[s];
            const int length = input ? place.Len_In : place.Len_Out;
            // Only subslots with a positive length are kept, so every entry has at least one data
            // byte. Because of this, Read_Inputs can never accept an empty data column.
            if (length <= 0) continue;
            index[d][s] = static_cast<int>(subslots.size());
            // The empty first and last fields put a comma at each end, so the time can go before
            // the fields and the hex data after them. The substr drops the last two characters of
            // the formatted row.
            const std::string fields =
                Format_Delimited({{"", std::to_string(device.Number), device.Station, std::to_string(place.Slot),
                                   std::to_string(place.Subslot), ""}},
                                 ',');
            subslots.push_back({static_cast<int>(d), static_cast<int>(s),
                                std::vector<int>(static_cast<std::size_t>(length), -1),
                                fields.substr(0, fields.size() - 2)});
        }
    }
    // Devices write the input image and read the output image, so the inputs take the cells'
    // writers and the outputs take their readers.
    const auto& image = input ? map.Input : map.Output;
    for (std::size_t p = 0; p < image.Cells.size(); ++p)
        for (const auto& end : input ? image.Cells[p].Writers : image.Cells[p].Readers) {
            // Ends on the CAN side and ends that are not data bytes are not subslot data, so they
            // are left out.
            if (end.CAN || end.Role != TImage_Role::Data) continue;
            const int i = index[static_cast<std::size_t>(end.Device)][static_cast<std::size_t>(end.Subslot)];
            if (i < 0) continue;
            auto& positions = subslots[static_cast<std::size_t>(i)].Positions;
            // A byte number outside the subslot's length is ignored. If two cells name the same
            // byte, the later cell's position wins.
            if (end.Byte >= 0 && static_cast<std::size_t>(end.Byte) < positions.size())
                positions[static_cast<std::size_t>(end.Byte)] = static_cast<int>(p);
        }
    return subslots;
}

// Puts the extended flag above the 32-bit identifier, so every standard key sorts before every
// extended key. For example, standard 0x100 gives 0x100 and extended 0x100 gives 0x1'0000'0100.
std::uint64_t Key(std::uint32_t identifier, bool extended)
{
    return (static_cast<std::uint64_t>(extended) << 32) | identifier;
}

// The bytes a send rule would carry now: its positions in the input image (0 where it has none).
std::array<std::uint8_t, 8> Frame_Bytes(const TFrame_Place& frame, const std::vector<std::uint8_t>& image)
{
    // Bytes beyond Dim, unused bytes and positions outside the image stay 0, so two calls on an
    // unchanged image give equal arrays that can be compared.
    std::array<std::uint8_t, 8> bytes{};
    for (int k = 0; k < 8 && k < frame.Dim; ++k) {
        const auto p = frame.Positions[static_cast<std::size_t>(k)];
        if (p != kCAN_Byte_Unused && p < image.size()) bytes[static_cast<std::size_t>(k)] = image[p];
    }
    return bytes;
}

}  // namespace

TReplay::TReplay(TImage_Map map) : map_(std::move(map))
{
    outputs_ = Data_Subslots(map_, false);
    inputs_ = Data_Subslots(map_, true);
    // Which output subslots read each position.
    const std::size_t size = map_.Output.Cells.size();
    // readers[p] lists, in ascending order, the output subslots with a byte at position p.
    std::vector<std::vector<int>> readers(size);
    for (std::size_t i = 0; i < outputs_.size(); ++i)
        for (const int p : outputs_[i].Positions)
            if (p >= 0 && (readers[static_cast<std::size_t>(p)].empty() ||
                           readers[static_cast<std::size_t>(p)].back() != static_cast<int>(i)))
                readers[static_cast<std::size_t>(p)].push_back(static_cast<int>(i));
    // Packs the lists into one array. The readers of position p are readers_[reader_start_[p]] up
    // to but not including readers_[reader_start_[p + 1]], which is why there are size + 1 starts.
    // For example, lists {}, {0, 2}, {2} give starts 0, 0, 2, 3 and readers 0, 2, 2.
    reader_start_.reserve(size + 1);
    for (const auto& r : readers) {
        reader_start_.push_back(static_cast<int>(readers_.size()));
        readers_.insert(readers_.end(), r.begin(), r.end());
    }
    reader_start_.push_back(static_cast<int>(readers_.size()));

    standard_.resize(kStandard_Identifiers);
    const auto& frames = map_.Layout.Frames;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const auto& frame = frames[f];
        // Send rules are handled by Replay_Inputs. Only receive rules go into rules_.
        if (frame.Send) continue;
        // Dim is clamped to 0..8 so it can index the 8 positions. TimeOut is multiplied by 1000 to
        // give the microseconds the log times use.
        TRule rule{static_cast<int>(f), std::clamp(frame.Dim, 0, 8), frame.Positions,
                   static_cast<std::int64_t>(frame.TimeOut) * 1000};
        // Positions outside the output image become unused, so Replay_Log can index the image
        // without a bounds check.
        for (auto& p : rule.Positions)
            if (p >= size) p = kCAN_Byte_Unused;
        const int r = static_cast<int>(rules_.size());
        rules_.push_back(rule);
        // A standard rule with an identifier of 0x800 or above stays in rules_ but is indexed in
        // neither table, so no frame ever reaches it.
        if (!frame.Extended && frame.Identifier < kStandard_Identifiers)
            standard_[frame.Identifier].push_back(r);
        else if (frame.Extended)
            extended_.emplace_back(frame.Identifier, r);
    }
    // The stable sort keeps the rules of one extended identifier in layout order, the same order
    // the standard lists have.
    std::stable_sort(extended_.begin(), extended_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

template <typename Each>
void TReplay::For_Rules(std::uint32_t identifier, bool extended, Each each) const
{
    // Standard identifiers are looked up directly. An out-of-range standard identifier calls
    // `each` zero times.
    if (!extended) {
        if (identifier < kStandard_Identifiers)
            for (const int r : standard_[identifier]) each(r);
        return;
    }
    // Finds the first entry with this identifier; the loop then visits every rule sharing it.
    auto it = std::lower_bound(extended_.begin(), extended_.end(), identifier,
                               [](const auto& e, std::uint32_t id) { return e.first < id; });
    for (; it != extended_.end() && it->first == identifier; ++it) each(it->second);
}

// ---------------------------------------------------------------- received frames

void TReplay::Replay_Log(std::string_view log_text, const TReplay_Options& options, TReplay_Result& result,
                         const TReplay_Step& step) const
{
    const auto& frames = map_.Layout.Frames;
    result.Log_Given = true;
    // resize keeps any counts already in `result`. Receive and send rules count into the same
    // per-frame vectors, indexed by layout frame.
    result.Frames.resize(frames.size());
    result.Short_Frames.resize(frames.size());
    result.Outputs_Csv = "time,device,station,slot,subslot,data\r\n";

    // The output image starts all zero, and so does each subslot's last reported data. A subslot
    // therefore gets its first CSV line only once its bytes differ from zero.
    std::vector<std::uint8_t> image(map_.Output.Cells.size(), 0);
    std::vector<std::vector<std::uint8_t>> last(outputs_.size());
    for (std::size_t i = 0; i < outputs_.size(); ++i) last[i].assign(outputs_[i].Positions.size(), 0);
    // dirty and dirty_list collect the subslots touched by one frame. Their data is compared only
    // after every matching rule has written, so a frame gives at most one line per subslot.
    std::vector<char> dirty(outputs_.size(), 0);
    std::vector<int> dirty_list;
    std::vector<std::uint8_t> now;
    std::unordered_map<std::uint64_t, std::uint64_t> unmatched;

    // Time-outs: each rule's deadline; the heap holds at most one entry per rule.
    struct TWatch {
        std::int64_t Deadline = 0;
        bool Watched = false;  // has an entry in the heap
    };
    std::vector<TWatch> watch(rules_.size());
    using TEntry = std::pair<std::int64_t, int>;
    // A min-heap of (deadline, rule) pairs. Entries are not removed when a frame arrives; they are
    // corrected lazily in `expire`.
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> heap;
    const auto expire = [&](std::int64_t t) {
        // Only deadlines strictly before t have run out, so a frame arriving exactly at a rule's
        // deadline still counts as in time.
        while (!heap.empty() && heap.top().first < t) {
            const auto [deadline, r] = heap.top();
            heap.pop();
            auto& w = watch[static_cast<std::size_t>(r)];
            // The rule's frame came after this entry was pushed. The entry is re-pushed with the
            // newer deadline instead of being reported. For example, with a 100 ms time-out, a
            // start at 0 and frames at 50 ms and 300 ms, the 100 ms entry becomes 150 ms and is
            // reported at 150 ms.
            if (w.Deadline != deadline) {
                heap.push({w.Deadline, r});  // seen since: watch its new deadline
                continue;
            }
            // After a report the rule is unwatched. Its next frame arms it again, so one silent
            // stretch gives one time-out.
            w.Watched = false;
            result.Timeouts.push_back({deadline, rules_[static_cast<std::size_t>(r)].Frame});
        }
    };

    TCAN_Log_Reader reader(log_text);
    TCAN_Log_Frame frame;
    bool started = false;
    std::int64_t start = 0;
    std::int64_t last_time = 0;
    const TCAN_Log_Frame* past_until = nullptr;
    while (reader.Next(frame)) {
        // The first frame's time is time 0 for --until and for the time-outs. Every rule with a
        // time-out is armed from that moment, even if its frame never comes.
        if (!started) {
            started = true;
            start = frame.Micros;
            for (std::size_t r = 0; r < rules_.size(); ++r)
                if (const auto t = rules_[r].TimeOut_Micros; t > 0) {
                    watch[r] = {start + t, true};
                    heap.push({start + t, static_cast<int>(r)});
                }
        }
        // `frame` lives until the end of the function, so the pointer stays valid for the count
        // correction below.
        if (options.Until_Micros && frame.Micros - start > *options.Until_Micros) {
            past_until = &frame;
            break;
        }
        last_time = frame.Micros;
        // Time-outs due before this frame are reported before the frame re-arms its rules.
        expire(frame.Micros);
        if (frame.Kind == TCAN_Log_Kind::Data) {
            bool matched = false;
            For_Rules(frame.Identifier, frame.Extended, [&](int r) {
                matched = true;
                const auto& rule = rules_[static_cast<std::size_t>(r)];
                ++result.Frames[static_cast<std::size_t>(rule.Frame)];
                // Only the bytes the frame has are written. Positions past a short frame's length
                // keep their previous values.
                if (frame.Length < rule.Dim) ++result.Short_Frames[static_cast<std::size_t>(rule.Frame)];
                const int n = std::min<int>(frame.Length, rule.Dim);
                for (int k = 0; k < n; ++k) {
                    const auto p = rule.Positions[static_cast<std::size_t>(k)];
                    const auto value = frame.Data[static_cast<std::size_t>(k)];
                    // An unchanged byte marks no subslot, which keeps the CSV free of lines that
                    // change nothing.
                    if (p == kCAN_Byte_Unused || image[p] == value) continue;
                    image[p] = value;
                    for (int i = reader_start_[p]; i < reader_start_[p + 1]; ++i) {
                        const int s = readers_[static_cast<std::size_t>(i)];
                        if (!dirty[static_cast<std::size_t>(s)]) {
                            dirty[static_cast<std::size_t>(s)] = 1;
                            dirty_list.push_back(s);
                        }
                    }
                }
                if (rule.TimeOut_Micros > 0) {
                    auto& w = watch[static_cast<std::size_t>(r)];
                    w.Deadline = frame.Micros + rule.TimeOut_Micros;
                    if (!w.Watched) {
                        w.Watched = true;
                        heap.push({w.Deadline, r});
                    }
                }
            });
            // A frame that no rule takes is counted under its identifier and extended flag.
            if (!matched) ++unmatched[Key(frame.Identifier, frame.Extended)];
            for (const int s : dirty_list) {
                dirty[static_cast<std::size_t>(s)] = 0;
                const auto& subslot = outputs_[static_cast<std::size_t>(s)];
                now.resize(subslot.Positions.size());
                for (std::size_t b = 0; b < now.size(); ++b)
                    now[b] = subslot.Positions[b] >= 0 ? image[static_cast<std::size_t>(subslot.Positions[b])] : 0;
                auto& before = last[static_cast<std::size_t>(s)];
                // A subslot whose positions were rewritten with the same combined data (for
                // example, one byte up and one back down across rules) writes no line.
                if (now == before) continue;
                before = now;
                ++result.Output_Changes;
                auto& csv = result.Outputs_Csv;
                // A log without times is stamped with the frame's number instead.
                if (frame.Time.empty())
                    csv += std::to_string(frame.Number);
                else
                    csv += frame.Time;
                csv += subslot.Csv_Fields;
                Append_Hex_Bytes(csv, now.data(), now.size());
                csv += "\r\n";
            }
            dirty_list.clear();
        }
        // Called for every frame kind, after this frame's bytes are in the image.
        if (step) step(frame, image);
    }
    // With --until, deadlines up to start + until are reported, because `expire` uses a strict
    // comparison. Without it, only deadlines before the last frame's time are reported.
    if (started) expire(options.Until_Micros ? start + *options.Until_Micros + 1 : last_time);

    result.Log = reader.Counts();
    // The reader counted the frame that ended the run, so its line and kind count are taken back
    // off.
    if (past_until) {
        // The frame past --until was read to find the end, not replayed: its line is not counted.
        --result.Log.Read;
        switch (past_until->Kind) {
        case TCAN_Log_Kind::Data: --result.Log.Used; break;
        case TCAN_Log_Kind::Remote: --result.Log.Remote; break;
        case TCAN_Log_Kind::Error: --result.Log.Error; break;
        }
    }
    result.Log_Problems = reader.Problems();
    result.Log_More_Problems = reader.More_Problems();
    // Splits each key back into the low 32 bits of the identifier and the extended flag in bit 32.
    for (const auto& [key, count] : unmatched)
        result.Unmatched.push_back({static_cast<std::uint32_t>(key & 0xFFFFFFFFu), (key >> 32) != 0, count});
    // Sorting by the combined key lists standard identifiers first, each group in ascending
    // identifier order.
    std::sort(result.Unmatched.begin(), result.Unmatched.end(), [](const auto& a, const auto& b) {
        return Key(a.Identifier, a.Extended) < Key(b.Identifier, b.Extended);
    });
}

// ---------------------------------------------------------------- the input timeline

TInput_Timeline TReplay::Read_Inputs(std::string_view csv, const TMessage_Catalog& catalog) const
{
    TInput_Timeline timeline;
    const auto rows = Parse_Delimited(csv, ',');
    const auto number = [](const std::string& text, int& value) {
        const std::string_view t = Trim_View(text);
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
        return ec == std::errc() && end == t.data() + t.size();
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const bool blank =
            std::all_of(row.begin(), row.end(), [](const std::string& c) { return Trim_View(c).empty(); });
        // Blank rows are not counted. A header is recognized only on the first row, by a first
        // cell equal to TIME in any letter case.
        if (blank || (i == 0 && !row.empty() && Upper_Ascii(Trim_View(row[0])) == "TIME")) continue;
        ++timeline.Read;
        // Records the row's one-based index and the reason, then the caller skips the row.
        const auto skip = [&](TMessage_Text why) {
            timeline.Problems.push_back({msg::kInputs_Bad_Line, {std::to_string(i + 1), Message_Text(catalog, why)}});
        };
        // More than five columns is accepted only when every extra column is blank.
        const bool extra = row.size() > 5 && std::any_of(row.begin() + 5, row.end(),
                                                         [](const std::string& c) { return !Trim_View(c).empty(); });
        if (row.size() < 5 || extra) {
            skip({msg::kInputs_Why_Columns, {}});
            continue;
        }
        TInput_Step s;
        if (!Parse_Seconds(Trim_View(row[0]), s.Micros)) {
            skip({msg::kInputs_Why_Time, {}});
            continue;
        }
        int device = 0, slot = 0, subslot = 0;
        const auto found = [&]() -> int {
            // The device, slot and subslot must be whole decimal integers, apart from surrounding
            // space. The search is linear over the input subslots, and the first match is taken.
            if (!number(row[1], device) || !number(row[2], slot) || !number(row[3], subslot)) return -1;
            for (std::size_t k = 0; k < inputs_.size(); ++k) {
                const auto& d = map_.Layout.Devices[static_cast<std::size_t>(inputs_[k].Device)];
                const auto& p = d.Subslots[static_cast<std::size_t>(inputs_[k].Subslot)];
                if (d.Number == device && p.Slot == slot && p.Subslot == subslot) return static_cast<int>(k);
            }
            return -1;
        }();
        if (found < 0) {
            skip({msg::kInputs_Why_No_Subslot, {Trim(row[1]), Trim(row[2]), Trim(row[3])}});
            continue;
        }
        s.Subslot = found;
        std::string digits;
        // Spaces and tabs inside the hex data are dropped, so "0A 1B" and "0A1B" read the same.
        for (const char c : row[4])
            if (c != ' ' && c != '\t') digits += c;
        // Each byte needs exactly two hex digits, so an odd digit count fails at once.
        bool ok = digits.size() % 2 == 0;
        for (std::size_t k = 0; ok && k < digits.size(); k += 2) {
            std::uint8_t byte = 0;
            const auto [end, ec] = std::from_chars(digits.data() + k, digits.data() + k + 2, byte, 16);
            ok = ec == std::errc() && end == digits.data() + k + 2;
            s.Data.push_back(byte);
        }
        if (!ok) {
            skip({msg::kInputs_Why_Data, {}});
            continue;
        }
        const auto length = inputs_[static_cast<std::size_t>(found)].Positions.size();
        // The byte count must equal the subslot's input length exactly. Shorter and longer data
        // are both rejected.
        if (s.Data.size() != length) {
            skip({msg::kInputs_Why_Length, {std::to_string(s.Data.size()), std::to_string(length)}});
            continue;
        }
        ++timeline.Used;
        timeline.Steps.push_back(std::move(s));
    }
    // The stable sort keeps rows with the same time in file order, so a later row for a subslot
    // overwrites an earlier one at that moment.
    std::stable_sort(timeline.Steps.begin(), timeline.Steps.end(),
                     [](const TInput_Step& a, const TInput_Step& b) { return a.Micros < b.Micros; });
    return timeline;
}

void TReplay::Replay_Inputs(const TInput_Timeline& timeline, const TReplay_Options& options,
                            TReplay_Result& result) const
{
    const auto& frames = map_.Layout.Frames;
    result.Inputs_Given = true;
    result.Inputs_Read = timeline.Read;
    result.Inputs_Used = timeline.Used;
    result.Input_Problems = timeline.Problems;
    result.Frames.resize(frames.size());
    result.Short_Frames.resize(frames.size());

    // The input image starts all zero, and each send frame's last bytes start as eight zeros. An
    // on-change frame is therefore first sent when its bytes first differ from zero.
    std::vector<std::uint8_t> image(map_.Input.Cells.size(), 0);
    std::vector<int> send;
    for (std::size_t f = 0; f < frames.size(); ++f)
        if (frames[f].Send) send.push_back(static_cast<int>(f));
    std::vector<std::array<std::uint8_t, 8>> last(frames.size());
    using TEntry = std::pair<std::int64_t, int>;
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> timers;
    for (const int f : send) {
        const auto& frame = frames[static_cast<std::size_t>(f)];
        // The first timer firing is one period after time 0. Rules with a period of 0 are never
        // timed; Notes reports them.
        if ((frame.Triggers & kCAN_On_Timer) && frame.Time > 0)
            timers.push({static_cast<std::int64_t>(frame.Time) * 1000, f});
    }
    const auto& steps = timeline.Steps;
    // Without --until the run ends at the last row's time. With no rows at all, that end is 0, so
    // a timer (first due after 0) never fires.
    const std::int64_t end = options.Until_Micros ? *options.Until_Micros : steps.empty() ? 0 : steps.back().Micros;
    constexpr auto kNever = std::numeric_limits<std::int64_t>::max();
    std::vector<char> due(frames.size(), 0);
    std::size_t i = 0;
    for (;;) {
        const std::int64_t next_step = i < steps.size() ? steps[i].Micros : kNever;
        const std::int64_t next_timer = timers.empty() ? kNever : timers.top().first;
        const std::int64_t t = std::min(next_step, next_timer);
        // Events exactly at `end` are still handled. The loop stops once both the steps and the
        // timers are past it.
        if (t == kNever || t > end) break;
        bool changed = false;
        // Every row due at t is applied before any frame is made, so frames see the full image at
        // that moment.
        for (; i < steps.size() && steps[i].Micros == t; ++i) {
            const auto& positions = inputs_[static_cast<std::size_t>(steps[i].Subslot)].Positions;
            for (std::size_t b = 0; b < positions.size() && b < steps[i].Data.size(); ++b)
                if (positions[b] >= 0) image[static_cast<std::size_t>(positions[b])] = steps[i].Data[b];
            changed = true;
        }
        // Only on-change rules whose bytes differ from what they last sent on change become due.
        if (changed)
            for (const int f : send) {
                const auto& frame = frames[static_cast<std::size_t>(f)];
                if (!(frame.Triggers & kCAN_On_Change)) continue;
                const auto bytes = Frame_Bytes(frame, image);
                if (bytes == last[static_cast<std::size_t>(f)]) continue;
                last[static_cast<std::size_t>(f)] = bytes;
                due[static_cast<std::size_t>(f)] = 1;
            }
        // A frame due both on change and on timer at t is sent once. The timer is rescheduled a
        // whole period after t.
        while (!timers.empty() && timers.top().first == t) {
            const int f = timers.top().second;
            timers.pop();
            due[static_cast<std::size_t>(f)] = 1;
            timers.push({t + static_cast<std::int64_t>(frames[static_cast<std::size_t>(f)].Time) * 1000, f});
        }
        // Due frames go out in layout order, carrying the image bytes at t.
        for (const int f : send) {
            if (!due[static_cast<std::size_t>(f)]) continue;
            due[static_cast<std::size_t>(f)] = 0;
            const auto& frame = frames[static_cast<std::size_t>(f)];
            const auto bytes = Frame_Bytes(frame, image);
            Append_CAN_Log_Line(result.Sent_Log, t, options.Interface, frame.Identifier, frame.Extended, bytes.data(),
                                static_cast<std::size_t>(std::clamp(frame.Dim, 0, 8)));
            ++result.Frames[static_cast<std::size_t>(f)];
            ++result.Sent_Frames;
        }
    }
}

// ---------------------------------------------------------------- stepping through a log

TOutput_History Output_History(const TReplay& replay, std::string_view log_text, const TReplay_Options& options,
                               TReplay_Result& result)
{
    TOutput_History history;
    // The step callback's image has one byte per output cell, so the loop below is bounded by both
    // sizes.
    history.Size = replay.Map().Output.Size;
    std::vector<std::uint8_t> before(static_cast<std::size_t>(history.Size), 0);
    replay.Replay_Log(
        log_text, options, result, [&](const TCAN_Log_Frame& frame, const std::vector<std::uint8_t>& output) {
            // First_Change is the number of changes recorded before this frame, so a frame that
            // changes nothing has an empty range.
            history.Steps.push_back({frame.Micros,
                                     frame.Time.empty() ? std::to_string(frame.Number) : std::string(frame.Time),
                                     history.Changes.size()});
            // Each position is compared with its value at the previous frame. A step therefore
            // lists each changed position once, with its new value.
            for (std::size_t p = 0; p < output.size() && p < before.size(); ++p)
                if (output[p] != before[p]) {
                    history.Changes.push_back({static_cast<int>(p), output[p]});
                    before[p] = output[p];
                }
        });
    return history;
}

namespace {

std::size_t Changes_End(const TOutput_History& history, std::size_t step)
{
    // A step's changes end where the next step's begin. The last step ends at the end of Changes.
    return step + 1 < history.Steps.size() ? history.Steps[step + 1].First_Change : history.Changes.size();
}

}  // namespace

std::vector<std::uint8_t> TOutput_History::Image_At(std::size_t step) const
{
    // An out-of-range step gives an all-zero image.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(Size), 0);
    if (step >= Steps.size()) return image;
    // Rebuilds the image by replaying every change from the first step up to the end of this one,
    // so the cost grows with the number of changes.
    for (std::size_t i = 0; i < Changes_End(*this, step); ++i)
        image[static_cast<std::size_t>(Changes[i].Position)] = Changes[i].Value;
    return image;
}

std::vector<int> TOutput_History::Changed_At(std::size_t step) const
{
    std::vector<int> positions;
    if (step >= Steps.size()) return positions;
    for (std::size_t i = Steps[step].First_Change; i < Changes_End(*this, step); ++i)
        positions.push_back(Changes[i].Position);
    return positions;
}

std::vector<std::vector<std::pair<std::int64_t, std::uint8_t>>> TOutput_History::Series(
    const TReplay_Subslot& subslot) const
{
    std::vector<std::vector<std::pair<std::int64_t, std::uint8_t>>> series(subslot.Positions.size());
    if (Steps.empty()) return series;
    // Each byte's series starts at 0 at the first frame's time, matching Replay_Log's zeroed
    // image.
    for (auto& s : series) s.emplace_back(Steps.front().Micros, std::uint8_t{0});
    for (std::size_t k = 0; k < Steps.size(); ++k)
        for (std::size_t i = Steps[k].First_Change; i < Changes_End(*this, k); ++i)
            for (std::size_t b = 0; b < subslot.Positions.size(); ++b)
                if (subslot.Positions[b] == Changes[i].Position)
                    series[b].emplace_back(Steps[k].Micros, Changes[i].Value);
    return series;
}

// ---------------------------------------------------------------- notes and summary

std::vector<TMessage_Text> TReplay::Notes(bool sending, const TMessage_Catalog& catalog) const
{
    std::vector<TMessage_Text> notes;
    // One note for each name Option_Names returns for a subslot's options.
    for (const auto& device : map_.Layout.Devices)
        for (const auto& place : device.Subslots)
            for (const auto& flag : Option_Names(place.Options, catalog))
                notes.push_back({msg::kReplay_Flag_Unknown, {Subslot_Text(device, place, catalog), flag}});
    if (!sending) return notes;
    for (const auto& frame : map_.Layout.Frames) {
        if (!frame.Send) continue;
        if (frame.Triggers & kCAN_On_Command) notes.push_back({msg::kReplay_On_Command, {Frame_Text(frame, catalog)}});
        // Replay_Inputs never sends these frames: it triggers nothing on command and leaves timers
        // of period 0 unscheduled.
        if ((frame.Triggers & kCAN_On_Timer) && frame.Time == 0)
            notes.push_back({msg::kReplay_Timer_Zero, {Frame_Text(frame, catalog)}});
    }
    return notes;
}

std::vector<std::string> Replay_Summary_Lines(const TReplay& replay, const TReplay_Result& result,
                                              const std::string& log_name, const std::string& inputs_name,
                                              const TMessage_Catalog& catalog)
{
    std::vector<std::string> lines;
    const auto add = [&](const TMessage_Text& text, const char* indent = "") {
        lines.push_back(indent + Message_Text(catalog, text));
    };
    const auto& frames = replay.Map().Layout.Frames;
    const auto n = [](std::uint64_t v) { return std::to_string(v); };
    if (result.Log_Given) {
        const auto& log = result.Log;
        add({msg::kLog_Counts, {log_name, n(log.Read), n(log.Used), n(log.Skipped())}});
        if (log.Remote + log.Error + log.FD > 0) add({msg::kLog_Kinds, {n(log.Remote), n(log.Error), n(log.FD)}});
        if (log.Numbered) add({msg::kLog_Numbered, {log_name}});
        for (const auto& p : result.Log_Problems) add(CAN_Log_Problem_Text(p, catalog), "  ");
        if (result.Log_More_Problems > 0) add({msg::kLog_More_Problems, {n(result.Log_More_Problems)}}, "  ");
        add({msg::kReplay_Received_Title, {}});
        for (std::size_t f = 0; f < frames.size(); ++f) {
            if (frames[f].Send) continue;
            const std::string rule = Frame_Text(frames[f], catalog);
            // Zero frames means the rule never matched. When the only frame was short, a
            // single-frame message is used. Some short frames give counts of both kinds; otherwise
            // only the total is given.
            if (result.Frames[f] == 0)
                add({msg::kReplay_Rule_Never, {rule}}, "  ");
            else if (result.Frames[f] == 1 && result.Short_Frames[f] == 1)
                add({msg::kReplay_Rule_One_Short, {rule, std::to_string(frames[f].Dim)}}, "  ");
            else if (result.Short_Frames[f] > 0)
                add({msg::kReplay_Rule_Short,
                     {rule, n(result.Frames[f]), n(result.Short_Frames[f]), std::to_string(frames[f].Dim)}},
                    "  ");
            else
                add({msg::kReplay_Rule_Frames, {rule, n(result.Frames[f])}}, "  ");
        }
        if (!result.Unmatched.empty()) {
            std::string list;
            for (const auto& u : result.Unmatched)
                list +=
                    (list.empty() ? "" : ", ") + Identifier_Text(u.Identifier, u.Extended) + " (" + n(u.Frames) + ")";
            add({msg::kReplay_Unmatched, {list}}, "  ");
        }
        add({msg::kReplay_Timeouts_Title, {}});
        if (result.Timeouts.empty()) add({msg::kReplay_None, {}}, "  ");
        for (const auto& t : result.Timeouts) {
            const auto& frame = frames[static_cast<std::size_t>(t.Frame)];
            add({msg::kReplay_Timeout,
                 {Seconds_Text(t.Micros), Frame_Text(frame, catalog), std::to_string(frame.TimeOut)}},
                "  ");
        }
    }
    if (result.Inputs_Given) {
        // Skipped lines are the read lines that were not used.
        add({msg::kInputs_Counts,
             {inputs_name, n(result.Inputs_Read), n(result.Inputs_Used), n(result.Inputs_Read - result.Inputs_Used)}});
        for (const auto& p : result.Input_Problems) add(p, "  ");
        add({msg::kReplay_Sent_Title, {}});
        for (std::size_t f = 0; f < frames.size(); ++f)
            if (frames[f].Send)
                add({msg::kReplay_Rule_Sent, {Frame_Text(frames[f], catalog), n(result.Frames[f])}}, "  ");
    }
    // The send-rule notes are included only when a timeline was replayed.
    const auto notes = replay.Notes(result.Inputs_Given, catalog);
    if (!notes.empty()) {
        add({msg::kReplay_Notes_Title, {}});
        for (const auto& note : notes) add(note, "  ");
    }
    return lines;
}

}  // namespace cfq
