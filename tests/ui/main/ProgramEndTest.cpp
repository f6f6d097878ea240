// Scenario tests of the end of the assembled program in the middle of a burst of alerts: the real main
// window, encrypted store, main loop and action queue, with a run-program action recorded by the fake
// launcher and a fixed clock. A thousand date-only and a thousand confirmation-needing reminders alert at
// midnight; half a second later the program ends, however it ends, and starts again. Every alert's actions
// run exactly once over the two runs. And with hundreds of pop-ups open, the program's own close puts off
// each one's reminder as closing the pop-up does.
#include "foundation/text/StringRoutines.h"
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/LoginDialog.h"

#include <QAction>
#include <csignal>
#include <map>

namespace almanest {
namespace {

namespace fs = std::filesystem;

const TDateTime kMidnight = EncodeDateTime(2026, 12, 17, 0, 0, 0, 0);
constexpr TDateTime kSecond = 1.0 / 86400;
constexpr int kRemindersOfEachKind = 1000;
constexpr int kPopups = 300;
const std::string kUser = "甲";
const std::string kPassword = "口令";

enum class Ending { ExitCommand, LogOff, Terminate, HangUp, Interrupt, Kill };

std::string NameOf(Ending ending)
{
    switch (ending) {
    case Ending::ExitCommand:
        return "ExitCommand";
    case Ending::LogOff:
        return "LogOff";
    case Ending::Terminate:
        return "SIGTERM";
    case Ending::HangUp:
        return "SIGHUP";
    case Ending::Interrupt:
        return "SIGINT";
    case Ending::Kill:
        return "Kill";
    }
    return {};
}

// Runs /bin/true with the reminder's caption as its argument: the launcher's record names the alert.
TScheduleInfo RecordedReminder(int number, bool dateOnly)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = "R" + std::to_string(number);
    info.Parent = kRootGroupId;
    info.StartTime = kMidnight;
    info.isUseTime = !dateOnly;
    info.isOverdueRemind = !dateOnly;
    info.Enabled = true;
    info.Actions = std::string("ActionName=Action_Sys_RunExe") + std::string(kActionParamsSeparator) +
                   "FileName=/bin/true" + std::string(kActionParamsSeparator) + "RunParams=" + info.Caption;
    return info;
}

std::vector<TScheduleInfo> BurstReminders()
{
    std::vector<TScheduleInfo> reminders;
    for (int i = 0; i < 2 * kRemindersOfEachKind; ++i)
        reminders.push_back(RecordedReminder(i, i < kRemindersOfEachKind));
    return reminders;
}

// Reminders that need confirmation and open the default pop-up at midnight: closing it puts them off.
std::vector<TScheduleInfo> PopupReminders()
{
    std::vector<TScheduleInfo> reminders;
    for (int i = 0; i < kPopups; ++i) {
        TScheduleInfo& info = reminders.emplace_back();
        InitScheduleInfo(info);
        info.Caption = "P" + std::to_string(i);
        info.Parent = kRootGroupId;
        info.StartTime = kMidnight;
        info.isUseTime = true;
        info.isOverdueRemind = true;
        info.Enabled = true;
        info.Actions = "ActionName=Action_Win_Default";
    }
    return reminders;
}

class ProgramEndTest : public test::ProgramTest, public ::testing::WithParamInterface<Ending> {
protected:
    // The user's reminders, stored straight into the database before the program starts.
    void StoreReminders(std::vector<TScheduleInfo> reminders)
    {
        TRemindDB db(SchemaFileLoader(test::ShippedSchemaFile()));
        db.SetPassword(kPassword);
        db.Open(UserFolder(), Now());
        db.Database().Execute("PRAGMA synchronous = OFF");
        for (TScheduleInfo& info : reminders) {
            UpdateNextTrigger(info, Now());
            ASSERT_TRUE(db.Reminders().SaveReminder(true, info));
        }
        db.Close();
    }

    static fs::path UserFolder() { return fs::path(g_DefaultDataPath) / kUser; }

    void TickSeconds(TDateTime from, int count)
    {
        for (int i = 0; i < count; ++i) {
            clock_.Set(from + i * kSecond);
            program_->MainWindow().MainTimerTick();
        }
    }

    // The runs the launcher recorded so far, added to the counts of each alert.
    void CountRuns()
    {
        for (const ProcessStart& start : launcher_->started())
            ++runs_[start.arguments.at(0)];
    }

    int Launched() const { return static_cast<int>(launcher_->started().size()); }

    // Turns of the event loop until the queue of actions stays empty.
    void RunQueuedActions()
    {
        int quietTurns = 0;
        for (int turn = 0; turn < 100000 && quietTurns < 20; ++turn) {
            const int before = Launched();
            QCoreApplication::processEvents();
            quietTurns = Launched() == before ? quietTurns + 1 : 0;
        }
    }

    void End(Ending ending)
    {
        TFrmAlmanest3& window = program_->MainWindow();
        switch (ending) {
        case Ending::ExitCommand:
            window.Action(QStringLiteral("actFile_Exit"))->trigger();
            break;
        case Ending::LogOff: {
            test::DialogScript script;
            script.Then<TFrmUserLogin>([](TFrmUserLogin& login) { login.reject(); });
            window.Action(QStringLiteral("actFile_Logoff"))->trigger();
            break;
        }
        case Ending::Terminate:
        case Ending::HangUp:
        case Ending::Interrupt:
            std::raise(ending == Ending::Terminate ? SIGTERM : ending == Ending::HangUp ? SIGHUP : SIGINT);
            for (int turn = 0; turn < 1000 && quits_ == 0; ++turn)
                QCoreApplication::processEvents();
            break;
        case Ending::Kill:
            KillNow();
            return;
        }
        EXPECT_EQ(quits_, 1);
        // The closed windows go before the program whose services they work with.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CountRuns();
        program_.reset();
    }

