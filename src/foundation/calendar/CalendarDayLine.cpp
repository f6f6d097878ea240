// The lines of the calendar grid's day lists: attributes, anniversaries, week rules, term lines and the lines
// of one date.
#include "foundation/calendar/CalendarDayLine.h"

#include "foundation/calendar/DateArithmetic.h"
#include "foundation/calendar/SolarTerms.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <climits>
#include <fmt/format.h>
#include <iterator>

namespace almanest {

namespace {

// Reads lines of the form key=name=value,name=value and picks those that belong to one date. The
// key is the text before the first '=', and DayLineValue looks up the attributes after it, undoing
// the escapes that DayLineField writes. CalendarDayItems leads a DayItemCollector through the
// lists in a fixed order, so a limit cuts the later lists first. The day lines of the Other source
// come through VisitDayLines, which either scans its list at each visit or uses an index built
// once; both keep the order of the list.
constexpr std::string_view kAttributeSeparator = ",";

// The characters a text value cannot hold as they are, and their escapes.
struct FieldEscape {
    char plain;
    std::string_view code;
};
// The percent sign must be escaped too, or a text that already reads "%2C" would come back as a
// comma. It is stored as "%252C" instead, and one pass of UnescapeField restores it.
constexpr FieldEscape kFieldEscapes[] = {
    {'%', "%25"}, {',', "%2C"}, {'=', "%3D"}, {'\r', "%0D"}, {'\n', "%0A"}};

std::string UnescapeField(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto escape = std::find_if(std::begin(kFieldEscapes), std::end(kFieldEscapes),
                                         [&](const FieldEscape& e) { return text.substr(i, 3) == e.code; });
        // A percent sign that starts none of the known codes stays as it is, so "50%" survives.
        // The codes match in upper case only.
        if (text[i] != '%' || escape == std::end(kFieldEscapes)) {
            plain += text[i];
            continue;
        }
        plain += escape->plain;
        // The loop's own step passes the third character of the code.
        i += 2;
    }
    return plain;
}

// Stands for an absent or unreadable number, so an attribute that holds this very value also
// counts as absent.
constexpr int32_t kNoNumber = INT32_MIN;

std::string_view AttributesOf(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
}

bool IsEnabled(std::string_view line)
{
    // Only the exact text "0" disables a line.
    return DayLineValue(line, "Enabled") != "0";
}

std::optional<int> NumberValue(std::string_view line, std::string_view name)
{
    const std::string text = DayLineValue(line, name);
    const int32_t value = text.empty() ? kNoNumber : StrToIntSafe(text, kNoNumber);
    return value == kNoNumber ? std::nullopt : std::optional<int>(value);
}

// Collects the lines of one date from the lists in their order, up to a number of items.
class DayItemCollector {
public:
    // The collector appends to the caller's vector, which must outlive it. Items already in the
    // vector count towards the limit.
    DayItemCollector(TDateTime date, std::size_t limit, std::vector<CalendarDayItem>& items)
        : date_(date), limit_(limit), items_(items)
    {
        DecodeDate(date, year_, month_, day_);
        key_ = DayLineKey(month_, day_);
    }

    const std::string& Key() const { return key_; }
    std::string MonthKey() const { return std::to_string(month_); }
    bool Full() const { return items_.size() >= limit_; }

    // Drops a line that has no caption for the collector's year, so such lines do not use up the
    // limit.
    void Add(std::string_view line, DayLineSource source, bool linked)
    {
        std::optional<std::string> caption = DayLineCaption(line, year_);
        if (!caption || Full()) {
            return;
        }
        CalendarDayItem item;
        item.Source = source;
        item.Caption = std::move(*caption);
        if (linked) {
            item.Url = DayLineValue(line, "Url");
        }
        item.Icon = NumberValue(line, "Icon");
        items_.push_back(std::move(item));
    }

