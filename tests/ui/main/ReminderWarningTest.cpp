// Scenario test of the assembled program with a reminder that warns ahead: the real main window, the real
// encrypted database and the real main loop, with only the clock faked. The warning and the occurrence each
// open their pop-up, on the first day and on the next.
#include "foundation/reminders/ScheduleInfo.h"
#include "ui/ProgramFixture.h"

namespace almanest {
namespace {

TDateTime At(int day, int hour, int minute)
{
    return EncodeDateTime(2026, 12, day, hour, minute, 0, 0);
}

class ReminderWarningTest : public test::ProgramTest {
protected:
    // Ticks of the main loop, one a second around `moment`, with the events they post handled; the pop-ups
    // they open are counted and closed.
    int PopupsAround(TDateTime moment)
    {
        for (int second = -2; second <= 2; ++second) {
            clock_.Set(moment + second / 86400.0);
            program_->MainWindow().MainTimerTick();
            QCoreApplication::processEvents();
        }
        const int popups = VisibleDefaultPopups();
        CloseLeftWindows();
        return popups;
    }

    ClockOverride clock_{At(16, 6, 50)};
};

TEST_F(ReminderWarningTest, ADailyReminderWarnsAnHourAheadAndStillAlertsAtItsTime)
{
    LogIn();
    TScheduleInfo info = OneTimeReminder("晨会", At(1, 8, 0));
    info.RecurringKind = srkDaily;
    info.RecurringCount = 1;
    info.isAdvance = true;
    info.AdvanceKind = srkHourly;
    info.AdvanceCount = 1;
    StoreReminder(info);

    EXPECT_EQ(PopupsAround(At(16, 7, 0)), 1) << "the warning";
    EXPECT_EQ(PopupsAround(At(16, 8, 0)), 1) << "the occurrence";
    EXPECT_EQ(PopupsAround(At(16, 12, 0)), 0);
    EXPECT_EQ(PopupsAround(At(17, 7, 0)), 1) << "the next day's warning";
    EXPECT_EQ(PopupsAround(At(17, 8, 0)), 1) << "the next day's occurrence";
}

} // namespace
} // namespace almanest
