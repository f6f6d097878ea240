// Tests of the calendar grid: the day layout of a month, the geometry of its cells, the contents of day cells
// (lunar texts, terms, holidays with anniversaries, reminders and diary links), the date operations, the
// selection and the links.
#include "ui/calendar/CalendarGrid.h"

#include "foundation/settings/IniKeys.h"
#include "support/AppPathsSandbox.h"
#include "support/HostileTexts.h"
#include "ui/widgets/FlatHint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Tests the calendar in layers. The month object maps days to columns and rows, the geometry
// object maps cells and text lines to pixels, and the widget joins both with holiday, reminder and
// diary lists. The widget tests share a fixture that fixes the clock at 10 February 2024, fills
// the lists and counts the signals. Most helpers find a cell from the day number alone, so the
// grid must already show the month in question.
struct LayoutCase {
    const char* name;
    // A startOfWeek of 0 puts Sunday in column 1, and 1 puts Monday there.
    int year, month, startOfWeek;
    // The day number that column 1 of row 1 would have, zero or negative when it lies before the
    // month. With the 1st in column 4 it is 1 - 3 = -2.
    int offset;
    int firstColumn; // the column of the 1st in row 1
    // Row 6 starts at offset + 35. For May 2024 that is 33, past the 31st, so the row is empty;
    // for June 2024 it is 30, so the row still holds a day.
    bool row6Empty;
};

class CalendarGridMonthTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(CalendarGridMonthTest, PlacesTheFirstAndTheLastRow)
{
    const LayoutCase& c = GetParam();
    const CalendarGridMonth month(c.year, c.month, c.startOfWeek);
    EXPECT_EQ(month.FirstCellOffset(), c.offset);
    EXPECT_EQ(month.ColumnOfDay(1), c.firstColumn);
    EXPECT_EQ(month.RowOfDay(1), 1);
    EXPECT_EQ(month.DateOfCell(c.firstColumn, 1), EncodeDate(c.year, c.month, 1));
    for (int column = 1; column < c.firstColumn; ++column) {
        EXPECT_FALSE(month.DateOfCell(column, 1)) << column;
    }
    const int last = month.DaysInMonth();
    // Goes from the day to its cell and back to the date, so the two mappings must be inverses at
    // the end of the month as well.
    EXPECT_EQ(month.DateOfCell(month.ColumnOfDay(last), month.RowOfDay(last)),
              EncodeDate(c.year, c.month, last));
    // The week label and the dates of row 6 must vanish together.
    EXPECT_EQ(!month.WeekNumberOfRow(6).has_value(), c.row6Empty);
    EXPECT_EQ(!month.DateOfCell(1, 6).has_value(), c.row6Empty);
}

