// Undo and redo for the editable tables: every edit of a dialog's table is
// one step holding the cells it changed, before and after.
#pragma once

#include "core/shell/table_data.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace cfq {

// The rows a step touched (data rows, 1-based; first > last when none).
struct TRow_Span {
    int first = 1;
    int last = 0;
    bool Empty() const { return first > last; }
};

class TTable_History {
public:
    explicit TTable_History(std::size_t max_steps = 500) : max_steps_(max_steps) {}

    // Runs `edit` on the table and records the cells it changed as one step
    // (nothing is recorded when it changed none). The table is compared with
    // a copy taken before, so any edit, however wide, undoes exactly.
    // Returns the rows that changed.
    TRow_Span Edit(TTable_Data& table, const std::function<void()>& edit);

    // Records one cell the caller has just changed from `before` to `after`.
    void Cell_Changed(int row, int col, std::string before, std::string after);

    bool Can_Undo() const { return done_ > 0; }
    bool Can_Redo() const { return done_ < steps_.size(); }

    // Puts the cells of the last step back / applies the step undone last;
    // returns the rows that changed.
    TRow_Span Undo(TTable_Data& table);
    TRow_Span Redo(TTable_Data& table);

    // Forgets every step (a new file was loaded).
    void Clear();

private:
    struct TCell_Change {
        int row;
        int col;
        std::string before;
        std::string after;
    };
    using TStep = std::vector<TCell_Change>;

    void Push(TStep step);

    std::size_t max_steps_;
    std::deque<TStep> steps_;
    std::size_t done_ = 0;  // steps_[0 .. done_-1] are applied
};

}  // namespace cfq
