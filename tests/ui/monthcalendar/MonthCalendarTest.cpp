// Tests of the month calendar control: selection by keys, mouse, month buttons, year and month input, and
// the lunar texts it shows.
#include "ui/monthcalendar/MonthCalendar.h"

#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Exercises the month calendar as a widget: keys, mouse, month buttons, month menu and year edit
// are worked as a user would, and the resulting date and signals are checked. The changed signal
// reports a new value, while calendarClicked reports that a day was chosen, by Enter or by
// releasing the mouse button over a day. The fixture counts both, and sets the clock to 10
// February 2024, 10:00, which becomes the calendar's starting date. Lunar texts belong to the
// month on display, so several tests turn the month and read them again.
class MonthCalendarTest : public testing::Test {
protected:
    // The day must be on the grid now shown, because the cell found for it is dereferenced.
    QPoint CellCentre(TDateTime day) const
    {
        return calendar.Layout().DayCell(*calendar.Grid().CellOfDate(day)).center();
    }
    // Takes the calendar as an argument so that a test with two of them can ask either one.
    QString LunarTextOf(const TlkMonthCalendar& shown, TDateTime day) const
    {
        return shown.LunarText(*shown.Grid().CellOfDate(day));
    }

    MonthCalendarTest()
    {
        QObject::connect(&calendar, &TlkMonthCalendar::changed, [this] { ++changes; });
        QObject::connect(&calendar, &TlkMonthCalendar::calendarClicked, [this] { ++clicks; });
    }

    // Declared before the calendar, which reads the time while it is being built.
    ClockOverride clock{EncodeDateTime(2024, 2, 10, 10, 0, 0, 0)};
    TlkMonthCalendar calendar;
    int changes = 0;
    int clicks = 0;
};

TEST_F(MonthCalendarTest, StartsOnNowWithLunarTextsUnderTheDays)
{
    EXPECT_EQ(calendar.Date(), EncodeDateTime(2024, 2, 10, 10, 0, 0, 0));
    EXPECT_EQ(calendar.CalStyle(), csBottom);
    EXPECT_EQ(calendar.size(), QSize(300, 210));
    // Three kinds of text are covered: the first day of a lunar month shows the month's name, the
    // day of a solar term shows the term, and another day shows its number, here the 15th, 14 days
    // after the 10th.
    EXPECT_EQ(LunarTextOf(calendar, EncodeDate(2024, 2, 10)), "一月");
    EXPECT_EQ(LunarTextOf(calendar, EncodeDate(2024, 2, 4)), "立春");
    EXPECT_EQ(LunarTextOf(calendar, EncodeDate(2024, 2, 24)), "十五");
    ASSERT_NE(calendar.findChild<QToolButton*>("ButtonPrevMonth"), nullptr);
    ASSERT_NE(calendar.findChild<QSpinBox*>("SpinEditYear"), nullptr);
    // The year edit exists from the start, but it stays hidden until the year in the title is
    // clicked.
    EXPECT_FALSE(calendar.IsYearEditShown());
}

struct KeyCase {
    TDateTime from;
    int key;
    TDateTime to;
};

// Uses WithParamInterface because MonthCalendarTest already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class MonthCalendarKeyTest : public MonthCalendarTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(MonthCalendarKeyTest, MovesTheSelection)
{
    const KeyCase& c = GetParam();
    calendar.SetDate(c.from);
    // The SetDate above raised changed itself, so the count restarts before the key.
    changes = 0;
    QTest::keyClick(&calendar, static_cast<Qt::Key>(c.key));
    EXPECT_EQ(calendar.Date(), c.to);
    EXPECT_EQ(changes, 1);
    // Moving the selection by key is not a choice of a day, so it must not be reported as a click.
    EXPECT_EQ(clicks, 0);
}