INSTANTIATE_TEST_SUITE_P(Cases, CalendarGridMonthTest,
                         testing::Values(LayoutCase{"May2024SundayFirst", 2024, 5, 0, -2, 4, true},
                                         LayoutCase{"June2024StartsOnSaturday", 2024, 6, 0, -5, 7, false},
                                         LayoutCase{"September2024StartsOnSunday", 2024, 9, 0, 1, 1, true},
                                         // Row 6 would start the day after the 31st: no days, no week label.
                                         LayoutCase{"August2024EndsOnSaturday", 2024, 8, 0, -3, 5, true},
                                         LayoutCase{"May2024MondayFirst", 2024, 5, 1, -1, 3, true},
                                         LayoutCase{"September2024MondayFirst", 2024, 9, 1, -5, 7, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarGridMonthTest, WeekdaysAndWeekNumbers)
{
    const CalendarGridMonth sundayFirst(2024, 5, 0);
    // Weekdays count from Sunday as 0 whatever the first column is, so with Monday first it is
    // column 7 that gives 0.
    EXPECT_EQ(sundayFirst.WeekdayOfColumn(1), 0);
    EXPECT_EQ(sundayFirst.WeekdayOfColumn(7), 6);
    EXPECT_EQ(sundayFirst.WeekNumberOfRow(1), 18); // 2024-04-28 .. 05-04: the ISO week of Monday 04-29
    EXPECT_EQ(CalendarGridMonth(2024, 5, 1).WeekdayOfColumn(7), 0);
    // An ISO week belongs to the year of its Thursday. This Monday's Thursday is 2 January 2025,
    // so it is in week 1.
    EXPECT_EQ(IsoWeekNumber(EncodeDate(2024, 12, 30)), 1);
    // This Sunday closes the week whose Thursday is 31 December 2020, so it counts as week 53 of
    // 2020.
    EXPECT_EQ(IsoWeekNumber(EncodeDate(2021, 1, 3)), 53);
    EXPECT_EQ(IsoWeekNumber(EncodeDate(2024, 5, 12)), 19);
}

TEST(CalendarGridGeometryTest, CellsLinesAndPicture)
{
    // A label column of 30 and seven day columns of 50, each after a 1 pixel line, take 30 + 7 *
    // 51 = 387 of the 388 pixels. In height, 20 + 6 * 26 = 176 of 177 are used.
    const CalendarGridGeometry geometry(QSize(388, 177));
    EXPECT_EQ(geometry.DayColumnWidth(), 50);
    EXPECT_EQ(geometry.WeekRowHeight(), 25);
    EXPECT_EQ(geometry.CellRect({0, 0}), QRect(0, 0, 30, 20));
    EXPECT_EQ(geometry.CellRect({1, 1}), QRect(31, 21, 50, 25));
    EXPECT_EQ(geometry.CellRect({7, 6}), QRect(31 + 6 * 51, 21 + 5 * 26, 50, 25));
    EXPECT_EQ(geometry.CellAt({40, 30}), (CalendarCell{1, 1}));
    // The label column covers x from 0 to 29, so x = 30 is the line beside it and belongs to no
    // cell.
    EXPECT_FALSE(geometry.CellAt({30, 30})); // on a grid line
    EXPECT_EQ(geometry.LineAt({1, 1}, {40, 21 + 2 + 15}, 14), 1);
    EXPECT_EQ(geometry.BackgroundOrigin(), QPoint(0, 0));
    EXPECT_EQ(CalendarGridGeometry(QSize(627, 450)).BackgroundOrigin(), QPoint(100, 100));
}

class CalendarGridTest : public testing::Test {
protected:
    CalendarGridTest()
    {
        // Large enough for the fixture's day lines to fit their cells, so the clicks can reach
        // them and no hint is needed.
        grid.resize(700, 600);
        QObject::connect(&grid, &TlkCalendar::changed, [this] { ++changes; });
        QObject::connect(&grid, &TlkCalendar::yearBeforeChange, [this](int year) { years.push_back(year); });
        QObject::connect(&grid, &TlkCalendar::anchorClicked,
                         [this](const QString& url) { anchors.push_back(url); });
        QObject::connect(&grid, &TlkCalendar::cellSelected, [this](int, int) { ++selections; });
        // An entry's key is month.day, read in the lunar calendar for this list.
        grid.SetHoliday_Lunar({"1.1=Caption=春节,isLunar=1,Icon=13", "8.15=Caption=中秋节,isLunar=1"});
        // A key with the month alone takes its day from Week and Day: Week=2,Day=7 is the second
        // Sunday and Week=4,Day=4 the fourth Thursday. The anniversary is counted from StartYear.
        grid.SetHoliday_Solar({"5=Week=2,Day=7,Caption=母亲节,StartYear=1914",
                               "11=Week=4,Day=4,Caption=感恩节,StartYear=1901",
                               "10.1=Caption=国庆节,StartYear=2030", "2.14=Caption=情人节,StartYear=2024",
                               "2.10=Caption=关掉的节日,Enabled=0"});
        // Enabled=0 does not hide a line of this list: the test of today's cell expects 开会, while
        // the solar entry with Enabled=0 must be absent. The Url value keeps its own equals sign.
        grid.SetHoliday_Other({"2.10=Caption=开会,Url=ID=12,Enabled=0"});
        grid.SetDayBook_List({"2.10=Caption=日记,Url=DAYBOOKID=20240210"});
    }

    // Moves the grid to the date first, because DayCell answers for the month on show. The cell is
    // then read without a check, since a day of that month has one. The grid stays on the new date
    // afterwards.
    std::vector<std::string> CaptionsOf(TDateTime date)
    {
        grid.GotoDate(date);
        const CalendarGridMonth& month = grid.Month();
        int year = 0, m = 0, day = 0;
        DecodeDate(date, year, m, day);
        std::vector<std::string> captions;
        const std::optional<CalendarDayCell> cell =
            grid.DayCell({month.ColumnOfDay(day), month.RowOfDay(day)});
        for (const CalendarDayItem& item : cell->Items) {
            captions.push_back(item.Caption);
        }
        return captions;
    }

    QPoint LineCentre(TDateTime date, int line) const
    {
        int year = 0, month = 0, day = 0;
        DecodeDate(date, year, month, day);
        const CalendarCell cell{grid.Month().ColumnOfDay(day), grid.Month().RowOfDay(day)};
        return grid.Geometry().LineRect(cell, line, grid.LineHeight()).center();
    }

    // Members are built in the order of declaration, so the clock must stay above the grid for the
    // grid to start on this date.
    ClockOverride clock{EncodeDateTime(2024, 2, 10, 10, 0, 0, 0)};
    TlkCalendar grid;
    int changes = 0;
    int selections = 0;
    std::vector<int> years;
    std::vector<QString> anchors;
};

TEST_F(CalendarGridTest, StartsTodayWithTheDefaults)
{
    EXPECT_EQ(grid.Date(), EncodeDate(2024, 2, 10));
    EXPECT_TRUE(grid.CalUseCurrentDate());
    EXPECT_EQ(grid.CalStartOfWeek(), 0);
    EXPECT_EQ(grid.TermList().Count(), 24u);
    EXPECT_EQ(grid.HeaderText(0), "周次");
    EXPECT_EQ(grid.HeaderText(1), "周日");
    EXPECT_EQ(grid.HeaderText(7), "周六");
    // A fresh calendar is needed here, as the fixture has resized its own.
    EXPECT_EQ(TlkCalendar().size(), QSize(388, 177));
}

TEST_F(CalendarGridTest, TodayCellWithLunarMonthHolidayDiaryAndReminder)
{
    const std::optional<CalendarDayCell> cell = grid.DayCell(grid.SelectedCell());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->Number, "10");
    // This is the first day of a lunar month, so the cell shows the month's name in bold instead
    // of the day.
    EXPECT_EQ(cell->LunarText, "正月");
    EXPECT_TRUE(cell->Bold);
    EXPECT_TRUE(cell->Today);
    EXPECT_EQ(cell->Tone, DayNumberTone::Today);
    // The order is part of the check: lunar holiday, diary, then reminder. The holiday's Url is an
    // empty string and not std::nullopt, so its line is still a link.
    const std::vector<CalendarDayItem> expected = {
        {DayLineSource::Lunar, "春节", std::string(), 13},
        {DayLineSource::DayBook, "日记", std::string("DAYBOOKID=20240210"), std::nullopt},
        {DayLineSource::Other, "开会", std::string("ID=12"), std::nullopt},
    };
    EXPECT_EQ(cell->Items, expected);
}

TEST_F(CalendarGridTest, LunarDaysTermsAndTones)
{
    grid.GotoDate(EncodeDate(2024, 4, 1));
    // Reads the cell anew on each call, so the checks after a setter see its effect. The day must
    // exist in the month on show, since the result is dereferenced at once.
    const auto cellOf = [this](int day) {
        return *grid.DayCell({grid.Month().ColumnOfDay(day), grid.Month().RowOfDay(day)});
    };
    EXPECT_EQ(cellOf(4).LunarText, "廿六");
    // Two Chinese characters of three UTF-8 bytes each and a space make 7 bytes, so the time that
    // follows is not checked.
    EXPECT_EQ(cellOf(4).Items.at(0).Caption.substr(0, 7), "清明 ");
    EXPECT_FALSE(cellOf(4).Items.at(0).Url);
    EXPECT_EQ(cellOf(9).LunarText, "三月"); // 2024-04-09 is 三月初一
    EXPECT_TRUE(cellOf(9).Bold);
    EXPECT_EQ(cellOf(7).Tone, DayNumberTone::Sunday);
    EXPECT_EQ(cellOf(6).Tone, DayNumberTone::Saturday);
    EXPECT_EQ(cellOf(10).Tone, DayNumberTone::Plain);
    // The solar term is the only item of the 4th, so switching terms off empties the cell.
    grid.SetShowHolidayLunarTerm(false);
    EXPECT_TRUE(cellOf(4).Items.empty());
    grid.SetShowHolidy(false);
    EXPECT_TRUE(grid.DayCell(grid.SelectedCell())->Items.empty());
}

TEST_F(CalendarGridTest, HolidaysWithAnniversariesAndWeekRules)
{
    EXPECT_EQ(CaptionsOf(EncodeDate(2024, 5, 12)), (std::vector<std::string>{"母亲节[110周年]"}));
    EXPECT_EQ(CaptionsOf(EncodeDate(2024, 11, 28)), (std::vector<std::string>{"感恩节[123周年]"}));
    EXPECT_TRUE(CaptionsOf(EncodeDate(2024, 10, 1)).empty()); // StartYear 2030
    // In the starting year itself the count would be 0, and the caption gets no suffix; a year
    // later it reads 1.
    EXPECT_EQ(CaptionsOf(EncodeDate(2024, 2, 14)), (std::vector<std::string>{"情人节"}));
    EXPECT_EQ(CaptionsOf(EncodeDate(2025, 2, 14)), (std::vector<std::string>{"情人节[1周年]"}));
    // The entry 8.15 is a lunar date, which falls on 17 September in 2024. Without a StartYear
    // there is no suffix.
    EXPECT_EQ(CaptionsOf(EncodeDate(2024, 9, 17)), (std::vector<std::string>{"中秋节"}));
}

TEST_F(CalendarGridTest, DateOperations)
{
    grid.GotoDate(EncodeDate(2024, 1, 31));
    // Reset after GotoDate, so that only the calls below are counted.
    changes = 0;
    grid.SetCalDay(31);
    EXPECT_EQ(changes, 0); // unchanged
    // February 2024 has no 31st, so changing the month cuts the day to 29. The change also ends
    // following the current date.
    grid.SetCalMonth(2);
    EXPECT_EQ(grid.Date(), EncodeDate(2024, 2, 29));
    EXPECT_FALSE(grid.CalUseCurrentDate());
    EXPECT_EQ(changes, 1);
    grid.SetCalMonth(4);
    // Unlike a change of month, a day that does not exist is refused, not cut: the date stays on
    // the 29th and does not become the 30th.
    grid.SetCalDay(31); // April has 30 days
    EXPECT_EQ(grid.Date(), EncodeDate(2024, 4, 29));
    // A month of 13 and a year of 0 are ignored in the same way.
    grid.SetCalMonth(13);
    grid.SetCalYear(0);
    EXPECT_EQ(grid.Date(), EncodeDate(2024, 4, 29));

    grid.GotoDate(EncodeDate(2024, 2, 29));
    years.clear();
    grid.PrevYear();
    EXPECT_EQ(grid.Date(), EncodeDate(2023, 2, 28));
    // The signal carries the year being entered, not the one being left.
    EXPECT_EQ(years, std::vector<int>{2023});
    EXPECT_EQ(grid.TermList().Text(0), SolarTermLines(2023).Text(0));

    grid.GotoDate(EncodeDate(2023, 12, 31));
    years.clear();
    grid.NextMonth();
    EXPECT_EQ(grid.Date(), EncodeDate(2024, 1, 31));
    // The day is cut from 31 to 29 here, and the step back then gives 29 January: the earlier 31
    // is not remembered.
    grid.NextMonth();
    EXPECT_EQ(grid.Date(), EncodeDate(2024, 2, 29));
    grid.PrevMonth();
    EXPECT_EQ(grid.Date(), EncodeDate(2024, 1, 29));
    // Of the three steps only the first crosses into another year, so there is one signal.
    EXPECT_EQ(years, std::vector<int>{2024});
    EXPECT_EQ(grid.TermList().Text(0), SolarTermLines(2024).Text(0));

    grid.SetCalUseCurrentDate(true);
    EXPECT_EQ(grid.Date(), EncodeDate(2024, 2, 10));
}

TEST_F(CalendarGridTest, StartOfWeekMovesTheColumns)
{
    EXPECT_EQ(grid.SelectedCell(), (CalendarCell{7, 2})); // Saturday 2024-02-10, Sunday first
    // Saturday moves from column 7 to 6, while the 10th stays in row 2.
    grid.SetCalStartOfWeek(1);
    EXPECT_EQ(grid.SelectedCell(), (CalendarCell{6, 2}));
    EXPECT_EQ(grid.HeaderText(1), "周一");
}

TEST_F(CalendarGridTest, ClickSelectsADayAndFollowsLinks)
{
    // Starts on another day of the same month, so that the click has a date to change and
    // LineCentre finds the right cell.
    grid.GotoDate(EncodeDate(2024, 2, 1));
    const TDateTime day = EncodeDate(2024, 2, 10);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, LineCentre(day, 3)); // the reminder line
    EXPECT_EQ(DateOf(grid.Date()), day);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(anchors, std::vector<QString>{"ID=12"});
    // A link with an empty target still sends the signal, with empty text, while the day number
    // below sends none.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                      LineCentre(day, 1)); // lunar holiday: empty target
    EXPECT_EQ(anchors.back(), "");
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, LineCentre(day, 0)); // the day number
    EXPECT_EQ(anchors.size(), 2u);
}