    // What a kill leaves: the files as they are now. The program's own close afterwards is undone.
    void KillNow()
    {
        const fs::path snapshot = scratch_.path() / "snapshot";
        fs::copy(UserFolder(), snapshot, fs::copy_options::recursive);
        CountRuns();
        program_.reset();
        fs::remove_all(UserFolder());
        fs::copy(snapshot, UserFolder(), fs::copy_options::recursive);
    }

    test::ScratchDir scratch_;
    ClockOverride clock_{kMidnight - 2 * kSecond};
    std::map<std::string, int> runs_;
};

TEST_P(ProgramEndTest, EveryAlertOfABurstRunsItsActionsOnceOverTheEndAndTheNextStart)
{
    AddAccount(kUser, kPassword, true);
    StoreReminders(BurstReminders());
    StartProgram();
    TickSeconds(kMidnight - 2 * kSecond, 3);
    // The first turn of the loop after the burst runs some of the chains; the program ends half a second
    // after midnight with the rest waiting.
    for (int turn = 0; turn < 100 && Launched() == 0; ++turn)
        QCoreApplication::processEvents();
    const int beforeTheEnd = Launched();
    ASSERT_GT(beforeTheEnd, 0);
    ASSERT_LT(beforeTheEnd, 2 * kRemindersOfEachKind) << "the burst must still be under way";
    clock_.Set(kMidnight + kSecond / 2);
    End(GetParam());

    StartProgram();
    TickSeconds(kMidnight + 5 * kSecond, 2);
    RunQueuedActions();
    CountRuns();

    ASSERT_EQ(runs_.size(), static_cast<std::size_t>(2 * kRemindersOfEachKind));
    for (const auto& [caption, count] : runs_)
        ASSERT_EQ(count, 1) << caption;
    // Nothing fires again later that day.
    program_->MainWindow().CloseUserData();
    program_.reset();
    runs_.clear();
    StartProgram();
    TickSeconds(kMidnight + 60 * kSecond, 2);
    RunQueuedActions();
    EXPECT_EQ(Launched(), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, ProgramEndTest,
                         ::testing::Values(Ending::ExitCommand, Ending::LogOff, Ending::Terminate,
                                           Ending::HangUp, Ending::Interrupt, Ending::Kill),
                         [](const ::testing::TestParamInfo<Ending>& info) { return NameOf(info.param); });

class OpenPopupsAtTheEndTest : public ProgramEndTest {
protected:
    // The burst at midnight, until every pop-up is open and every chain that opened one has run.
    void OpenAllPopups()
    {
        TickSeconds(kMidnight - 2 * kSecond, 3);
        const TTodayListKeeper& today = program_->MainWindow().RemindDB().Today();
        for (int turn = 0; turn < 100000 && (VisibleDefaultPopups() < kPopups || today.HeldAlertCount() > 0);
             ++turn)
            QCoreApplication::processEvents();
    }

    // The reminder's row with its remind-later moment.
    TScheduleInfo Stored(int popup)
    {
        TReminderRows& rows = program_->MainWindow().RemindDB().Reminders();
        TScheduleInfo info;
        rows.ReadReminderByCaption("P" + std::to_string(popup), info);
        rows.ReadReminderById(info.ID, info);
        return info;
    }
};

TEST_P(OpenPopupsAtTheEndTest, EachOpenPopupPutsItsReminderOffAsItsClosingDoes)
{
    AddAccount(kUser, kPassword, true);
    StoreReminders(PopupReminders());
    StartProgram();
    OpenAllPopups();
    ASSERT_EQ(VisibleDefaultPopups(), kPopups);
    const TDateTime closed = kMidnight + 10 * kSecond;
    clock_.Set(closed);
    End(GetParam());

    StartProgram();
    // Each alert at midnight counts once, and the pop-up's "5分钟" count from the close.
    const TDateTime remindLater = closed + 5 * 60 * kSecond;
    for (int i = 0; i < kPopups; ++i) {
        const TScheduleInfo info = Stored(i);
        ASSERT_TRUE(info.isSnooze) << info.Caption;
        ASSERT_EQ(DateTimeToSeconds(info.NextAdvanceTrigger), DateTimeToSeconds(remindLater)) << info.Caption;
        ASSERT_EQ(DateTimeToSeconds(info.LastTriggered), DateTimeToSeconds(closed)) << info.Caption;
        ASSERT_EQ(info.TriggerCount, 1) << info.Caption;
        ASSERT_EQ(info.Parent, static_cast<uint32_t>(kRootGroupId)) << info.Caption;
    }
    // Nothing shows again before then; then every pop-up does, once.
    TickSeconds(closed + kSecond, 2);
    EXPECT_EQ(VisibleDefaultPopups(), 0);
    TickSeconds(remindLater, 2);
    for (int turn = 0; turn < 100000 && VisibleDefaultPopups() < kPopups; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(VisibleDefaultPopups(), kPopups);
}

INSTANTIATE_TEST_SUITE_P(Endings, OpenPopupsAtTheEndTest,
                         ::testing::Values(Ending::ExitCommand, Ending::LogOff, Ending::Terminate),
                         [](const ::testing::TestParamInfo<Ending>& info) { return NameOf(info.param); });

} // namespace
} // namespace almanest
