// Tests of the calendar's month lists: reminder occurrences of a month and the diary pages of a year.
#include "foundation/settings/IniFile.h"
#include "store/CalendarReminders.h"
#include "store/StoreFixture.h"
#include "store/reminders/RemindType.h"

#include <fstream>
#include <functional>
#include <ostream>

namespace almanest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using test::CalendarReminder;
using test::YearlyCalendarReminder;

struct MonthCase {
    const char* name;
    // A function and not a finished record, so that the reminder is made inside the test, when the
    // fixture's store and fixed clock are already in place.
    std::function<TScheduleInfo()> reminder;
    int year;
    int month;
    std::vector<std::string> days; // "month.day" of every line, in order
};

// Lets GoogleTest print the case by its name rather than as raw bytes.
void PrintTo(const MonthCase& c, std::ostream* os)
{
    *os << c.name;
}

class MonthRemindersTest : public test::StoreFixture, public ::testing::WithParamInterface<MonthCase> {
protected:
    ClockOverride clock{EncodeDateTime(2024, 5, 20, 10, 0, 0, 0)};
};

// Stores a single reminder and expects exactly one line for each listed day, in that order; an
// empty list of days means the month shows nothing.
TEST_P(MonthRemindersTest, ListsOneLinePerOccurrence)
{
    const MonthCase& c = GetParam();
    TScheduleInfo reminder = c.reminder();
    db.Reminders().SaveReminder(true, reminder);
    // The old entry must be gone afterwards: a valid month replaces the contents of the list.
    StringList lines{"old line"};
    db.MonthReminders(c.year, c.month, false, lines);

    std::vector<std::string> expected;
    for (const std::string& day : c.days) {
        // Written after the save, because the link in the line contains the ID of the stored
        // reminder.
        expected.push_back(day + "=Caption=" + reminder.Caption + ",Url=ID=" + std::to_string(reminder.ID));
    }
    EXPECT_THAT(lines.Texts(), ElementsAreArray(expected));
}

std::vector<std::string> DaysOfMay(int from)
{
    std::vector<std::string> days;
    for (int day = from; day <= 31; ++day) {
        days.push_back("5." + std::to_string(day));
    }
    return days;
}

// The cases fix which reminders belong in a calendar. Hourly and minute reminders are left out
// altogether, daily ones begin on their start day, and yearly ones appear just in their own month,
// by the solar or the lunar date.
INSTANTIATE_TEST_SUITE_P(
    Reminders, MonthRemindersTest,
    ::testing::Values(MonthCase{"DailyFromItsStart",
                                [] { return CalendarReminder("daily", EncodeDate(2024, 5, 20), srkDaily); },
                                2024, 5, DaysOfMay(20)},
                      MonthCase{"DailyWithATimeOfDay",
                                [] {
                                    // The start day itself counts although the reminder begins at
                                    // nine and not at midnight, so 29 May is the first line.
                                    TScheduleInfo info = CalendarReminder(
                                        "at nine", EncodeDateTime(2024, 5, 29, 9, 0, 0, 0), srkDaily);
                                    info.isUseTime = true;
                                    return info;
                                },
                                2024, 5, DaysOfMay(29)},
                      MonthCase{"Hourly",
                                [] { return CalendarReminder("hourly", EncodeDate(2024, 5, 1), srkHourly); },
                                2024,
                                5,
                                {}},
                      MonthCase{"EveryMinute",
                                [] { return CalendarReminder("minute", EncodeDate(2024, 5, 1), srkMinute); },
                                2024,
                                5,
                                {}},
                      MonthCase{"YearlyInItsMonth",
                                [] { return YearlyCalendarReminder("yearly", "0515", false); },
                                2024,
                                5,
                                {"5.15"}},
                      MonthCase{"YearlyInAnotherMonth",
                                [] { return YearlyCalendarReminder("yearly", "0515", false); },
                                2024,
                                6,
                                {}},
                      // Lunar month 8 day 15 of 2024 is 17 September.
                      MonthCase{"LunarYearlyOnItsDay",
                                [] { return YearlyCalendarReminder("mid-autumn", "0815", true); },
                                2024,
                                9,
                                {"9.17"}},
                      MonthCase{"YearlyInTheRecycleBin",
                                [] {
                                    TScheduleInfo info = YearlyCalendarReminder("binned", "0515", false);
                                    // Neither the recycle bin nor being disabled takes a reminder
                                    // off the calendar; ShowInCalendar does, as a later case
                                    // shows.
                                    info.Parent = kRecycleBinGroupId;
                                    info.Enabled = false;
                                    return info;
                                },
                                2024,
                                5,
                                {"5.15"}},
                      // Its firing history is ignored: it is still shown on its day.
                      MonthCase{"OnceAlreadyFired",
                                [] {
                                    TScheduleInfo info =
                                        CalendarReminder("once", EncodeDate(2024, 5, 3), srkNone);
                                    // All the signs of a finished reminder are set, yet a reminder
                                    // without repetition still stands on its start day.
                                    MarkTriggered(info, EncodeDate(2024, 5, 3));
                                    info.LastTriggeredBase = EncodeDate(2024, 5, 3);
                                    info.Finished = 100;
                                    return info;
                                },
                                2024,
                                5,
                                {"5.3"}},
                      MonthCase{"NotShownInTheCalendar",
                                [] {
                                    TScheduleInfo info =
                                        CalendarReminder("hidden", EncodeDate(2024, 5, 20), srkDaily);
                                    info.ShowInCalendar = false;
                                    return info;
                                },
                                2024,
                                5,
                                {}},
                      MonthCase{"AllFiringsDone",
                                [] {
                                    TScheduleInfo info =
                                        CalendarReminder("three times", EncodeDate(2024, 5, 20), srkDaily);
                                    // Three firings allowed and three done: this count does remove
                                    // the lines, unlike the firing history of a reminder that
                                    // occurs once.
                                    info.EndKind = sekTriggerCount;
                                    info.EndCount = 3;
                                    info.TriggerCount = 3;
                                    return info;
                                },
                                2024,
                                5,
                                {}},
                      MonthCase{"DecemberEndsAtTheYear",
                                [] { return CalendarReminder("daily", EncodeDate(2024, 12, 30), srkDaily); },
                                2024,
                                12,
                                {"12.30", "12.31"}}),
    [](const auto& info) { return std::string(info.param.name); });