    // Every line of the list whose key is `key` (and that is enabled, when `holidays`).
    void AddByKey(const StringList& list, std::string_view key, DayLineSource source, bool linked,
                  bool holidays)
    {
        for (const auto& line : list) {
            if (Full()) {
                return;
            }
            if (DayLineKeyOf(line.Text) == key && (!holidays || IsEnabled(line.Text))) {
                Add(line.Text, source, linked);
            }
        }
    }

    // Takes lines with a fixed "month.day" key and lines whose key is the month alone. The latter
    // must also pass the week rule: a key of "5" is tried on each day of May.
    void AddSolarHolidays(const StringList& list)
    {
        const std::string monthKey = MonthKey();
        for (const auto& line : list) {
            if (Full()) {
                return;
            }
            if (!IsEnabled(line.Text)) {
                continue;
            }
            const std::string key = DayLineKeyOf(line.Text);
            if (key == key_ || (key == monthKey && DayLineWeekRuleMatches(line.Text, date_))) {
                Add(line.Text, DayLineSource::Solar, true);
            }
        }
    }

    void AddDayLines(const CalendarDayLineSource& lines, DayLineSource source)
    {
        lines.VisitDayLines(month_, day_, [&](std::string_view line) {
            Add(line, source, true);
            // Returning false ends the visit once the limit is reached.
            return !Full();
        });
    }

private:
    TDateTime date_;
    std::size_t limit_;
    std::vector<CalendarDayItem>& items_;
    int year_ = 0, month_ = 0, day_ = 0;
    std::string key_;
};

} // namespace

std::string DayLineKey(int month, int day)
{
    return fmt::format("{}.{}", month, day);
}

std::string DayLineKeyOf(std::string_view line)
{
    return std::string(line.substr(0, line.find('=')));
}

std::string DayLineValue(std::string_view line, std::string_view name)
{
    // The attributes are separated before the escapes are undone; the other way round, a comma
    // inside a value would end it early.
    return UnescapeField(GetStrValue(AttributesOf(line), name, kAttributeSeparator));
}

std::string DayLineField(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto escape = std::find_if(std::begin(kFieldEscapes), std::end(kFieldEscapes),
                                         [&](const FieldEscape& e) { return e.plain == c; });
        if (escape == std::end(kFieldEscapes)) {
            escaped += c;
        } else {
            escaped += escape->code;
        }
    }
    return escaped;
}

std::string DayLineItem(std::string_view name, std::string_view text)
{
    return std::string(name) + "=" + DayLineField(text);
}

std::optional<int> DayLineStartYear(std::string_view line)
{
    const std::optional<int> year = NumberValue(line, "StartYear");
    // A start year out of range counts as none, so the line still appears, without a number of
    // years.
    return year && *year >= kFirstStartYear && *year <= kLastStartYear ? year : std::nullopt;
}

std::optional<std::string> DayLineCaption(std::string_view line, int year)
{
    std::string caption = DayLineValue(line, "Caption");
    if (caption.find_first_not_of(" \t") == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<int> startYear = DayLineStartYear(line);
    // A line with start year 1990 is hidden in 1989, shows its plain caption in 1990 and gets
    // "[10周年]" in 2000.
    if (!startYear || *startYear == year) {
        return caption;
    }
    if (*startYear > year) {
        return std::nullopt;
    }
    return fmt::format("{}[{}周年]", caption, year - *startYear);
}

bool DayLineWeekRuleMatches(std::string_view line, TDateTime date)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    const std::optional<int> week = NumberValue(line, "Week");
    // Without a week number the rule means the first day of the month, whatever the Day attribute
    // says.
    if (!week) {
        return day == 1;
    }
    const int dayOfWeek = DayOfTheWeek(date);
    const std::optional<int> wanted = NumberValue(line, "Day");
    // A missing Day or -1 stands for weekday 1 in the numbering of DayOfTheWeek.
    const bool weekdayMatches = (!wanted || *wanted == -1) ? dayOfWeek == 1 : dayOfWeek == *wanted;
    // Both -1 and 5 mean the last such weekday of the month. The last seven days hold each weekday
    // once: in a month of 31 days they are 25 to 31.
    if (*week == -1 || *week == 5) {
        return day > DaysInAMonth(year, month) - 7 && weekdayMatches;
    }
    // Days 1 to 7 give 1 and days 8 to 14 give 2, so this counts occurrences of the weekday, not
    // calendar weeks.
    return (day - 1) / 7 + 1 == *week && weekdayMatches;
}

