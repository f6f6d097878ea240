// The list page's query: the date filter bounds and the selection of one group's reminders.
#include "store/reminders/ReminderListQuery.h"

#include "store/reminders/RemindType.h"

#include <algorithm>
#include <utility>

namespace almanest {

ReminderFilter ReminderFilterFromName(std::string_view name)
{
    if (name == "Today") {
        return ReminderFilter::Today;
    }
    if (name == "Week") {
        return ReminderFilter::Week;
    }
    if (name == "Month") {
        return ReminderFilter::Month;
    }
    if (name == "Year") {
        return ReminderFilter::Year;
    }
    return ReminderFilter::All;
}

std::string ReminderFilterName(ReminderFilter filter)
{
    switch (filter) {
    case ReminderFilter::Today:
        return "Today";
    case ReminderFilter::Week:
        return "Week";
    case ReminderFilter::Month:
        return "Month";
    case ReminderFilter::Year:
        return "Year";
    case ReminderFilter::All:
        break;
    }
    return {};
}

std::optional<FilterBounds> ReminderFilterBounds(ReminderFilter filter, TDateTime now)
{
    const TDateTime day = DateOf(now);
    int year = 0, month = 0, dayOfMonth = 0;
    DecodeDate(day, year, month, dayOfMonth);
    switch (filter) {
    case ReminderFilter::Today:
        return FilterBounds{day, day + 1};
    case ReminderFilter::Week: {
        const TDateTime monday = day - DayOfTheWeek(day) + 1;
        return FilterBounds{monday, monday + 7};
    }
    case ReminderFilter::Month: {
        const TDateTime first = EncodeDate(year, month, 1);
        return FilterBounds{first, IncMonth(first, 1)};
    }
    case ReminderFilter::Year: {
        const TDateTime first = EncodeDate(year, 1, 1);
        return FilterBounds{first, IncYear(first, 1)};
    }
    case ReminderFilter::All:
        break;
    }
    return std::nullopt;
}

namespace {

bool ListsAllInRoot(const ReminderListRequest& request)
{
    return request.GroupId == kRootGroupId && request.ShowAllInRoot;
}

// A reminder whose cells other than the caption show "*" (its state picture is the protected one).
constexpr char kProtectedSql[] =
    "(Finished <> 100 AND Enabled <> 0 AND NextAdvanceTrigger <> 0 AND isSecurity <> 0)";

std::string Placeholders(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? "?" : ",?";
    }
    return text;
}

// The sort key of a date column in the order of its cell text: "*" of a protected reminder first, then the
// dates as the text shows them after rounding to the millisecond (the day, the second of the day, and a whole
// day before the same moment with a time), then "无" for none.
std::string DateKey(const std::string& column)
{
    const std::string msecs = "CAST(ROUND(" + column + " * 86400000) AS INTEGER)";
    return "CASE WHEN " + std::string(kProtectedSql) + " THEN -4611686018427387904 WHEN " + column +
           " = 0 THEN 4611686018427387904 ELSE ((" + msecs + " / 86400000) * 86400 + ABS(" + msecs +
           ") % 86400000 / 1000) * 2 + (" + column + " <> CAST(" + column + " AS INTEGER)) END";
}

// The key whose order, ties in ID order, is the order of the list's cell texts of the column (ASCII letters
// without regard to case, every other byte by value). A text for the caption, a number for the others.
std::string OrderKey(ListOrderKey key)
{
    switch (key) {
    case ListOrderKey::Id:
        return "0";
    case ListOrderKey::Caption:
        // upper() folds the ASCII letters only; the texts then compare byte by byte.
        return "upper(IFNULL(Caption, ''))";
    case ListOrderKey::NextAlert:
        return DateKey("NextAdvanceTrigger");
    case ListOrderKey::StartTime:
        return DateKey("StartTime");
    case ListOrderKey::EndTime:
        return DateKey("EndTime");
    case ListOrderKey::Lunar:
        // "" before "*" before "农历".
        return "CASE WHEN " + std::string(kProtectedSql) + " THEN 1 WHEN isLunar <> 0 THEN 2 ELSE 0 END";
    }
    return "0";
}

// The statement that gives each row's ID and key.
std::string SelectionSql(const ReminderListRequest& request, bool filtered, std::size_t hidden,
                         ListOrderKey key)
{
    std::string sql = "SELECT ID, " + OrderKey(key) + " FROM rmdDat WHERE ";
    sql += ListsAllInRoot(request) ? "(Parent <> ?)" : "(Parent = ?)";
    if (hidden > 0) {
        sql += " AND (Parent = ? OR Parent NOT IN (" + Placeholders(hidden) + "))";
    }
    if (filtered) {
        sql += " AND ((NextAdvanceTrigger >= ? AND NextAdvanceTrigger < ?) OR (NextTrigger >= ? AND "
               "NextTrigger < ?))";
    }
    return sql;
}

// The IDs of the rows in the order of their keys, ties in ID order. The keys are sorted here: with a large
// list that is faster than the engine's ORDER BY on the key expression.
template <typename ReadKey>
std::vector<int32_t> SortedIds(SqlStatement& select, ReadKey readKey, bool descending)
{
    std::vector<std::pair<decltype(readKey(select)), int32_t>> keyed;
    while (select.Step()) {
        keyed.emplace_back(readKey(select), static_cast<int32_t>(select.ReadInteger(0)));
    }
    std::sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
        if (a.first != b.first) {
            return descending ? b.first < a.first : a.first < b.first;
        }
        return a.second < b.second;
    });
    std::vector<int32_t> ids;
    ids.reserve(keyed.size());
    for (const auto& entry : keyed) {
        ids.push_back(entry.second);
    }
    return ids;
}

