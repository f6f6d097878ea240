// The column dialog's lines and result.
#include "ui/reminderlist/ColumnsSetupModel.h"

#include "foundation/text/StringRoutines.h"
#include "ui/reminderlist/ReminderListColumns.h"

#include <charconv>

namespace almanest {
namespace {

// Holds the columns in two stores joined by name: lines_ has the order and the ticks, work_ the
// width texts. A move therefore swaps entries of lines_ only, and the widths follow by themselves.
// Row numbers passed in are positions in lines_, and Result walks them in that order, looking up
// each width.
std::string NameOf(const std::string& line)
{
    return line.substr(0, line.find('='));
}

} // namespace

void ColumnsSetupModel::Load(const StringList& listTitles)
{
    work_.Clear();
    lines_.clear();
    for (const auto& line : listTitles) {
        work_.Add(line.Text);
        // A name outside the catalogue stays in work_ without a line, so it never reaches Result.
        if (const CatalogueColumn* column = FindCatalogueColumn(NameOf(line.Text))) {
            lines_.push_back({column->Name, column->Caption, true});
        }
    }
    for (const CatalogueColumn& column : ColumnCatalogue()) {
        // work_ already holds the given names, so chosen columns are not added twice. Loading just
        // "Caption=120" gives Caption ticked, then the other columns unticked.
        if (!IndexOfName(work_, column.Name)) {
            lines_.push_back({column.Name, column.Caption, false});
            work_.Add(std::string(column.Name) + "=100");
        }
    }
}

void ColumnsSetupModel::LoadDefaults()
{
    Load(ParseListTitles(kDefaultListTitles));
}

void ColumnsSetupModel::SetChecked(int index, bool checked)
{
    lines_.at(static_cast<std::size_t>(index)).Checked = checked;
}

bool ColumnsSetupModel::CanMoveUp(int index) const
{
    // With four lines, rows 2 and 3 can move up and rows 1 and 2 down; -1, no selection, fails
    // both tests.
    return index > 1 && index < static_cast<int>(lines_.size());
}

bool ColumnsSetupModel::CanMoveDown(int index) const
{
    return index > 0 && index + 1 < static_cast<int>(lines_.size());
}

void ColumnsSetupModel::MoveUp(int index)
{
    if (CanMoveUp(index)) {
        std::swap(lines_[static_cast<std::size_t>(index)], lines_[static_cast<std::size_t>(index - 1)]);
    }
}

void ColumnsSetupModel::MoveDown(int index)
{
    if (CanMoveDown(index)) {
        std::swap(lines_[static_cast<std::size_t>(index)], lines_[static_cast<std::size_t>(index + 1)]);
    }
}

std::string& ColumnsSetupModel::WidthText(const std::string& name)
{
    const auto index = IndexOfName(work_, name);
    if (!index) {
        work_.Add(name + "=100");
    }
    // An added entry is the last one, hence Count() - 1. The reference points into work_, so use
    // it before work_ changes again.
    return work_[index.value_or(work_.Count() - 1)].Text;
}

int ColumnsSetupModel::Width(int index) const
{
    const std::string& name = lines_.at(static_cast<std::size_t>(index)).Name;
    const auto entry = IndexOfName(work_, name);
    const std::string value = entry ? GetPairValue(work_.Text(*entry)) : std::string();
    int width = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), width);
    // The whole text has to be a number: "120" gives 120, while "12px" and an empty text give 100.
    // No range is applied here.
    return value.empty() || error != std::errc() || end != value.data() + value.size() ? 100 : width;
}

void ColumnsSetupModel::SetWidth(int index, int width)
{
    const Line& line = lines_.at(static_cast<std::size_t>(index));
    // An unticked line keeps its stored width, which counts again once it is ticked.
    if (line.Checked) {
        WidthText(line.Name) = line.Name + "=" + std::to_string(width);
    }
}

StringList ColumnsSetupModel::Result() const
{
    StringList result;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        if (lines_[static_cast<std::size_t>(i)].Checked) {
            // Writing the parsed width means that an unreadable one leaves here as 100.
            result.Add(lines_[static_cast<std::size_t>(i)].Name + "=" + std::to_string(Width(i)));
        }
    }
    return result;
}

} // namespace almanest
