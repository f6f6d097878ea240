// The remind-later moments of the open database (table rmdLater: reminder ID and moment). A moment chosen
// from a pop-up is kept here until it fires or the user changes the reminder's schedule, so that the
// rebuild of today's list and a restart honour it. The table is added to a database that lacks it; a
// database that cannot be written and lacks it simply has no remind-later moments.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "store/reminders/DatabaseSession.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace almanest {

class TRemindLaterRows {
public:
    explicit TRemindLaterRows(DatabaseSession& session) : session_(session) {}

    // Creates the table when it is missing and the database can be written. Called once the database is open.
    void Prepare();

    // Sets isSnooze and NextAdvanceTrigger of a reminder that has a stored remind-later moment.
    void ApplyTo(TScheduleInfo& info);
    void ApplyTo(std::vector<TScheduleInfo>& infos);
    // Stores the reminder's pending remind-later moment (NextAdvanceTrigger while isSnooze), or removes the
    // one it had. Part of the caller's transaction when one is open.
    void Write(const TScheduleInfo& info);
    void Remove(int32_t id);
    // Removes the moments of the reminders, as part of the caller's transaction. Their IDs stay among those
    // the table may hold, so that a rollback leaves no moment unknown.
    void Remove(const std::vector<int32_t>& ids);
    // Removes the moments of reminders that no longer exist.
    void RemoveOrphans();
    bool TableExists() const { return tableExists_; }

private:
    void LoadIds();

    DatabaseSession& session_;
    bool tableExists_ = false;
    // The IDs the table holds (and perhaps a few of reminders deleted since): a reminder outside it has no
    // moment to read or remove, so most saves and reads touch the table not at all.
    std::unordered_set<int32_t> ids_;
};

} // namespace almanest