TEST_F(CalendarGridTest, RefusedSelections)
{
    EXPECT_FALSE(grid.SelectDayCell(1, 1)); // empty: February 2024 begins on Thursday
    EXPECT_FALSE(grid.SelectDayCell(0, 2)); // week label
    EXPECT_TRUE(grid.SelectDayCell(5, 1));
    EXPECT_EQ(DateOf(grid.Date()), EncodeDate(2024, 2, 1));
    grid.SetCalReadOnly(true);
    // Column 6 of row 1 is 2 February, a real day, so only the read-only state can refuse it. The
    // refused calls must not send cellSelected, which leaves the count at 1.
    EXPECT_FALSE(grid.SelectDayCell(6, 1));
    EXPECT_EQ(selections, 1);
}

TEST_F(CalendarGridTest, HintWhenTheRowIsTooLow)
{
    const CalendarCell today = grid.SelectedCell();
    EXPECT_TRUE(grid.CellHint(today).isEmpty());
    grid.resize(388, 177);
    // At this size a row is 25 pixels high, too low for the number and three items, so the hint
    // lists all the captions.
    EXPECT_EQ(grid.CellHint(today), "春节\r\n日记\r\n开会");

    // Over the day the program's flat hint shows it; over an empty cell there is no hint.
    const TlkFlatHint flatHint;
    grid.show();
    const QPoint centre = grid.Geometry().CellRect(today).center();
    QTest::mouseMove(&grid, centre);
    // Sending the event directly avoids waiting for the hover delay.
    QHelpEvent help(QEvent::ToolTip, centre, grid.mapToGlobal(centre));
    QApplication::sendEvent(&grid, &help);
    ASSERT_NE(flatHint.hintWindow(), nullptr);
    EXPECT_TRUE(flatHint.hintWindow()->isVisible());
    // The hint window holds plain line feeds, whereas CellHint joins the captions with \r\n.
    EXPECT_EQ(flatHint.hintWindow()->hintText(), "春节\n日记\n开会");
    QTest::mouseMove(&grid, grid.Geometry().CellRect({1, 1}).center()); // before the first of February
    EXPECT_TRUE(grid.toolTip().isEmpty());
    grid.hide();
}

