// Rows of the reminder list: cells made when first shown, the order of the sort mark and the caption search.
#include "ui/reminderlist/ReminderListRows.h"

#include "foundation/reminders/ReminderStatus.h"

#include <algorithm>
#include <unordered_map>

namespace almanest {

// Keeps the reminder list as two parallel vectors: the IDs in sort order, and a row for each ID
// that stays empty until it is needed. Loading takes the order from the source or, when the source
// cannot order by the marked column, makes all the rows and sorts them by their cell texts.
// Reading an unmade row fills its whole page through the source, which must therefore still be set
// and alive. For a single change, PlaceOf finds the index that Insert or Move then takes, and both
// vectors change together so that an index means the same reminder in each.
int CompareListText(std::string_view a, std::string_view b)
{
    // The unsigned result makes bytes from 0x80 up sort after ASCII; as plain char they could be
    // negative and sort before it.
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
    // When one text is the beginning of the other, the shorter comes first: "ab" against "abc"
    // gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

namespace {

// Rows are made in pages of this many, so a screen of the list asks the store once.
constexpr std::size_t kRowPage = 64;

} // namespace

void ReminderListRows::SetColumns(std::vector<ListColumn> columns)
{
    columns_ = std::move(columns);
    Clear();
    // Reload and Before index by the marked column, so a mark beyond the new columns has to be
    // dropped here.
    if (sortMark_.Column >= static_cast<int>(columns_.size())) {
        sortMark_ = {};
    }
}

ReminderListRow ReminderListRows::MakeRow(const TScheduleInfo& info) const
{
    ReminderListRow row{info.ID, GetRemindStateImage(info), {}};
    row.Cells.reserve(columns_.size());
    // The caption goes in before the loop and without a look at columns_, so a row made here has a
    // first cell for FindNext to read.
    row.Cells.push_back(info.Caption);
    for (std::size_t i = 1; i < columns_.size(); ++i) {
        row.Cells.push_back(row.Image == rsiProtected ? "*" : CatalogueCellText(info, columns_[i].Name));
    }
    return row;
}

void ReminderListRows::Load(ReminderListSource& source)
{
    source_ = &source;
    Reload();
}

void ReminderListRows::Clear()
{
    source_ = nullptr;
    ids_.clear();
    rows_.clear();
}

void ReminderListRows::Reload()
{
    ids_.clear();
    rows_.clear();
    if (source_ == nullptr) {
        return;
    }
    const std::string column =
        sortMark_.Column >= 0 ? columns_[static_cast<std::size_t>(sortMark_.Column)].Name : std::string();
    if (std::optional<std::vector<int32_t>> ids = source_->OrderedIds(column, sortMark_.Descending)) {
        ids_ = std::move(*ids);
        // After the clear above, this leaves one empty entry per ID; LoadRows fills them later, a
        // page at a time.
        rows_.resize(ids_.size());
    } else {
        LoadAllSortedByCells();
    }
}

void ReminderListRows::LoadAllSortedByCells()
{
    ids_ = source_->OrderedIds({}, false).value_or(std::vector<int32_t>());
    rows_.resize(ids_.size());
    // Fills every entry, with a blank row where the source returned no reminder, which is why each
    // one can be dereferenced below.
    LoadRows(0, ids_.size());
    std::vector<ReminderListRow> rows;
    rows.reserve(rows_.size());
    for (auto& row : rows_) {
        rows.push_back(std::move(*row));
    }
    std::sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) { return Before(a, b); });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The IDs are rewritten along with the rows, since they still stand in the order the
        // source gave.
        ids_[i] = rows[i].ID;
        rows_[i] = std::move(rows[i]);
    }
}

void ReminderListRows::LoadRows(std::size_t first, std::size_t count) const
{
    std::vector<int32_t> wanted;
    for (std::size_t i = first; i < first + count && i < ids_.size(); ++i) {
        if (!rows_[i]) {
            wanted.push_back(ids_[i]);
        }
    }
    // With nothing to make, source_ is not touched, and it is null after Clear.
    if (wanted.empty()) {
        return;
    }
    // Keyed by ID because the source may return the reminders in any order and leave some out.
    std::unordered_map<int32_t, ReminderListRow> made;
    for (const TScheduleInfo& info : source_->Reminders(wanted)) {
        made.emplace(info.ID, MakeRow(info));
    }
    for (std::size_t i = first; i < first + count && i < ids_.size(); ++i) {
        if (rows_[i]) {
            continue;
        }
        const auto found = made.find(ids_[i]);
        // A row that vanished without a word from the store shows blank until the next refresh.
        rows_[i] = found != made.end()
                       ? std::move(found->second)
                       : ReminderListRow{ids_[i], 0, std::vector<std::string>(columns_.size())};
    }
}

