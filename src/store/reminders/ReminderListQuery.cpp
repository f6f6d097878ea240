// The list page's query: the date filter bounds and the selection of one group's reminders.
#include "store/reminders/ReminderListQuery.h"

#include "store/reminders/RemindType.h"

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

std::string SelectionSql(const ReminderListRequest& request, bool filtered)
{
    std::string sql = "SELECT * FROM rmdDat WHERE ";
    sql += ListsAllInRoot(request) ? "(Parent <> ?)" : "(Parent = ?)";
    if (filtered) {
        sql += " AND ((NextAdvanceTrigger >= ? AND NextAdvanceTrigger < ?) OR (NextTrigger >= ? AND "
               "NextTrigger < ?))";
    }
    return sql + " ORDER BY ID";
}

} // namespace

std::vector<TScheduleInfo> QueryReminderList(TRemindDB& db, const ReminderListRequest& request)
{
    const std::optional<FilterBounds> bounds = ReminderFilterBounds(request.Filter, Now());
    auto select = db.Database().Prepare(SelectionSql(request, bounds.has_value()));
    const bool showAllInRoot = ListsAllInRoot(request);
    select.Bind(1, showAllInRoot ? kRecycleBinGroupId : request.GroupId);
    if (bounds) {
        select.Bind(2, bounds->Start).Bind(3, bounds->End).Bind(4, bounds->Start).Bind(5, bounds->End);
    }
    std::vector<TScheduleInfo> rows;
    while (select.Step()) {
        db.Reminders().ReadRecord(select);
        const TScheduleInfo& row = db.Reminders().Current();
        if (showAllInRoot && row.Parent != static_cast<uint32_t>(kRootGroupId) &&
            request.HiddenFromRoot.contains(static_cast<int32_t>(row.Parent))) {
            continue;
        }
        rows.push_back(row);
    }
    return rows;
}

int CountAllReminders(TRemindDB& db)
{
    auto select = db.Database().Prepare("SELECT COUNT(*) FROM rmdDat");
    return select.Step() ? static_cast<int>(select.ReadInteger(0)) : 0;
}

} // namespace almanest
