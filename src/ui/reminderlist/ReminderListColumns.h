// The columns of the reminder list without widgets: the catalogue of columns the list can show, the user's
// choice in the ListTitles setting ("Caption=120,Trigger=130,Actions=150"), and the text of each cell.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/StringList.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

inline constexpr char kDefaultListTitles[] = "Caption=120,Trigger=130,Actions=150";
inline constexpr char kCaptionColumnName[] = "Caption";

struct CatalogueColumn {
    const char* Name;
    const char* Caption;
};

// Caption, Trigger, Actions, StartTime, EndTime, isLunar, in this order.
const std::vector<CatalogueColumn>& ColumnCatalogue();
// The catalogue column of that name (compared exactly), or none.
const CatalogueColumn* FindCatalogueColumn(std::string_view name);
const CatalogueColumn* FindCatalogueColumnByCaption(std::string_view caption);

// "yyyy-mm-dd hh:nn:ss" for a moment with a time of day, "yyyy-mm-dd" for a whole day, "无" for 0.
std::string ListDateText(TDateTime value);
// The text of a reminder in a catalogue column (Caption gives the caption).
std::string CatalogueCellText(const TScheduleInfo& info, std::string_view columnName);

// One column of the list.
struct ListColumn {
    std::string Name;         // catalogue name; Caption for the first column whatever its entry names
    std::string Caption;      // header text
    std::optional<int> Width; // none when the entry's width is no whole number from 1 to 10000
    int Entry = -1;           // the ListTitles entry it came from; -1 when there is none
    bool operator==(const ListColumn&) const = default;
};

// The list's columns from the ListTitles lines: the caption column with the width of the first entry,
// then one column per later entry whose name is in the catalogue.
std::vector<ListColumn> BuildListColumns(const StringList& listTitles);

// The ListTitles lines of a setting text (entries joined by ",").
StringList ParseListTitles(std::string_view text);

// Writes each column's width into its own entry ("5" for a width of 0 or less); a column without an entry
// changes nothing.
void StoreColumnWidths(const std::vector<ListColumn>& columns, const std::vector<int>& widths,
                       StringList& listTitles);

} // namespace almanest
