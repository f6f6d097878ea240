// Tests of the session's calendar page in the main window: log-on loads the user's holidays (copied from the
// program folder when the user has none) and embeds the page in the calendar slot, the main loop's calls
// reach it, and closing the data takes it down.
#include "store/holidays/Holidays.h"
#include "ui/ProgramFixture.h"
#include "ui/calendar/CalendarGrid.h"
#include "ui/calendar/CalendarPage.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <gmock/gmock.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;

class MainWindowCalendarPageTest : public test::ProgramTest {
protected:
    void TearDown() override
    {
        program_.reset();
        g_Holidays.Clear();
        g_HolidayStates.Clear();
        ProgramTest::TearDown();
    }

    ClockOverride clock_{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)};
    std::unique_ptr<TAlmanestProgram> program_;
};

TEST_F(MainWindowCalendarPageTest, LogOnLoadsTheHolidaysAndEmbedsThePage)
{
    ASSERT_TRUE(
        WriteHolidayFile(fs::path(g_AppPath) / kHolidaysFileName, StringList{"12.24=Caption=平安夜"}));
    AddAccount("甲", "", true);
    program_ = NewProgram();
    ASSERT_TRUE(program_->Login());
    TFrmAlmanest3& window = program_->MainWindow();

    EXPECT_TRUE(fs::exists(fs::path(g_DefaultDataPath) / "甲" / kHolidaysFileName));
    QPointer<CalendarPage> page = window.CalendarPageWidget();
    ASSERT_NE(page, nullptr);
    window.ShowPage(mpCalendar);
    EXPECT_TRUE(page->isVisibleTo(&window));
    EXPECT_TRUE(window.Action(QStringLiteral("actTools_Holidays"))->isEnabled());
    const TlkCalendar& grid = page->Grid();
    EXPECT_EQ(grid.Holiday_Solar().Texts(), std::vector<std::string>{"12.24=Caption=平安夜"});

    window.GotoCalendarDate(EncodeDate(2027, 1, 2));
    EXPECT_EQ(grid.CalYear(), 2027);
    window.ShowCalendarDateLabels(EncodeDate(2027, 1, 2));
    EXPECT_EQ(page->DateLabel()->text(), QStringLiteral("2027年1月2日 星期六"));

    window.CloseUserData();
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(window.CalendarPageWidget(), nullptr);
    EXPECT_FALSE(window.Action(QStringLiteral("actTools_Holidays"))->isEnabled());
}

} // namespace
} // namespace almanest