// Both 31 January plus a month and 31 March minus a month are cut to 29 February 2024. Up and Down
// move seven days and cross the month's end: 25 February and 3 March lead to each other.
INSTANTIATE_TEST_SUITE_P(
    Keys, MonthCalendarKeyTest,
    testing::Values(KeyCase{EncodeDate(2024, 1, 15), Qt::Key_End, EncodeDate(2024, 1, 31)},
                    KeyCase{EncodeDate(2024, 1, 31), Qt::Key_PageDown, EncodeDate(2024, 2, 29)},
                    KeyCase{EncodeDate(2024, 3, 31), Qt::Key_PageUp, EncodeDate(2024, 2, 29)},
                    KeyCase{EncodeDate(2024, 1, 15), Qt::Key_Home, EncodeDate(2024, 1, 1)},
                    KeyCase{EncodeDate(2024, 3, 1), Qt::Key_Left, EncodeDate(2024, 2, 29)},
                    KeyCase{EncodeDate(2024, 2, 29), Qt::Key_Right, EncodeDate(2024, 3, 1)},
                    KeyCase{EncodeDate(2024, 3, 3), Qt::Key_Up, EncodeDate(2024, 2, 25)},
                    KeyCase{EncodeDate(2024, 2, 25), Qt::Key_Down, EncodeDate(2024, 3, 3)}));

TEST_F(MonthCalendarTest, EnterIsAClickAndKeysWithShiftAreLeftAlone)
{
    QTest::keyClick(&calendar, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    const TDateTime before = calendar.Date();
    // Without Shift this key would move the date to 10 March.
    QTest::keyClick(&calendar, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_EQ(calendar.Date(), before);
    EXPECT_EQ(changes, 0);
}

TEST_F(MonthCalendarTest, ClickOnADaySelectsItKeepingTheTimeOfDay)
{
    // A cell stands for a whole day, so the 10:00 has to be carried over from the old value.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, CellCentre(EncodeDate(2024, 2, 20)));
    EXPECT_EQ(calendar.Date(), EncodeDateTime(2024, 2, 20, 10, 0, 0, 0));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(MonthCalendarTest, ClickOnATrailingDayShowsItsMonthWithItsLunarTexts)
{
    // 5 March is shown at the end of February's grid. Selecting it turns the grid to March, and
    // the lunar texts must be worked out again for the new month.
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, CellCentre(EncodeDate(2024, 3, 5)));
    EXPECT_EQ(calendar.Grid().Month(), 3);
    EXPECT_EQ(LunarTextOf(calendar, EncodeDate(2024, 3, 5)), "惊蛰");
    EXPECT_EQ(LunarTextOf(calendar, EncodeDate(2024, 3, 10)), "二月");
}

TEST_F(MonthCalendarTest, DragSelectsTheDayWhereTheButtonIsReleased)
{
    QTest::mousePress(&calendar, Qt::LeftButton, {}, CellCentre(EncodeDate(2024, 2, 12)));
    // A move with the button held shifts only the pending day; the date itself waits for the
    // release.
    QTest::mouseMove(&calendar, CellCentre(EncodeDate(2024, 2, 14)));
    EXPECT_EQ(changes, 0) << "the date changes only at the release";
    QTest::mouseRelease(&calendar, Qt::LeftButton, {}, CellCentre(EncodeDate(2024, 2, 14)));
    EXPECT_EQ(DateOf(calendar.Date()), EncodeDate(2024, 2, 14));
    EXPECT_EQ(clicks, 1);
}

TEST_F(MonthCalendarTest, ReleaseOutsideTheDaysSelectsTheLastDayUnderTheMouseWithoutAClick)
{
    QTest::mousePress(&calendar, Qt::LeftButton, {}, CellCentre(EncodeDate(2024, 2, 12)));
    QTest::mouseMove(&calendar, QPoint(150, 10)); // over the title: the pending day stays
    // The pending 12th still becomes the date, but with no day under the mouse the release is not
    // a click.
    QTest::mouseRelease(&calendar, Qt::LeftButton, {}, QPoint(150, 10));
    EXPECT_EQ(DateOf(calendar.Date()), EncodeDate(2024, 2, 12));
    EXPECT_EQ(clicks, 0);
}

TEST_F(MonthCalendarTest, MonthButtonsAndMenuChangeTheMonth)
{
    calendar.SetDate(EncodeDate(2024, 1, 31));
    calendar.findChild<QToolButton*>("ButtonNextMonth")->click();
    EXPECT_EQ(calendar.Date(), EncodeDate(2024, 2, 29));
    // The day lost on the way forward does not come back: 31 January became 29 February, and a
    // month before that is 29 January.
    calendar.findChild<QToolButton*>("ButtonPrevMonth")->click();
    EXPECT_EQ(calendar.Date(), EncodeDate(2024, 1, 29));
    const QList<QAction*> months = calendar.MonthMenu()->actions();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months[3]->text(), "四月");
    // The menu's entries are in month order from index 0, so index 3 is April.
    months[3]->trigger();
    EXPECT_EQ(calendar.Date(), EncodeDate(2024, 4, 29));
    changes = 0;
    months[3]->trigger();
    EXPECT_EQ(changes, 0) << "already that month";
}

TEST_F(MonthCalendarTest, YearEditStepsAndTakesATypedYear)
{
    calendar.SetDate(EncodeDate(2024, 2, 29));
    calendar.show();
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, calendar.YearTextRect().center());
    ASSERT_TRUE(calendar.IsYearEditShown());
    auto* spin = calendar.findChild<QSpinBox*>("SpinEditYear");
    EXPECT_EQ(spin->value(), 2024);
    // 2025 has no 29 February, so the day is cut to the 28th. It stays the 28th in the leap year
    // 2028 below, because the earlier day is not remembered.
    spin->stepUp();
    EXPECT_EQ(calendar.Date(), EncodeDate(2025, 2, 28));
    EXPECT_EQ(spin->value(), 2025);
    // A spin box keeps its text in an inner QLineEdit, reached here as a child widget; Return then
    // confirms the typed year.
    auto* typed = spin->findChild<QLineEdit*>();
    ASSERT_NE(typed, nullptr);
    typed->setText("2028");
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(calendar.Date(), EncodeDate(2028, 2, 28));
    QTest::mouseClick(&calendar, Qt::LeftButton, {}, CellCentre(EncodeDate(2028, 2, 10)));
    EXPECT_FALSE(calendar.IsYearEditShown()) << "a press on the days hides the year edit";
}

