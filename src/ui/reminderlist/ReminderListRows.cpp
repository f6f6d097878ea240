// Rows of the reminder list: cells, sorting and the caption search.
#include "ui/reminderlist/ReminderListRows.h"

#include "foundation/reminders/ReminderStatus.h"

#include <algorithm>

namespace almanest {

int CompareListText(std::string_view a, std::string_view b)
{
    const auto fold = [](char c) {
        return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    };
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const int difference = fold(a[i]) - fold(b[i]);
        if (difference != 0) {
            return difference;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void ReminderListRows::SetColumns(std::vector<ListColumn> columns)
{
    columns_ = std::move(columns);
    rows_.clear();
    if (sortMark_.Column >= static_cast<int>(columns_.size())) {
        sortMark_ = {};
    }
}

ReminderListRow ReminderListRows::MakeRow(const TScheduleInfo& info) const
{
    ReminderListRow row{info.ID, GetRemindStateImage(info), {}};
    row.Cells.reserve(columns_.size());
    row.Cells.push_back(info.Caption);
    for (std::size_t i = 1; i < columns_.size(); ++i) {
        row.Cells.push_back(row.Image == rsiProtected ? "*" : CatalogueCellText(info, columns_[i].Name));
    }
    return row;
}

void ReminderListRows::Fill(const std::vector<TScheduleInfo>& reminders)
{
    rows_.clear();
    rows_.reserve(reminders.size());
    for (const TScheduleInfo& info : reminders) {
        rows_.push_back(MakeRow(info));
    }
    Sort();
}

int ReminderListRows::AddOrUpdate(const TScheduleInfo& info)
{
    const int index = IndexOf(info.ID);
    if (index >= 0) {
        rows_[static_cast<std::size_t>(index)] = MakeRow(info);
    } else {
        rows_.push_back(MakeRow(info));
    }
    Sort();
    return IndexOf(info.ID);
}

int ReminderListRows::IndexOf(int32_t id) const
{
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [id](const auto& row) { return row.ID == id; });
    return found != rows_.end() ? static_cast<int>(found - rows_.begin()) : -1;
}

void ReminderListRows::SetSortMark(ListSortMark mark)
{
    sortMark_ = mark.Column < static_cast<int>(columns_.size()) ? mark : ListSortMark{};
    Sort();
}

void ReminderListRows::ClickColumn(int column)
{
    sortMark_.Click(column);
    Sort();
}

void ReminderListRows::Sort()
{
    const int column = sortMark_.Column;
    if (column < 0) {
        return;
    }
    const bool descending = sortMark_.Descending;
    std::stable_sort(rows_.begin(), rows_.end(), [column, descending](const auto& a, const auto& b) {
        const int order = CompareListText(a.Cells[static_cast<std::size_t>(column)],
                                          b.Cells[static_cast<std::size_t>(column)]);
        return descending ? order > 0 : order < 0;
    });
}

std::optional<int> ReminderListRows::FindNext(std::string_view text, FindOptions options, int start,
                                              bool down) const
{
    for (int i = down ? start + 1 : start - 1; i >= 0 && i < Count(); i += down ? 1 : -1) {
        if (FindTextMatch(text, Row(i).Cells.front(), options)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace almanest
