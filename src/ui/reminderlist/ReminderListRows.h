// The rows of the reminder list without widgets: one per reminder with its state image and cell texts,
// replaced in place by ID, kept in the order of the marked sort column, and searched by caption.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/FindTextMatch.h"
#include "ui/reminderlist/ReminderListColumns.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

struct ReminderListRow {
    int32_t ID = 0;
    int Image = 0;
    // One text per list column; the first is the caption.
    std::vector<std::string> Cells;
};

// The sort mark: the marked column and its direction; column -1 for none.
struct ListSortMark {
    int Column = -1;
    bool Descending = false;

    // A click on a column: the same column ascending turns descending, anything else sorts it ascending.
    void Click(int column)
    {
        Descending = column == Column && !Descending;
        Column = column;
    }
    bool operator==(const ListSortMark&) const = default;
};

// ASCII letters without regard to case, every other byte by value; <0, 0 or >0.
int CompareListText(std::string_view a, std::string_view b);

class ReminderListRows {
public:
    // Replaces the columns; the rows are cleared.
    void SetColumns(std::vector<ListColumn> columns);
    const std::vector<ListColumn>& Columns() const { return columns_; }

    // The row of a reminder: caption, state image, and "*" in every further cell of a protected reminder.
    ReminderListRow MakeRow(const TScheduleInfo& info) const;

    // Replaces the rows by those of the reminders, in the order of the sort mark.
    void Fill(const std::vector<TScheduleInfo>& reminders);
    // Replaces the row holding the reminder's ID, or adds one; the rows are sorted again. Returns its index.
    int AddOrUpdate(const TScheduleInfo& info);
    void Clear() { rows_.clear(); }

    int Count() const { return static_cast<int>(rows_.size()); }
    const ReminderListRow& Row(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    // The index of the row holding the ID; -1 when none.
    int IndexOf(int32_t id) const;

    const ListSortMark& SortMark() const { return sortMark_; }
    void SetSortMark(ListSortMark mark);
    // Moves the mark as a click on the header does and sorts.
    void ClickColumn(int column);

    // The next row from `start` (exclusive) down or up whose caption matches; none at the end. `start` is
    // -1 or Count() when no row is selected.
    std::optional<int> FindNext(std::string_view text, FindOptions options, int start, bool down) const;

private:
    void Sort();

    std::vector<ListColumn> columns_;
    std::vector<ReminderListRow> rows_;
    ListSortMark sortMark_;
};

} // namespace almanest
