// The dry run: CAN traffic and device inputs played through the process-image
// map of a bank pair (or of a compile), without hardware. Received frames that
// an enabled receive rule takes put their bytes into the output image at the
// rule's positions, and each device subslot's output data is then the bytes at
// its positions; a timeline of device input data fills the input image, and
// the send rules make frames from it (on change, on timer). Where bytes go is
// the map's; nothing here places a byte by itself.
#pragma once

#include "core/can/can_log.h"
#include "core/image/process_map.h"
#include "core/messages/message_catalog.h"
#include "core/messages/message_text.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cfq {

// A subslot's data positions in one image, from the map.
struct TReplay_Subslot {
    int Device = 0;              // index into the layout's devices
    int Subslot = 0;             // index into that device's subslots
    std::vector<int> Positions;  // of data bytes 0, 1, ...; -1 where the map has none
    std::string Csv_Fields;      // ",device,station,slot,subslot," of the outputs file
};

// One line of an input timeline: a subslot's input data from that moment on.
struct TInput_Step {
    std::int64_t Micros = 0;
    int Subslot = 0;  // index into the input subslots
    std::vector<std::uint8_t> Data;
};

struct TInput_Timeline {
    std::vector<TInput_Step> Steps;  // in time order (lines of one time in file order)
    std::uint64_t Read = 0;          // lines that are not the header or blank
    std::uint64_t Used = 0;
    std::vector<TMessage_Text> Problems;  // each skipped line, in the catalog's language
};

struct TReplay_Options {
    std::optional<std::int64_t> Until_Micros;  // from the start: the first frame's time, 0 for the inputs
    std::string Interface = "can0";            // named in the frames written
};

struct TReplay_Timeout {
    std::int64_t Micros = 0;  // the moment the rule's time-out ran out
    int Frame = 0;            // index into the layout's frames
};

struct TReplay_Unmatched {
    std::uint32_t Identifier = 0;
    bool Extended = false;
    std::uint64_t Frames = 0;
};

struct TReplay_Result {
    std::vector<std::uint64_t> Frames;        // per layout frame: frames taken (receive) or sent (send)
    std::vector<std::uint64_t> Short_Frames;  // per layout frame: received frames shorter than the rule
    // The received direction.
    bool Log_Given = false;
    TCAN_Log_Counts Log;
    std::vector<TCAN_Log_Problem> Log_Problems;
    std::uint64_t Log_More_Problems = 0;
    std::vector<TReplay_Unmatched> Unmatched;  // by identifier, 11-bit first
    std::vector<TReplay_Timeout> Timeouts;     // in time order
    std::uint64_t Output_Changes = 0;
    std::string Outputs_Csv;  // "time,device,station,slot,subslot,data" and a line per change
    // The sent direction.
    bool Inputs_Given = false;
    std::uint64_t Inputs_Read = 0;
    std::uint64_t Inputs_Used = 0;
    std::vector<TMessage_Text> Input_Problems;
    std::uint64_t Sent_Frames = 0;
    std::string Sent_Log;  // the frames in the log form
};

// Called after each frame of a log (data, remote or error) with the output image after it.
using TReplay_Step = std::function<void(const TCAN_Log_Frame& frame, const std::vector<std::uint8_t>& output)>;

class TReplay {
public:
    explicit TReplay(TImage_Map map);

    const TImage_Map& Map() const { return map_; }
    const std::vector<TReplay_Subslot>& Output_Subslots() const { return outputs_; }
    const std::vector<TReplay_Subslot>& Input_Subslots() const { return inputs_; }

    // The log through the receive rules: counts, time-outs and the outputs file into `result`.
    void Replay_Log(std::string_view log_text, const TReplay_Options& options, TReplay_Result& result,
                    const TReplay_Step& step = {}) const;

    // Reads an input timeline (CSV: time in seconds, device as numbered
    // everywhere, slot, subslot, data bytes in hex); a first line of column
    // names is passed over. Throws TDelimited_Error for text that is no CSV.
    TInput_Timeline Read_Inputs(std::string_view csv, const TMessage_Catalog& catalog) const;

    // The timeline through the send rules, up to Until_Micros or the last
    // line's time: the frames sent into `result`.
    void Replay_Inputs(const TInput_Timeline& timeline, const TReplay_Options& options, TReplay_Result& result) const;

    // What the dry run cannot know: flags whose effect is not written down,
    // and (when `sending`) rules sent on command or on a timer of Time 0.
    std::vector<TMessage_Text> Notes(bool sending, const TMessage_Catalog& catalog) const;

private:
    struct TRule {
        int Frame = 0;
        int Dim = 0;                               // data bytes, at most 8
        std::array<std::uint16_t, 8> Positions{};  // in the output image; kCAN_Byte_Unused for none
        std::int64_t TimeOut_Micros = 0;
    };
    // Calls `each` with the index into rules_ of every receive rule of the identifier.
    template <typename Each>
    void For_Rules(std::uint32_t identifier, bool extended, Each each) const;

    TImage_Map map_;
    std::vector<TReplay_Subslot> outputs_;
    std::vector<TReplay_Subslot> inputs_;
    std::vector<TRule> rules_;                             // the receive rules
    std::vector<int> reader_start_;                        // per output position: its first entry in readers_
    std::vector<int> readers_;                             // the output subslots that read each position
    std::vector<std::vector<int>> standard_;               // by 11-bit identifier: indexes into rules_
    std::vector<std::pair<std::uint32_t, int>> extended_;  // 29-bit identifier and index into rules_, sorted
};

// A log's output image frame by frame, for stepping through it.
struct TOutput_History {
    struct TStep {
        std::int64_t Micros = 0;
        std::string Time;  // as the log writes it; the frame's number for a log without times
        std::size_t First_Change = 0;
    };
    struct TChange {
        int Position = 0;
        std::uint8_t Value = 0;
    };
    int Size = 0;                  // of the output image
    std::vector<TStep> Steps;      // one per frame of the log (data, remote or error)
    std::vector<TChange> Changes;  // those of step k: from Steps[k].First_Change to the next step's

    // The output image after step k.
    std::vector<std::uint8_t> Image_At(std::size_t step) const;
    // The positions step k changed.
    std::vector<int> Changed_At(std::size_t step) const;
    // Each data byte of a subslot over time: its value from the first step
    // on, then each change, as (microseconds, value).
    std::vector<std::vector<std::pair<std::int64_t, std::uint8_t>>> Series(const TReplay_Subslot& subslot) const;
};

// Replays the log (as Replay_Log does, into `result`) and keeps every step.
TOutput_History Output_History(const TReplay& replay, std::string_view log_text, const TReplay_Options& options,
                               TReplay_Result& result);

// The summary as lines of text: the log's counts and skipped lines, the frames
// per receive rule, the rules never matched, the frames matching no rule, the
// time-outs; the timeline's counts and the frames per send rule; the notes.
std::vector<std::string> Replay_Summary_Lines(const TReplay& replay, const TReplay_Result& result,
                                              const std::string& log_name, const std::string& inputs_name,
                                              const TMessage_Catalog& catalog);

}  // namespace cfq