TEST_F(CalendarGridTest, ADayWithMoreLinesThanFitKeepsThemAll)
{
    StringList lines;
    for (int i = 0; i < 40; ++i)
        lines.Add("2.20=Caption=事" + std::to_string(i) + ",Url=ID=" + std::to_string(i));
    grid.SetHoliday_Other(lines);
    const TDateTime day = EncodeDate(2024, 2, 20);
    const CalendarCell cell{grid.Month().ColumnOfDay(20), grid.Month().RowOfDay(20)};

    EXPECT_EQ(grid.DayCell(cell)->Items.size(), 40u);
    // Forty captions have 39 breaks between them, so none is cut off.
    EXPECT_EQ(grid.CellHint(cell).count(QStringLiteral("\r\n")), 39);
    // A taller grid reaches lines that did not fit before.
    grid.resize(700, 60 * grid.LineHeight() * 6);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, LineCentre(day, 30));
    EXPECT_EQ(anchors, std::vector<QString>{"ID=29"});
    // Each row now has room for about 60 lines, more than the 41 needed, so the hint goes away.
    EXPECT_TRUE(grid.CellHint(cell).isEmpty());
}

// Every hostile caption is one line of its day, keeps its link, and the hover hint shows the captions as
// text (never as markup that could draw a picture).
TEST_F(CalendarGridTest, HostileCaptionsShowAsTypedInCellsAndHints)
{
    StringList lines;
    std::vector<std::string> captions;
    for (std::size_t i = 0; i < test::kHostileTexts.size(); ++i) {
        // DayLineItem builds the Caption part, and the check below needs the typed text back
        // unchanged. The index in the link shows which entry each line came from.
        lines.Add("2.20=" + DayLineItem("Caption", test::kHostileTexts[i].text) +
                  ",Url=ID=" + std::to_string(i));
        captions.emplace_back(test::kHostileTexts[i].text);
    }
    grid.SetHoliday_Other(lines);
    const CalendarCell cell{grid.Month().ColumnOfDay(20), grid.Month().RowOfDay(20)};
    const std::optional<CalendarDayCell> content = grid.DayCell(cell);
    // The sizes must agree before the loop, which indexes both lists.
    ASSERT_EQ(content->Items.size(), captions.size());
    for (std::size_t i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(content->Items[i].Caption, captions[i]);
        EXPECT_EQ(content->Items[i].Url, "ID=" + std::to_string(i));
    }

    // The low rows bring the hint up. This test makes no TlkFlatHint, and the text is read from
    // QToolTip.
    grid.resize(388, 177);
    grid.show();
    QHelpEvent help(QEvent::ToolTip, grid.Geometry().CellRect(cell).center(),
                    grid.mapToGlobal(grid.Geometry().CellRect(cell).center()));
    QApplication::sendEvent(&grid, &help);
    // Read before hideText, since QToolTip gives its text only while the tip is shown.
    const QString shown = QToolTip::text();
    QToolTip::hideText();
    grid.hide();
    EXPECT_FALSE(shown.contains(QStringLiteral("<img"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("<b>"))) << shown.toStdString();
    QTextDocument document;
    // Parsing the tip as HTML and taking its plain text gives what a reader would see, so each
    // caption must come through as typed.
    document.setHtml(shown);
    QString expected;
    for (const std::string& caption : captions) {
        // The document reports its line breaks as \n, so a \r\n inside a caption is changed to
        // match.
        expected +=
            QString::fromStdString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + "\n";
    }
    EXPECT_EQ(document.toPlainText(), expected.trimmed());
}

TEST_F(CalendarGridTest, WeekLabelsFromTheSettings)
{
    // Must exist before the write below and live until the labels have been read, so that both use
    // its settings.
    test::AppPathsSandbox paths;
    IniWriteString("CustomWeekNumbers", "6", "春6");
    EXPECT_EQ(grid.WeekLabel(1), "[5]");
    // Row 1 holds Monday 29 January, ISO week 5, and has no custom text, so it shows the number.
    // Row 2 is week 6, whose entry replaces it inside the brackets.
    EXPECT_EQ(grid.WeekLabel(2), "[春6]");
    grid.GotoDate(EncodeDate(2024, 5, 1));
    // Row 6 of May 2024 has no days, so its label is empty, without even the brackets.
    EXPECT_TRUE(grid.WeekLabel(6).isEmpty());
}

} // namespace
} // namespace almanest
