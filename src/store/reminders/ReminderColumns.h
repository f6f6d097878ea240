// The columns of the reminder table rmdDat: one per stored field of TScheduleInfo, of the same name, and how
// a field becomes a bound value and is read back from a row.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "store/database/SqlStatement.h"
#include "store/database/SqlValue.h"

#include <span>
#include <string_view>
#include <variant>

namespace almanest {

using ReminderField =
    std::variant<std::string TScheduleInfo::*, int32_t TScheduleInfo::*, uint32_t TScheduleInfo::*,
                 TDateTime TScheduleInfo::*, bool TScheduleInfo::*, TScheduleEndKind TScheduleInfo::*,
                 TScheduleRecurringKind TScheduleInfo::*>;

struct ReminderColumn {
    const char* Name;
    ReminderField Field;
};

// The 31 columns besides ID, in table order.
std::span<const ReminderColumn> ReminderDataColumns();
// The column of that name (without regard to case), or nullptr.
const ReminderColumn* FindReminderColumn(std::string_view name);

// The field as the value written to its column. Kinds outside their range are written as 0.
SqlValue ColumnValue(const TScheduleInfo& info, const ReminderColumn& column);
// Reads the column at `index` of the row into the field; NULL gives 0 or empty, kinds outside their range 0.
void ReadColumn(TScheduleInfo& info, const ReminderColumn& column, const SqlStatement& row, int index);

} // namespace almanest
