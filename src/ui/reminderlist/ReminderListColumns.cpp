// The reminder list's column catalogue, the ListTitles setting and the cell texts.
#include "ui/reminderlist/ReminderListColumns.h"

#include "actions/ActionTexts.h"
#include "foundation/reminders/ReminderStatus.h"
#include "foundation/text/StringRoutines.h"

#include <cmath>

namespace almanest {

// Translates between the stored column list, the columns on screen and the text of their cells.
// ParseListTitles splits the setting into "Name=width" lines, BuildListColumns turns them into
// ListColumn records checked against the catalogue, and StoreColumnWidths writes widths back
// through each record's Entry index. The columns passed to StoreColumnWidths therefore have to
// come from the same lines in the same order. The catalogue is static, so the pointers the lookups
// return stay valid.
const std::vector<CatalogueColumn>& ColumnCatalogue()
{
    static const std::vector<CatalogueColumn> catalogue = {
        {"Caption", "名称"},       {"Trigger", "提醒时间"}, {"Actions", "动作"},
        {"StartTime", "开始时间"}, {"EndTime", "结束时间"}, {"isLunar", "农历"},
    };
    return catalogue;
}

const CatalogueColumn* FindCatalogueColumn(std::string_view name)
{
    for (const CatalogueColumn& column : ColumnCatalogue()) {
        if (name == column.Name) {
            return &column;
        }
    }
    return nullptr;
}

const CatalogueColumn* FindCatalogueColumnByCaption(std::string_view caption)
{
    for (const CatalogueColumn& column : ColumnCatalogue()) {
        if (caption == column.Caption) {
            return &column;
        }
    }
    return nullptr;
}

std::string ListDateText(TDateTime value)
{
    if (value == 0) {
        return "无";
    }
    // The fraction of a TDateTime is its time of day, so a moment at exactly midnight is shown as
    // a date only.
    return FormatDateTime(TimeOf(value) != 0 ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd", value);
}

std::string CatalogueCellText(const TScheduleInfo& info, std::string_view columnName)
{
    if (columnName == "Caption") {
        return info.Caption;
    }
    if (columnName == "Trigger") {
        return ListDateText(info.NextAdvanceTrigger);
    }
    if (columnName == "Actions") {
        return GetActionsSummary(info.Actions);
    }
    if (columnName == "StartTime") {
        return ListDateText(info.StartTime);
    }
    if (columnName == "EndTime") {
        return ListDateText(info.EndTime);
    }
    if (columnName == "isLunar") {
        return info.isLunar ? "农历" : "";
    }
    return {};
}

namespace {

// Wider than any screen; a larger width in the settings was not set by dragging a column.
constexpr double kWidestColumn = 10000;

std::optional<int> EntryWidth(const std::string& line)
{
    const std::string value = GetPairValue(line);
    const auto parsed = TextToFloat(value);
    // The checks come before the cast, because converting a double outside the range of int is
    // undefined. "120" gives 120, "12.5" fails the floor test and "0" the lower bound.
    if (value.empty() || !parsed || *parsed != std::floor(*parsed) || *parsed < 1 ||
        *parsed > kWidestColumn) {
        return std::nullopt;
    }
    return static_cast<int>(*parsed);
}

std::string EntryName(const std::string& line)
{
    // Without a "=" find returns npos and substr gives the whole line, so a bare "Trigger" still
    // names its column.
    return line.substr(0, line.find('='));
}

} // namespace

std::vector<ListColumn> BuildListColumns(const StringList& listTitles)
{
    std::vector<ListColumn> columns;
    // The caption column exists even for an empty setting; its Entry of -1 then makes
    // StoreColumnWidths pass it over.
    columns.push_back({kCaptionColumnName, "名称", std::nullopt, listTitles.Empty() ? -1 : 0});
    if (!listTitles.Empty()) {
        columns.front().Width = EntryWidth(listTitles.Text(0));
    }
    for (std::size_t i = 1; i < listTitles.Count(); ++i) {
        const std::string name = EntryName(listTitles.Text(i));
        if (const CatalogueColumn* column = FindCatalogueColumn(name)) {
            // Entry is the line's index, not the column's position: in
            // "Caption=120,Old=50,Trigger=130" the unknown Old is skipped, and Trigger becomes
            // column 1 with Entry 2.
            columns.push_back({name, column->Caption, EntryWidth(listTitles.Text(i)), static_cast<int>(i)});
        }
    }
    return columns;
}

StringList ParseListTitles(std::string_view text)
{
    StringList lines;
    StrToStrings(text, lines, ",");
    return lines;
}

void StoreColumnWidths(const std::vector<ListColumn>& columns, const std::vector<int>& widths,
                       StringList& listTitles)
{
    for (std::size_t i = 0; i < columns.size() && i < widths.size(); ++i) {
        const int entry = columns[i].Entry;
        if (entry < 0 || static_cast<std::size_t>(entry) >= listTitles.Count()) {
            continue;
        }
        auto& line = listTitles[static_cast<std::size_t>(entry)].Text;
        // EntryWidth would reject a stored 0 on the next load, so 5 is written for it. The line
        // keeps its own name, even when the first entry names something other than the caption.
        line = EntryName(line) + "=" + std::to_string(widths[i] > 0 ? widths[i] : 5);
    }
}

} // namespace almanest
