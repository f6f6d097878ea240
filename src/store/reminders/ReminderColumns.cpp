// The columns of the reminder table rmdDat and how each field is written and read.
#include "store/reminders/ReminderColumns.h"

#include <array>
#include <strings.h>

namespace almanest {
namespace {

using S = TScheduleInfo;

// Maps each stored field of a reminder to its column through a table of names and member pointers,
// so that SQL text, binding and reading all follow one list. ColumnValue and ReadColumn visit a
// column's member pointer, whose type picks the overload in ValueOf or ReadInto. The order of the
// entries is the order of bound parameters and of positional reads, so each name must stay paired
// with its field.
const std::array<ReminderColumn, 31> kColumns = {{
    {"Caption", &S::Caption},
    {"Descript", &S::Descript},
    {"DescriptRich", &S::DescriptRich},
    {"Parent", &S::Parent},
    {"StartTime", &S::StartTime},
    {"EndTime", &S::EndTime},
    {"EndKind", &S::EndKind},
    {"EndCount", &S::EndCount},
    {"TriggerCount", &S::TriggerCount},
    {"LastTriggeredBase", &S::LastTriggeredBase},
    {"LastTriggered", &S::LastTriggered},
    {"NextTrigger", &S::NextTrigger},
    {"NextAdvanceTrigger", &S::NextAdvanceTrigger},
    {"isOverdueRemind", &S::isOverdueRemind},
    {"isUseTime", &S::isUseTime},
    {"isLunar", &S::isLunar},
    {"ShowInCalendar", &S::ShowInCalendar},
    {"Finished", &S::Finished},
    {"isAdvance", &S::isAdvance},
    {"AdvanceKind", &S::AdvanceKind},
    {"AdvanceCount", &S::AdvanceCount},
    {"DurationKind", &S::DurationKind},
    {"DurationCount", &S::DurationCount},
    {"Actions", &S::Actions},
    {"isSecurity", &S::isSecurity},
    {"Password", &S::Password},
    {"Enabled", &S::Enabled},
    {"RecurringKind", &S::RecurringKind},
    {"RecurringCount", &S::RecurringCount},
    {"RecurringItemKind", &S::RecurringItemKind},
    {"RecurringConfig", &S::RecurringConfig},
}};

// A kind outside 0..last counts as 0.
template <typename Kind> Kind KindInRange(std::int64_t value, Kind last)
{
    // The range is tested on the 64-bit value before the cast: 4294967297 gives 0, where a cast to
    // 32 bits first would have let it through as 1.
    return value >= 0 && value <= last ? static_cast<Kind>(value) : Kind{};
}

// Needs one overload for each type in ReminderField, or the visit does not compile. Integers,
// flags and kinds are widened to 64 bits, so an unsigned 3000000000 is stored as that positive
// number.
struct ValueOf {
    const TScheduleInfo& info;
    SqlValue operator()(std::string S::*field) const { return info.*field; }
    SqlValue operator()(int32_t S::*field) const { return std::int64_t{info.*field}; }
    SqlValue operator()(uint32_t S::*field) const { return std::int64_t{info.*field}; }
    SqlValue operator()(TDateTime S::*field) const { return info.*field; }
    SqlValue operator()(bool S::*field) const { return std::int64_t{info.*field ? 1 : 0}; }
    SqlValue operator()(TScheduleEndKind S::*field) const
    {
        return std::int64_t{KindInRange(info.*field, sekTriggerCount)};
    }
    SqlValue operator()(TScheduleRecurringKind S::*field) const
    {
        return std::int64_t{KindInRange(info.*field, srkYearly)};
    }
};

// The counterpart of ValueOf: it narrows what the row gives back to the field's type. It holds
// references and lives for one visit.
struct ReadInto {
    TScheduleInfo& info;
    const SqlStatement& row;
    int index;
    void operator()(std::string S::*field) const { info.*field = row.ReadText(index); }
    void operator()(int32_t S::*field) const { info.*field = static_cast<int32_t>(row.ReadInteger(index)); }
    void operator()(uint32_t S::*field) const { info.*field = static_cast<uint32_t>(row.ReadInteger(index)); }
    void operator()(TDateTime S::*field) const { info.*field = row.ReadFloat(index); }
    void operator()(bool S::*field) const { info.*field = row.ReadBool(index); }
    void operator()(TScheduleEndKind S::*field) const
    {
        info.*field = KindInRange(row.ReadInteger(index), sekTriggerCount);
    }
    void operator()(TScheduleRecurringKind S::*field) const
    {
        info.*field = KindInRange(row.ReadInteger(index), srkYearly);
    }
};

} // namespace

std::span<const ReminderColumn> ReminderDataColumns()
{
    return kColumns;
}

const ReminderColumn* FindReminderColumn(std::string_view name)
{
    for (const auto& column : kColumns) {
        const std::string_view columnName = column.Name;
        // Lengths are compared first because strncasecmp looks at no more than name.size()
        // characters; without this "End" would match "EndTime".
        if (columnName.size() == name.size() &&
            strncasecmp(columnName.data(), name.data(), name.size()) == 0) {
            return &column;
        }
    }
    // ID is not in the table, so asking for it ends here as well.
    return nullptr;
}

SqlValue ColumnValue(const TScheduleInfo& info, const ReminderColumn& column)
{
    return std::visit(ValueOf{info}, column.Field);
}

void ReadColumn(TScheduleInfo& info, const ReminderColumn& column, const SqlStatement& row, int index)
{
    std::visit(ReadInto{info, row, index}, column.Field);
}

} // namespace almanest
