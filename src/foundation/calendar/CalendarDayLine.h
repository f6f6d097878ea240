// The lines of the calendar grid's day lists ("5.1=Caption=劳动节,Icon=3"): reading their key and attributes,
// the anniversary caption, the week rules of month-only keys, the solar term lines of a year, and which lines
// of the day lists belong to one date.
//
// A line is a key, "=", then name=value attributes joined by ",". The key is "M.D" (month and day without
// leading zeros) or, for the week rules, the month alone. Attribute names compare without regard to letter
// case; names and values are not trimmed.
//
// Text values (captions, titles, link targets) are written through DayLineField, which writes "%", ",", "=",
// CR and LF as "%25", "%2C", "%3D", "%0D" and "%0A", so that no text can end its item, add an attribute or
// break the line. DayLineValue reads exactly these five codes back; every other "%" stays as it stands, so
// lines written without escapes (holiday files of older versions) read as before.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/text/StringList.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace almanest {

// "M.D" of a month and day ("5.1", "12.24").
std::string DayLineKey(int month, int day);
// The key of a line: the text before the first "="; the whole line when it has none.
std::string DayLineKeyOf(std::string_view line);
// The value of an attribute of a line, its escapes read back; empty when the line has no such attribute.
std::string DayLineValue(std::string_view line, std::string_view name);
// A text as the value of a day line's attribute (see above).
std::string DayLineField(std::string_view text);
// "name=" followed by the text as DayLineField writes it.
std::string DayLineItem(std::string_view name, std::string_view text);

// The years a StartYear attribute may hold (the holiday editor's range).
inline constexpr int kFirstStartYear = 1;
inline constexpr int kLastStartYear = 3000;
// The StartYear of a line; nothing when it has none or its value is no number in that range.
std::optional<int> DayLineStartYear(std::string_view line);

// The caption as shown in `year`: nothing when the caption is blank or StartYear lies after `year`; the
// caption itself in the start year or when StartYear is no usable number (DayLineStartYear); later the
// caption followed by "[" + (year - StartYear) + "周年]".
std::optional<std::string> DayLineCaption(std::string_view line, int year);

// Whether a line with a month-only key (the key must be checked by the caller) falls on `date`:
// - with Week: the Day-th weekday (1 Monday .. 7 Sunday) in the Week-th seven days of the month; Week 5 or
//   -1 means the last seven days of the month; without Day (or Day -1) the Monday of those seven days;
// - without Week: the 1st of the month.
bool DayLineWeekRuleMatches(std::string_view line, TDateTime date);

// The 24 solar term lines of a year in the order of the terms from 立春: "M.D=caption=<name> HH:MM" with the
// day and time of the term's moment in China time. Terms whose moment cannot be found are left out.
StringList SolarTermLines(int year);

// Where a day line comes from; the grid colours it by its source.
enum class DayLineSource { Lunar, Term, Solar, DayBook, Other, Task };

// One line shown in a day cell.
struct CalendarDayItem {
    DayLineSource Source = DayLineSource::Solar;
    std::string Caption;            // with the anniversary suffix
    std::optional<std::string> Url; // set for lines that carry a link (possibly an empty target)
    std::optional<int> Icon;        // index into the grid's image list
    bool operator==(const CalendarDayItem&) const = default;
};

// The day lists the grid reads. Lunar holds lunar month-day keys; the others Gregorian ones.
struct CalendarDayLists {
    StringList Solar;   // holidays with fixed dates and week rules
    StringList Lunar;   // lunar holidays
    StringList Other;   // reminders of the month
    StringList Task;    // tasks
    StringList DayBook; // diary pages
    StringList Terms;   // the solar terms of the displayed year
};

// A day list whose owner finds the lines of one day without reading every line (the grid's reminder lines).
class CalendarDayLineSource {
public:
    virtual ~CalendarDayLineSource() = default;
    // Calls `visit` with each line whose key is "month.day", in list order, as long as it returns true.
    virtual void VisitDayLines(int month, int day,
                               const std::function<bool(std::string_view)>& visit) const = 0;
    // Every line, in list order.
    virtual StringList Lines() const = 0;
};

// A list of day lines that the caller keeps, read line by line.
class ScannedDayLines final : public CalendarDayLineSource {
public:
    explicit ScannedDayLines(const StringList& lines);

    void VisitDayLines(int month, int day, const std::function<bool(std::string_view)>& visit) const override;
    StringList Lines() const override;

private:
    const StringList& lines_;
};

// A list of day lines indexed by their keys.
class IndexedDayLines final : public CalendarDayLineSource {
public:
    explicit IndexedDayLines(StringList lines);

    void VisitDayLines(int month, int day, const std::function<bool(std::string_view)>& visit) const override;
    StringList Lines() const override;

private:
    StringList lines_;
    std::unordered_map<std::string, std::vector<std::size_t>> byKey_;
};

inline constexpr std::size_t kAllDayItems = std::numeric_limits<std::size_t>::max();

// The lines of one date, in this order: lunar holidays of its lunar month and day (a leap month counts as its
// plain month), solar terms (when `withTerms`), solar holidays by date or week rule, diary pages, reminders,
// tasks. Enabled=0 hides holidays and terms only. Captions are shown as DayLineCaption gives them.
std::vector<CalendarDayItem> CalendarDayItems(const CalendarDayLists& lists, TDateTime date, bool withTerms);
// The same with the reminder lines taken from `other` in place of lists.Other, and no more than the first
// `limit` items (those a day cell has room for).
std::vector<CalendarDayItem> CalendarDayItems(const CalendarDayLists& lists,
                                              const CalendarDayLineSource& other, TDateTime date,
                                              bool withTerms, std::size_t limit = kAllDayItems);

} // namespace almanest
