// The rows of the reminder list without widgets: the IDs of the list in the order of the marked sort column,
// each row's state image and cell texts made from its reminder when the row is first asked for, rows placed,
// moved and removed one at a time as reminders change, and the search by caption.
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

// Where the rows of the list come from.
class ReminderListSource {
public:
    virtual ~ReminderListSource() = default;
    // The IDs of the list ordered by the cell texts of the named column (ID order for an empty name), ties in
    // ID order; none when only the cells can order that column.
    virtual std::optional<std::vector<int32_t>> OrderedIds(const std::string& column, bool descending) = 0;
    // The reminders of the IDs, in any order; those that have vanished are left out.
    virtual std::vector<TScheduleInfo> Reminders(const std::vector<int32_t>& ids) = 0;
};

class ReminderListRows {
public:
    // Replaces the columns; the rows are cleared.
    void SetColumns(std::vector<ListColumn> columns);
    const std::vector<ListColumn>& Columns() const { return columns_; }

    // The row of a reminder: caption, state image, and "*" in every further cell of a protected reminder.
    ReminderListRow MakeRow(const TScheduleInfo& info) const;

    // Replaces the rows by those of the source, in the order of the sort mark. The source must outlive the
    // rows or the next Load or Clear.
    void Load(ReminderListSource& source);
    void Clear();

    int Count() const { return static_cast<int>(ids_.size()); }
    const ReminderListRow& Row(int index) const;
    // The reminder's ID of a row, without making the row.
    int32_t IdAt(int index) const { return ids_.at(static_cast<std::size_t>(index)); }
    // The index of the row holding the ID; -1 when none.
    int IndexOf(int32_t id) const;
    // IndexOf of each ID, in one pass over the rows.
    std::vector<int> IndexesOf(const std::vector<int32_t>& ids) const;

    // The index the row takes in the order of the sort mark (ties in ID order) among the rows, the row at
    // `without` left out.
    int PlaceOf(const ReminderListRow& row, int without = -1) const;
    void Insert(int index, ReminderListRow row);
    void Remove(int index);
    // Replaces the row at `from` by `row` and moves it to `to`, its index once it stands there.
    void Move(int from, int to, ReminderListRow row);

    const ListSortMark& SortMark() const { return sortMark_; }
    // Sets the mark and orders the rows again.
    void SetSortMark(ListSortMark mark);
    // Moves the mark as a click on the header does and orders the rows again.
    void ClickColumn(int column);

    // The next row from `start` (exclusive) down or up whose caption matches; none at the end. `start` is
    // -1 or Count() when no row is selected.
    std::optional<int> FindNext(std::string_view text, FindOptions options, int start, bool down) const;

private:
    void Reload();
    void LoadAllSortedByCells();
    void LoadRows(std::size_t first, std::size_t count) const;
    bool Before(const ReminderListRow& a, const ReminderListRow& b) const;

    std::vector<ListColumn> columns_;
    std::vector<int32_t> ids_;
    // The rows of ids_, made when first asked for.
    mutable std::vector<std::optional<ReminderListRow>> rows_;
    ReminderListSource* source_ = nullptr;
    ListSortMark sortMark_;
};

} // namespace almanest