using MonthListsTest = test::StoreFixture;

// The moment passed in only selects the month. 2 May at 13:00 lies before the start, yet the list
// gets one empty line each for 29, 30 and 31 May.
TEST_F(MonthListsTest, BlankModeGivesAnEmptyLinePerOccurrence)
{
    TScheduleInfo daily = CalendarReminder("daily", EncodeDate(2024, 5, 29), srkDaily);
    db.Reminders().SaveReminder(true, daily);
    StringList lines;
    db.MonthRemindersOf(lines, true, EncodeDateTime(2024, 5, 2, 13, 0, 0, 0));
    EXPECT_THAT(lines.Texts(), ElementsAre("", "", ""));
}

// A month that can't be used returns before the list is cleared, so the caller keeps what it had.
// December 9999 is refused just like month 13.
TEST_F(MonthListsTest, UnusableMonthOrClosedDatabaseLeavesTheLines)
{
    TScheduleInfo daily = CalendarReminder("daily", EncodeDate(2024, 5, 1), srkDaily);
    // An open store would list this reminder for May, so the last call can leave the lines alone
    // only because the database is closed.
    db.Reminders().SaveReminder(true, daily);
    StringList lines{"kept"};
    db.MonthReminders(2024, 13, false, lines);
    db.MonthReminders(9999, 12, false, lines);
    db.Close();
    db.MonthReminders(2024, 5, false, lines);
    EXPECT_THAT(lines.Texts(), ElementsAre("kept"));
}

// Working out occurrences must stay a pure read: no save reaches the observer and the stored
// record equals the one that was saved.
TEST_F(MonthListsTest, StoresNothing)
{
    TScheduleInfo daily = CalendarReminder("daily", EncodeDate(2024, 5, 1), srkDaily);
    db.Reminders().SaveReminder(true, daily);
    // Set after the save above, so that this save isn't counted against it.
    EXPECT_CALL(observer, ReminderSaved(::testing::_)).Times(0);
    StringList lines;
    db.MonthReminders(2024, 5, false, lines);
    TScheduleInfo stored;
    db.Reminders().ReadReminderById(daily.ID, stored);
    EXPECT_EQ(stored, daily);
}

// --- Diary pages ---

class MonthDaybooksTest : public test::StoreFixture {
protected:
    // Of the eight names, three are pages: eight digits with the ending .html in lower case. The
    // others have seven digits, a letter among the digits, another ending, capitals in the ending
    // or no date at all.
    MonthDaybooksTest()
    {
        std::filesystem::create_directories(folder);
        for (const char* name : {"20240301.html", "20230301.html", "20240415.html", "2024031.html",
                                 "2024030a.html", "20240302.htm", "20240305.HTML", "notes.html"}) {
            std::ofstream(folder / name) << "<html></html>";
        }
        // The page of 15 April gets no title on purpose, so the listing has to fall back to 日记 for
        // it.
        IniFile titles(folder / "bookTitle.ini");
        titles.WriteString("Title", "20240301", "春游");
        titles.WriteString("Title", "20230301", "去年");
        // The titles reach the disk here; the listing reads them from the folder and not from this
        // object.
        titles.Save();
    }

    std::filesystem::path folder = dir.path() / "Daybook";
};

// The date passed in selects the year alone: 9 March 2024 also brings the page of April, while the
// page of 2023 is left out.
TEST_F(MonthDaybooksTest, ListsThePagesOfTheYearWithTheirTitles)
{
    StringList lines{"old"};
    db.MonthDaybooks(lines, false, EncodeDate(2024, 3, 9));
    EXPECT_THAT(lines.Texts(), ElementsAre("3.1=Caption=春游,Url=DAYBOOKID=20240301",
                                           "4.15=Caption=日记,Url=DAYBOOKID=20240415"));
}

// Blank mode doesn't filter by year: the page of 2023 counts along with the two of 2024, which
// makes three lines.
TEST_F(MonthDaybooksTest, BlankModeGivesAnEmptyLineForEveryPage)
{
    StringList lines;
    db.MonthDaybooks(lines, true, EncodeDate(2024, 3, 9));
    EXPECT_THAT(lines.Texts(), ElementsAre("", "", ""));
}

// Here the old lines are cleared even though there is nothing to read, unlike the reminder list,
// which stays as it was for an unusable month.
TEST_F(MonthDaybooksTest, MissingFolderGivesNoLines)
{
    std::filesystem::remove_all(folder);
    StringList lines{"old"};
    db.MonthDaybooks(lines, false, EncodeDate(2024, 3, 9));
    EXPECT_THAT(lines.Texts(), IsEmpty());
}

} // namespace
} // namespace almanest