StringList SolarTermLines(int year)
{
    StringList lines;
    for (int k = 1; k <= 24; ++k) {
        const TDateTime moment = GetSolarTermTime(year, k, true);
        // A moment of 0 means that no time was found for the term, and the term gets no line.
        if (moment == 0) {
            continue;
        }
        const DateParts parts = DecodeDateTime(moment);
        // The key holds no year, so the lines fit only the year they were computed for.
        lines.Add(fmt::format("{}=caption={} {:02}:{:02}", DayLineKey(parts.month, parts.day),
                              GetSolarTermName(k), parts.hour, parts.minute));
    }
    return lines;
}

ScannedDayLines::ScannedDayLines(const StringList& lines) : lines_(lines) {}

void ScannedDayLines::VisitDayLines(int month, int day,
                                    const std::function<bool(std::string_view)>& visit) const
{
    const std::string key = DayLineKey(month, day);
    for (const auto& line : lines_) {
        // The visitor sees matching lines only, and its false stops the scan.
        if (DayLineKeyOf(line.Text) == key && !visit(line.Text)) {
            return;
        }
    }
}

StringList ScannedDayLines::Lines() const
{
    StringList copy;
    for (const auto& line : lines_) {
        copy.Add(line.Text);
    }
    return copy;
}

IndexedDayLines::IndexedDayLines(StringList lines) : lines_(std::move(lines))
{
    // Reads lines_ because the parameter has been moved from. The index keeps positions in
    // ascending order, so visits follow the list; a later change to lines_ would make them wrong.
    for (std::size_t i = 0; i < lines_.Count(); ++i) {
        byKey_[DayLineKeyOf(lines_.Text(i))].push_back(i);
    }
}

void IndexedDayLines::VisitDayLines(int month, int day,
                                    const std::function<bool(std::string_view)>& visit) const
{
    const auto found = byKey_.find(DayLineKey(month, day));
    if (found == byKey_.end()) {
        return;
    }
    for (const std::size_t index : found->second) {
        if (!visit(lines_.Text(index))) {
            return;
        }
    }
}

StringList IndexedDayLines::Lines() const
{
    return ScannedDayLines(lines_).Lines();
}

// Scans the Other list anew for each date; a caller with many dates can pass an IndexedDayLines to
// the other overload.
std::vector<CalendarDayItem> CalendarDayItems(const CalendarDayLists& lists, TDateTime date, bool withTerms)
{
    return CalendarDayItems(lists, ScannedDayLines(lists.Other), date, withTerms);
}

std::vector<CalendarDayItem> CalendarDayItems(const CalendarDayLists& lists,
                                              const CalendarDayLineSource& other, TDateTime date,
                                              bool withTerms, std::size_t limit)
{
    std::vector<CalendarDayItem> items;
    DayItemCollector collector(DateOf(date), limit, items);
    int lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    DecodeLunarDate(date, lunarYear, lunarMonth, lunarDay);
    // Month 0 means that the date has no lunar date, so the lunar list is passed over.
    if (lunarMonth != 0) {
        collector.AddByKey(lists.Lunar, DayLineKey(lunarMonth, lunarDay), DayLineSource::Lunar, true, true);
    }
    if (withTerms) {
        collector.AddByKey(lists.Terms, collector.Key(), DayLineSource::Term, false, true);
    }
    collector.AddSolarHolidays(lists.Solar);
    collector.AddByKey(lists.DayBook, collector.Key(), DayLineSource::DayBook, true, false);
    // The visitor can stop a visit only after it has been given a line, so a full collector does
    // not start one.
    if (!collector.Full()) {
        collector.AddDayLines(other, DayLineSource::Other);
    }
    collector.AddByKey(lists.Task, collector.Key(), DayLineSource::Task, true, false);
    return items;
}

} // namespace almanest
