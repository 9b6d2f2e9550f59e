/*
 * Records table edits as steps that can be undone and redone. Edit snapshots the data cells, runs
 * the caller's change and stores every cell that differs, while Cell_Changed stores one cell the
 * caller has already changed. Steps are kept in a deque, and done_ counts how many of them are
 * applied. Undo and Redo move done_ and write the stored before or after values back through
 * Set_Cell, and each returns the rows it touched.
 */
#include "core/shell/table_history.h"

#include <algorithm>

namespace cfq {

namespace {

// Grows the span to cover row. An empty span takes the row as both ends, so rows 5 and then 3 give
// first 3 and last 5.
void Widen(TRow_Span& span, int row)
{
    if (span.Empty()) {
        span = {row, row};
        return;
    }
    span.first = std::min(span.first, row);
    span.last = std::max(span.last, row);
}

}  // namespace

TRow_Span TTable_History::Edit(TTable_Data& table, const std::function<void()>& edit)
{
    std::vector<std::string> before;
    before.reserve(static_cast<std::size_t>(table.Row_Count()) * static_cast<std::size_t>(table.Col_Count()));
    // Data rows only: the header row holds the shown column names.
    for (int r = 1; r < table.Row_Count(); ++r)
        for (int c = 0; c < table.Col_Count(); ++c) before.push_back(table.Cell(r, c));

    edit();

    TStep step;
    TRow_Span span;
    std::size_t i = 0;
    for (int r = 1; r < table.Row_Count(); ++r)
        for (int c = 0; c < table.Col_Count(); ++c, ++i) {
            const std::string& now = table.Cell(r, c);
            if (now == before[i]) continue;
            // Each snapshot entry is read only once, so its string can be moved into the change.
            step.push_back({r, c, std::move(before[i]), now});
            Widen(span, r);
        }
    if (!step.empty()) Push(std::move(step));
    return span;
}

void TTable_History::Cell_Changed(int row, int col, std::string before, std::string after)
{
    if (before == after) return;
    Push(TStep{{row, col, std::move(before), std::move(after)}});
}

void TTable_History::Push(TStep step)
{
    // A new edit ends the steps that could be redone.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    steps_.push_back(std::move(step));
    // Past max_steps_ the oldest step is dropped, and done_ is set from the size after trimming.
    if (steps_.size() > max_steps_) steps_.pop_front();
    done_ = steps_.size();
}

TRow_Span TTable_History::Undo(TTable_Data& table)
{
    TRow_Span span;
    if (!Can_Undo()) return span;
    // done_ is decremented first, so it indexes the last applied step and now counts that step as
    // undone.
    const TStep& step = steps_[--done_];
    for (const auto& change : step) {
        table.Set_Cell(change.row, change.col, change.before);
        Widen(span, change.row);
    }
    return span;
}

TRow_Span TTable_History::Redo(TTable_Data& table)
{
    TRow_Span span;
    if (!Can_Redo()) return span;
    const TStep& step = steps_[done_++];
    for (const auto& change : step) {
        table.Set_Cell(change.row, change.col, change.after);
        Widen(span, change.row);
    }
    return span;
}

void TTable_History::Clear()
{
    steps_.clear();
    done_ = 0;
}

}  // namespace cfq
