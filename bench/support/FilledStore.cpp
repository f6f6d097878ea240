// The store the benchmarks of the assembled program run on.
#include "support/FilledStore.h"

#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "store/accounts/SessionPaths.h"
#include "store/accounts/UserAccounts.h"
#include "store/database/SqlTransaction.h"
#include "store/reminders/RemindDBFile.h"
#include "store/reminders/RemindType.h"
#include "support/MixedReminders.h"

#include <random>
#include <string>

namespace almanest::bench {

// A fixed moment instead of the current day, so that benchmarks run on different days can work on
// the same dates.
TDateTime StoreFilledAt()
{
    return EncodeDateTime(2026, 12, 15, 9, 0, 0, 0);
}

// This is 24.5 hours after StoreFilledAt, the same distance that the real-binary benchmark keeps
// between its filling and now.
TDateTime MorningAfterFilling()
{
    return EncodeDateTime(2026, 12, 16, 9, 30, 0, 0);
}

namespace {

void Fill(const std::filesystem::path& userFolder, int count, const SchemaLoader& schema, TDateTime filledAt)
{
    const ClockOverride clock(filledAt);
    TRemindDB db(schema);
    db.SetPassword(GetCurrentUserPassword(userFolder));
    db.Open(userFolder);
    // The fixed seed makes the mix repeatable. All reminders share this one generator, so an
    // additional draw in the loop changes every reminder after it.
    std::mt19937 random(21);
    SqlTransaction transaction(db.Database());
    for (int i = 0; i < count; ++i) {
        TScheduleInfo info = MixedReminder(random, i, filledAt);
        info.Caption = "提醒" + std::to_string(i);
        info.Parent = static_cast<uint32_t>(kRootGroupId);
        // One value of ten is a hit, so 1000 reminders give about 100 of these, not exactly 100.
        info.isOverdueRemind = Pick(random, 0, 9) == 0;
        // Follows the changes to the fields and precedes the saving, so that the stored row
        // carries the updated trigger.
        UpdateNextTrigger(info, filledAt);
        db.Reminders().SaveReminder(true, info);
    }
    transaction.Commit();
    db.Close();
}

} // namespace

std::filesystem::path CreateFilledUser(int count, const SchemaLoader& schema, TDateTime filledAt)
{
    TUserAccounts accounts("", schema);
    TUserAccount account;
    account.AutoLogin = true;
    // The account has to exist before Fill, which asks for its password and opens the store in its
    // folder.
    accounts.CreateUser(kBenchUser, g_DefaultDataPath, account);
    accounts.SaveDefaultUserAndPath(kBenchUser, g_DefaultDataPath);
    IniWriteInteger("DataPath", "PathCount", 1);
    IniWriteString("DataPath", "Path0", g_DefaultDataPath);
    const std::filesystem::path userFolder = std::filesystem::path(g_DefaultDataPath) / kBenchUser;
    Fill(userFolder, count, schema, filledAt);
    return RemindDBPath(userFolder);
}

} // namespace almanest::bench