TEST_F(MonthCalendarTest, SettingTheSameDateChangesNothing)
{
    calendar.SetDate(calendar.Date());
    EXPECT_EQ(changes, 0);
    // Dropping the 10:00 gives midnight of the same day. The selected cell is the same, but the
    // value differs and must be signalled.
    calendar.SetDate(DateOf(calendar.Date()));
    EXPECT_EQ(changes, 1) << "another time of day is another value";
}

TEST_F(MonthCalendarTest, StyleChangeToLunarComputesTheTextsOfTheShownMonth)
{
    calendar.SetCalStyle(csNone);
    // The month is turned while the style has no lunar texts, so the switch to csRight below must
    // compute them for December without another SetDate.
    calendar.SetDate(EncodeDate(2024, 12, 1));
    EXPECT_EQ(LunarTextOf(calendar, EncodeDate(2024, 12, 21)), "");
    calendar.SetCalStyle(csRight);
    EXPECT_EQ(LunarTextOf(calendar, EncodeDate(2024, 12, 21)), "冬至");
}

TEST_F(MonthCalendarTest, TwoCalendarsShowTheLunarTextsOfTheirOwnMonths)
{
    TlkMonthCalendar march;
    march.SetDate(EncodeDate(2024, 3, 1));
    EXPECT_EQ(LunarTextOf(calendar, EncodeDate(2024, 2, 10)), "一月");
    EXPECT_EQ(LunarTextOf(march, EncodeDate(2024, 3, 10)), "二月");
    // Asked again after the other calendar has given its texts, which would fail if both shared
    // the texts of one month.
    EXPECT_EQ(LunarTextOf(calendar, EncodeDate(2024, 2, 10)), "一月");
}

TEST_F(MonthCalendarTest, PaintsWithEveryStyle)
{
    for (const TlkCalStyle style : {csBottom, csRight, csNone}) {
        calendar.SetCalStyle(style);
        const QImage picture = calendar.grab().toImage();
        // Changing the style redraws within the same area; it does not resize the control.
        EXPECT_EQ(picture.size(), QSize(300, 210));
        const QRect selected = calendar.Layout().DayCell(*calendar.Grid().CellOfDate(calendar.Date()));
        // Samples a pixel near the lower left corner of the selected cell, which must show the
        // fill colour in each style.
        EXPECT_EQ(QColor(picture.pixel(selected.left() + 2, selected.bottom() - 1)),
                  calendar.CalColors().TitleBackColor)
            << "the selected day is filled";
    }
}

} // namespace
} // namespace almanest