bool InBounds(TDateTime value, const FilterBounds& bounds)
{
    return value >= bounds.Start && value < bounds.End;
}

} // namespace

std::vector<int32_t> QueryReminderListIds(TRemindDB& db, const ReminderListRequest& request, TDateTime now,
                                          ListOrderKey key, bool descending)
{
    const std::optional<FilterBounds> bounds = ReminderFilterBounds(request.Filter, now);
    const bool showAllInRoot = ListsAllInRoot(request);
    const std::vector<int32_t> hidden =
        showAllInRoot ? std::vector<int32_t>(request.HiddenFromRoot.begin(), request.HiddenFromRoot.end())
                      : std::vector<int32_t>();
    auto select = db.Database().Prepare(SelectionSql(request, bounds.has_value(), hidden.size(), key));
    int next = 1;
    select.Bind(next++, showAllInRoot ? kRecycleBinGroupId : request.GroupId);
    if (!hidden.empty()) {
        select.Bind(next++, kRootGroupId);
        for (int32_t group : hidden) {
            select.Bind(next++, group);
        }
    }
    if (bounds) {
        for (int pair = 0; pair < 2; ++pair) {
            select.Bind(next++, bounds->Start);
            select.Bind(next++, bounds->End);
        }
    }
    if (key == ListOrderKey::Caption) {
        return SortedIds(
            select, [](const SqlStatement& row) { return row.ReadText(1); }, descending);
    }
    return SortedIds(
        select, [](const SqlStatement& row) { return row.ReadInteger(1); }, descending);
}

bool BelongsToReminderList(const ReminderListRequest& request, const std::optional<FilterBounds>& bounds,
                           const TScheduleInfo& info)
{
    const auto parent = static_cast<int32_t>(info.Parent);
    const bool inGroup = ListsAllInRoot(request)
                             ? parent != kRecycleBinGroupId &&
                                   (parent == kRootGroupId || !request.HiddenFromRoot.contains(parent))
                             : parent == request.GroupId;
    return inGroup &&
           (!bounds || InBounds(info.NextAdvanceTrigger, *bounds) || InBounds(info.NextTrigger, *bounds));
}

std::vector<TScheduleInfo> ReadListReminders(TRemindDB& db, const std::vector<int32_t>& ids)
{
    // Within the engine's limit of bound values per statement.
    constexpr std::size_t kChunk = 500;
    std::vector<TScheduleInfo> reminders;
    reminders.reserve(ids.size());
    for (std::size_t first = 0; first < ids.size(); first += kChunk) {
        const std::size_t count = std::min(kChunk, ids.size() - first);
        auto select = db.Database().Prepare("SELECT * FROM rmdDat WHERE ID IN (" + Placeholders(count) + ")");
        for (std::size_t i = 0; i < count; ++i) {
            select.Bind(static_cast<int>(i + 1), ids[first + i]);
        }
        while (select.Step()) {
            db.Reminders().ReadRecord(select);
            reminders.push_back(db.Reminders().Current());
        }
    }
    return reminders;
}

int CountAllReminders(TRemindDB& db)
{
    auto select = db.Database().Prepare("SELECT COUNT(*) FROM rmdDat");
    return select.Step() ? static_cast<int>(select.ReadInteger(0)) : 0;
}

} // namespace almanest