const ReminderListRow& ReminderListRows::Row(int index) const
{
    const auto at = static_cast<std::size_t>(index);
    // A negative index becomes a huge unsigned one, so at() throws for it just as for an index
    // past the end.
    if (!rows_.at(at)) {
        // Rounds down to the start of the page: index 70 gives 70 - 6 = 64 and loads rows 64 to
        // 127, or as far as the list goes.
        LoadRows(at - at % kRowPage, kRowPage);
    }
    return *rows_[at];
}

int ReminderListRows::IndexOf(int32_t id) const
{
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    return found != ids_.end() ? static_cast<int>(found - ids_.begin()) : -1;
}

std::vector<int> ReminderListRows::IndexesOf(const std::vector<int32_t>& ids) const
{
    std::unordered_map<int32_t, int> found;
    for (int32_t id : ids) {
        // An ID given twice is stored once, and both its places in the result get the same index.
        found.emplace(id, -1);
    }
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (const auto wanted = found.find(ids_[i]); wanted != found.end()) {
            wanted->second = static_cast<int>(i);
        }
    }
    std::vector<int> indexes;
    indexes.reserve(ids.size());
    for (int32_t id : ids) {
        indexes.push_back(found.at(id));
    }
    return indexes;
}

bool ReminderListRows::Before(const ReminderListRow& a, const ReminderListRow& b) const
{
    const int column = sortMark_.Column;
    if (column >= 0) {
        const int order = CompareListText(a.Cells[static_cast<std::size_t>(column)],
                                          b.Cells[static_cast<std::size_t>(column)]);
        if (order != 0) {
            return sortMark_.Descending ? order > 0 : order < 0;
        }
    }
    // Ties go by rising ID in both directions, as OrderedIds does, so PlaceOf has one definite
    // place for each row.
    return a.ID < b.ID;
}

int ReminderListRows::PlaceOf(const ReminderListRow& row, int without) const
{
    // A binary search over the other rows: only the rows it looks at are made.
    const int others = Count() - (without >= 0 ? 1 : 0);
    // Maps a place among the other rows to a real index by stepping over the left-out row: with
    // `without` = 1, places 0, 1, 2 are rows 0, 2, 3.
    const auto at = [without](int place) { return without >= 0 && place >= without ? place + 1 : place; };
    int low = 0;
    int high = others;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (Before(Row(at(middle)), row)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

void ReminderListRows::Insert(int index, ReminderListRow row)
{
    ids_.insert(ids_.begin() + index, row.ID);
    rows_.insert(rows_.begin() + index, std::move(row));
}

void ReminderListRows::Remove(int index)
{
    ids_.erase(ids_.begin() + index);
    rows_.erase(rows_.begin() + index);
}

void ReminderListRows::Move(int from, int to, ReminderListRow row)
{
    // The old row goes first, so `to` counts the rows without it, just as PlaceOf counts when
    // `from` is its `without`.
    Remove(from);
    Insert(to, std::move(row));
}

void ReminderListRows::SetSortMark(ListSortMark mark)
{
    sortMark_ = mark.Column < static_cast<int>(columns_.size()) ? mark : ListSortMark{};
    Reload();
}

void ReminderListRows::ClickColumn(int column)
{
    sortMark_.Click(column);
    Reload();
}

std::optional<int> ReminderListRows::FindNext(std::string_view text, FindOptions options, int start,
                                              bool down) const
{
    // Starting at -1 downwards begins with row 0, and at Count() upwards with the last row; the
    // search does not wrap round.
    for (int i = down ? start + 1 : start - 1; i >= 0 && i < Count(); i += down ? 1 : -1) {
        if (FindTextMatch(text, Row(i).Cells.front(), options)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace almanest
