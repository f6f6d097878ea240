// The reminder path of the running program without its windows: a real encrypted reminder database, today's
// list kept by the store and the real one-second main loop, on a fixed clock. The actions of a firing are
// recorded instead of run, with the user whose data was open.
#pragma once

#include "actions/MainLoopTick.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/SchemaFile.h"
#include "support/TestData.h"
#include "ui/main/RemindDBTodayList.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace almanest::test {

struct Firing {
    std::string user;
    int32_t id = 0;
    std::string caption;
    TDateTime alert = 0; // the alert the entry was due for
    TDateTime moment = 0;
};

class RecordingRunner final : public IScheduleActionRunner {
public:
    explicit RecordingRunner(const std::string& user, const TDateTime& now) : user_(user), now_(now) {}
    void RunScheduleActions(const TScheduleInfo& info, bool isTest) override
    {
        firings.push_back({user_, info.ID, info.Caption, info.NextAdvanceTrigger, now_});
        if (!isTest)
            queued.push_back(info.ID);
    }
    std::vector<Firing> firings;
    // The firings whose actions run after the tick.
    std::vector<int32_t> queued;

private:
    const std::string& user_;
    const TDateTime& now_;
};

class QuietMainLoopWindow final : public IMainLoopWindow {
public:
    void ShowWeatherForecast(int) override {}
    bool IsMainFormHidden() const override { return false; }
    void HideMainForm() override {}
    void ShowCalendarDateLabels(TDateTime) override {}
    int TrayIconType() const override { return 0; }
    int TrayImageIndex() const override { return 0; }
    void SetTrayImageIndex(int) override {}
    void GotoCalendarDate(TDateTime) override {}
};

class QuietLog final : public ILogSink {
public:
    void Info(std::string_view) override {}
    void Error(std::string_view) override {}
};

class ReminderLoop {
public:
    ReminderLoop() : clock_([this] { return now_; })
    {
        g_ProgramStartTime = 0;
        db.Today().SetWriteFailureHandler([this](const std::string& text) { writeFailures.push_back(text); });
    }
    ~ReminderLoop() { db.Close(); }

    // A new user folder with an empty database keyed with a password.
    void CreateUser(const std::string& user)
    {
        db.SetPassword("口令 " + user);
        db.CreateNew(Folder(user));
    }

    // Logs the user on at `moment`: the data is opened and the loop started, as the main window does.
    void LogOn(const std::string& user, TDateTime moment)
    {
        now_ = moment;
        user_ = user;
        db.SetPassword("口令 " + user);
        db.Open(Folder(user), moment);
        if (!durableWrites)
            db.Database().Execute("PRAGMA synchronous = OFF");
        loop.Start(moment);
    }
    void LogOff() { db.Close(); }

    void Tick(TDateTime moment)
    {
        now_ = moment;
        loop.Tick(moment);
        // The turns of the event loop after the tick run the actions and store their rows.
        for (const int32_t id : runner.queued) {
            if (actionsRun(id))
                db.Today().ActionsRun(id);
        }
        runner.queued.clear();
        while (db.Today().StorePendingSlice()) {
        }
    }
    // One tick a second from `from` to `to`, each `msec` into its second.
    void TickEverySecond(TDateTime from, TDateTime to, int msec = 0)
    {
        for (long long second = DateTimeToMSecs(from) / 1000; second <= DateTimeToMSecs(to) / 1000; ++second)
            Tick(MSecsToDateTime(second * 1000 + msec));
    }

    // Stores a new reminder of the open user; its triggers are computed for the current moment.
    TScheduleInfo Add(TScheduleInfo info)
    {
        info.Parent = info.Parent == 0 ? 1 : info.Parent;
        info.Enabled = true;
        UpdateNextTrigger(info, now_);
        db.Reminders().SaveReminder(true, info); // today's list follows the store
        return info;
    }
    TScheduleInfo Stored(int32_t id)
    {
        TScheduleInfo info;
        db.Reminders().ReadReminderById(id, info);
        return info;
    }
    std::vector<TDateTime> FiredAlerts(int32_t id) const
    {
        std::vector<TDateTime> alerts;
        for (const Firing& firing : runner.firings) {
            if (firing.id == id)
                alerts.push_back(firing.alert);
        }
        return alerts;
    }
    // Writes fail from now on (as on a full disk), or work again.
    void FailWrites(bool fail)
    {
        db.Database().Execute(fail ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0");
    }

    TDateTime Now() const { return now_; }

    ScratchDir dir;
    TRemindDB db{SchemaFileLoader(ShippedAssetPath(kSchemaFileName))};
    RecordingRunner runner{user_, now_};
    QuietMainLoopWindow window;
    QuietLog log;
    TRemindDBTodayList today{db};
    TMainLoopTick loop{today, runner, window, log};
    std::vector<std::string> writeFailures;
    // Off for long runs: the writes then skip waiting for the disk, which changes nothing the loop sees.
    bool durableWrites = true;
    // Whether the actions of a firing of the reminder run before the session ends.
    std::function<bool(int32_t)> actionsRun = [](int32_t) { return true; };

private:
    std::filesystem::path Folder(const std::string& user) const { return dir.path() / user; }

    TDateTime now_ = 0;
    std::string user_;
    ClockOverride clock_;
};

inline TScheduleInfo Reminder(const std::string& caption, TDateTime start,
                              TScheduleRecurringKind kind = srkNone, int32_t count = 1)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = caption;
    info.StartTime = start;
    info.isUseTime = true;
    info.RecurringKind = kind;
    info.RecurringCount = count;
    info.RecurringConfig = kDefaultRecurringConfig;
    info.RecurringItemKind = 1;
    info.Actions = "ActionName=Action_Win_Default";
    return info;
}

} // namespace almanest::test
