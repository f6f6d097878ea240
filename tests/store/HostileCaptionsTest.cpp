// Hostile captions and titles on their way through the store's line formats: the calendar's month lists of
// reminders and diary pages, the holiday file, and the text export and import. Each comes back as typed.
#include "foundation/calendar/CalendarDayLine.h"
#include "foundation/reminders/HolidayLine.h"
#include "store/CalendarReminders.h"
#include "store/StoreFixture.h"
#include "store/diary/DiaryFolder.h"
#include "store/diary/DiaryTitles.h"
#include "store/holidays/Holidays.h"
#include "store/importexport/ReminderTextFile.h"
#include "store/importexport/ReminderTextImport.h"
#include "support/HostileTexts.h"

#include <fstream>

namespace almanest::test {
namespace {

// Sends each text of kHostileTexts through four routes of the store and compares what comes out
// with what went in. The calendar routes save something on 2024-05-10, fetch the month's lines and
// let OnlyItem turn them into the day's single item. The holiday and export routes go through a
// real file in the fixture's folder and parse it again. A text that escaped its field would show
// up as a changed caption, a wrong link or a different number of items.
class HostileCaptionStoreTest : public StoreFixture, public ::testing::WithParamInterface<HostileText> {
protected:
    // The one item a day list shows on 2024-05-10.
    static CalendarDayItem OnlyItem(const CalendarDayLists& lists)
    {
        const std::vector<CalendarDayItem> items = CalendarDayItems(lists, EncodeDate(2024, 5, 10), false);
        // A fatal assertion cannot be used in a function that returns a value, so the check goes
        // on and an empty item is returned instead of calling front() on an empty list.
        EXPECT_EQ(items.size(), 1u);
        return items.empty() ? CalendarDayItem() : items.front();
    }

    const ClockOverride clock_{EncodeDateTime(2024, 5, 10, 9, 0, 0, 0)};
};

TEST_P(HostileCaptionStoreTest, ReminderLineOfTheMonthShowsTheCaptionAndOpensItsReminder)
{
    TScheduleInfo reminder = CalendarReminder(std::string(GetParam().text), EncodeDate(2024, 5, 10), srkNone);
    db.Reminders().SaveReminder(true, reminder);
    CalendarDayLists lists;
    db.MonthReminders(2024, 5, false, lists.Other);
    const CalendarDayItem item = OnlyItem(lists);
    EXPECT_EQ(item.Caption, GetParam().text);
    // The link must carry nothing but the ID, so a caption that looks like a part of the line
    // cannot redirect it to another reminder.
    EXPECT_EQ(item.Url, "ID=" + std::to_string(reminder.ID));
}

TEST_P(HostileCaptionStoreTest, DiaryLineShowsTheTitleAndOpensItsDay)
{
    const std::filesystem::path folder = DaybookFolder(dir.path());
    std::filesystem::create_directories(folder);
    // The file name is the day, and the title is stored under the same eight digits; the link
    // checked below repeats them.
    std::ofstream(folder / "20240510.html") << "<html></html>";
    const std::string title(GetParam().text);
    // Either outcome is accepted, but a refusal is right only for a title with a line break. Every
    // other title must be stored and come back unchanged.
    try {
        TDiaryTitles(folder).Write("20240510", title);
    } catch (const std::exception&) {
        // A title that the title file cannot hold (a line break) is refused when it is saved.
        EXPECT_NE(title.find_first_of("\r\n"), std::string::npos);
        return;
    }
    CalendarDayLists lists;
    db.MonthDaybooks(lists.DayBook, false, EncodeDate(2024, 5, 1));
    const CalendarDayItem item = OnlyItem(lists);
    EXPECT_EQ(item.Caption, title);
    EXPECT_EQ(item.Url, "DAYBOOKID=20240510");
}

TEST_P(HostileCaptionStoreTest, HolidayFileKeepsTheName)
{
    HolidayDefinition holiday;
    holiday.Month = 5;
    holiday.Day = 10;
    holiday.Caption = GetParam().text;
    const std::filesystem::path file = dir.path() / kHolidaysFileName;
    // The ordinary first line is a neighbour: if the name broke its own line, the file would not
    // give back exactly two lines.
    ASSERT_TRUE(WriteHolidayFile(file, StringList{"1.1=Caption=元旦", HolidayLineText(holiday)}));
    const std::vector<std::string> lines = ReadHolidayFile(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(ParseHolidayLine(lines[1]), holiday);

    CalendarDayLists lists;
    // The line goes into the day list just as it was read from the file, so the calendar's own
    // parsing is checked as well.
    lists.Solar.Add(lines[1]);
    EXPECT_EQ(OnlyItem(lists).Caption, GetParam().text);
}

TEST_P(HostileCaptionStoreTest, ExportAndImportKeepTheCaption)
{
    TScheduleInfo reminder = CalendarReminder(std::string(GetParam().text), EncodeDate(2024, 5, 10), srkNone);
    // The description holds the text twice with a line break between, so it has to survive as
    // several lines even when the caption is a single one.
    reminder.Descript = std::string(GetParam().text) + "\r\n" + std::string(GetParam().text);
    db.Reminders().SaveReminder(true, reminder);
    const std::filesystem::path file = dir.path() / "导出.txt";
    // The filter lets everything pass, so the list of IDs alone decides what is exported.
    SaveReminderTextFile(
        file, ExportReminderLines(db.Reminders(), {reminder.ID}, [](const TScheduleInfo&) { return true; }));

    const TParsedReminderFile parsed = ParseReminderLines(LoadReminderTextFile(file));
    ASSERT_EQ(parsed.Reminders.size(), 1u);
    EXPECT_EQ(parsed.Reminders[0].Caption, GetParam().text);
    EXPECT_EQ(parsed.Reminders[0].Descript, reminder.Descript);
    // The reminder was saved in group 3 and is imported into group 4 while one with the same
    // caption is still stored. The group read back below therefore shows that the import took
    // effect and that the old record was not simply found again.
    EXPECT_EQ(ImportReminderFile(db, parsed, 4, TImportMode::Overwrite).Imported, 1);
    TScheduleInfo imported;
    db.Reminders().ReadReminderByCaption(std::string(GetParam().text), imported);
    EXPECT_EQ(imported.Parent, 4u);
    EXPECT_EQ(imported.Descript, reminder.Descript);
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HostileCaptionStoreTest, ::testing::ValuesIn(kHostileTexts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest::test
