// Tests of the calendar page: the day lists it gives the grid from the store, the diary folder and the
// holidays; navigation refilling them; its links; and refreshing when reminders change.
#include "ui/calendar/CalendarPage.h"

#include "store/CalendarReminders.h"
#include "store/diary/DiaryFolder.h"
#include "store/holidays/Holidays.h"
#include "ui/DialogScript.h"
#include "ui/ReminderEditorFixture.h"
#include "ui/calendar/CalendarGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>

namespace almanest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

// Sets up a store, three diary pages and two holidays before a test builds its page, so the page's
// first fill already has something to show. The database, the scratch folder and the actions come
// from the base fixture.
class CalendarPageTest : public test::ReminderEditorFixture {
protected:
    CalendarPageTest()
    {
        // g_Holidays is a global, so the whole list is replaced here and emptied again in the
        // destructor; otherwise these entries would show up in later tests of the same process.
        g_Holidays = StringList{"3.8=Caption=妇女节", "2.2=Caption=龙抬头,isLunar=1"};
        // 20240320 serves the tests that stay in March 2024; the other two give the navigation
        // cases a diary day on each side of the new year.
        for (const char* name : {"20240320.html", "20241231.html", "20250105.html"})
            AddDiaryPage(name);
    }

    ~CalendarPageTest() override { g_Holidays.Clear(); }

    void AddDiaryPage(const char* name)
    {
        // Creating a folder that already exists is no error, so this can run once per page. The
        // tests look for the diary line on the day in the file name, so the content is a mere
        // placeholder.
        const std::filesystem::path folder = DaybookFolder(dir.path());
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name) << "<html></html>";
    }

    // Saves a one-time reminder and returns the record as it stands after saving, because callers
    // go on to use its ID for links, changes and deletion. A non-empty password also turns the
    // protection flag on.
    TScheduleInfo SaveOnce(const std::string& caption, TDateTime start, const std::string& password = {})
    {
        TScheduleInfo info = test::CalendarReminder(caption, start, srkNone);
        info.isSecurity = !password.empty();
        info.Password = password;
        db.Reminders().SaveReminder(true, info);
        return info;
    }

    // The captions of the day's lines in the displayed month.
    std::vector<std::string> Captions(const CalendarPage& page, int day) const
    {
        const TlkCalendar& grid = page.Grid();
        // The grid is addressed by column and row, so the day is translated first. The day must
        // belong to the displayed month: the optional is dereferenced below without a check.
        const std::optional<CalendarDayCell> cell =
            grid.DayCell({grid.Month().ColumnOfDay(day), grid.Month().RowOfDay(day)});
        std::vector<std::string> captions;
        for (const CalendarDayItem& item : cell->Items)
            captions.push_back(item.Caption);
        return captions;
    }

    static void CloseMessageWindows()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<TFrmMsnMsg*>(widget))
                widget->close();
        }
        // Widgets released through deleteLater would otherwise wait for the event loop, which
        // doesn't run between two steps of a test. Flushing these events keeps closed windows from
        // being counted in the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each call builds a separate page on the same database, which lets a test compare a page that
    // lived through a change with one built after it.
    std::unique_ptr<CalendarPage> NewPage() { return std::make_unique<CalendarPage>(db, actions, QString()); }
};

TEST_F(CalendarPageTest, ShowsRemindersHolidaysDiaryPagesAndTermsOnTheirDays)
{
    SaveOnce("交房租", EncodeDateTime(2024, 3, 15, 10, 0, 0, 0));
    const auto page = NewPage();

    EXPECT_THAT(Captions(*page, 15), Contains("交房租"));
    EXPECT_THAT(Captions(*page, 8), Contains("妇女节"));
    EXPECT_THAT(Captions(*page, 11), Contains("龙抬头")); // lunar 2.2 of 2024
    EXPECT_THAT(Captions(*page, 20), Contains("日记"));
    // A prefix is matched because the line may carry more than the name of the solar term.
    EXPECT_THAT(Captions(*page, 5), Contains(::testing::StartsWith("惊蛰")));
    EXPECT_THAT(Captions(*page, 14), IsEmpty());
    // The page isn't told any date, so the expected labels depend on today being 13 March 2024 for
    // the test.
    EXPECT_EQ(page->DateLabel()->text(), QStringLiteral("2024年3月13日 星期三"));
    EXPECT_EQ(page->LunarDateLabel()->text(), QStringLiteral("农历 甲辰年(龙) 二月初四"));
    EXPECT_EQ(page->YearEdit()->value(), 2024);
    EXPECT_EQ(page->MonthCombo()->currentText(), QStringLiteral("三月"));
}

TEST_F(CalendarPageTest, HiddenRemindersAndDiaryPagesLeaveNoLines)
{
    SaveOnce("交房租", EncodeDateTime(2024, 3, 15, 10, 0, 0, 0));
    const auto page = NewPage();
    page->SetOptions({false, false});

    EXPECT_THAT(Captions(*page, 15), IsEmpty());
    EXPECT_THAT(Captions(*page, 20), Not(Contains("日记")));
    EXPECT_THAT(Captions(*page, 8), Contains("妇女节"));
    // Leaving the month and coming back fills the lists again, which shows that the options
    // outlast a refill and don't merely clear the lines once.
    page->NextMonth();
    page->PrevMonth();
    EXPECT_THAT(Captions(*page, 15), IsEmpty());
}

struct NavigationCase {
    const char* name;
    TDateTime start;
    std::function<void(CalendarPage&)> step;
    int year;
    int month;
    int diaryDay; // a day of the new month with a diary page, 0 for none
};

class CalendarNavigationTest : public CalendarPageTest,
                               public ::testing::WithParamInterface<NavigationCase> {};

// Moves the page to the start date, takes one step and compares the grid's lists with what the
// store returns for the expected month. Asking the store again avoids fixed texts, so the
// comparison also holds for a month without reminders.
TEST_P(CalendarNavigationTest, RefillsTheDayListsOfTheNewMonth)
{
    const NavigationCase& c = GetParam();
    SaveOnce("新年聚会", EncodeDateTime(2025, 1, 5, 18, 0, 0, 0));
    SaveOnce("年终总结", EncodeDateTime(2024, 12, 31, 9, 0, 0, 0));
    const auto page = NewPage();
    page->GotoDate(c.start);

    c.step(*page);

    const TlkCalendar& grid = page->Grid();
    // The year and month are asserted, since the list comparisons below would mean nothing for a
    // different month.
    ASSERT_EQ(grid.CalYear(), c.year);
    ASSERT_EQ(grid.CalMonth(), c.month);
    EXPECT_EQ(page->YearEdit()->value(), c.year);
    // The combo counts from 0, so January is index 0 and December, month 12, is index 11.
    EXPECT_EQ(page->MonthCombo()->currentIndex(), c.month - 1);
    StringList reminders;
    db.MonthReminders(c.year, c.month, false, reminders);
    EXPECT_EQ(grid.Holiday_Other().Texts(), reminders.Texts());
    StringList diary;
    db.MonthDaybooks(diary, false, grid.Date());
    EXPECT_EQ(grid.DayBook_List().Texts(), diary.Texts());
    if (c.diaryDay != 0) {
        EXPECT_THAT(Captions(*page, c.diaryDay), Contains("日记"));
    }
}

// Several steps cross a year boundary: one month on from December 2024 must give January 2025, not
// month 13. The combo case emits activated, the signal of a user's choice, which setCurrentIndex
// alone would not send.
const NavigationCase kNavigationCases[] = {
    {"NextMonthIntoTheNewYear", EncodeDate(2024, 12, 10), [](CalendarPage& p) { p.NextMonth(); }, 2025, 1, 5},
    {"PrevMonthIntoTheOldYear", EncodeDate(2025, 1, 10), [](CalendarPage& p) { p.PrevMonth(); }, 2024, 12,
     31},
    {"NextYear", EncodeDate(2024, 1, 5), [](CalendarPage& p) { p.NextYear(); }, 2025, 1, 5},
    {"PrevYear", EncodeDate(2025, 12, 31), [](CalendarPage& p) { p.PrevYear(); }, 2024, 12, 31},
    {"Today", EncodeDate(2025, 1, 5), [](CalendarPage& p) { p.GotoToday(); }, 2024, 3, 20},
    {"MonthCombo", EncodeDate(2024, 3, 1), [](CalendarPage& p) { p.MonthCombo()->activated(11); }, 2024, 12,
     31},
    {"YearSpin", EncodeDate(2024, 1, 1), [](CalendarPage& p) { p.YearEdit()->setValue(2025); }, 2025, 1, 5},
};

INSTANTIATE_TEST_SUITE_P(Steps, CalendarNavigationTest, ::testing::ValuesIn(kNavigationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalendarPageTest, AReminderLinkOpensTheEditorOnThatReminder)
{
    const TScheduleInfo info = SaveOnce("交房租", EncodeDateTime(2024, 3, 15, 10, 0, 0, 0));
    const auto page = NewPage();
    QString caption;
    test::DialogScript script;
    // The step is queued before the link is opened because OpenLink doesn't return until the
    // editor is dismissed; rejecting it in the handler lets the test continue.
    script.Then<TFrmNewRemind>([&caption](TFrmNewRemind& editor) {
        caption = editor.findChild<QLineEdit*>(QStringLiteral("edtCaption"))->text();
        editor.reject();
    });

    page->OpenLink(QStringLiteral("ID=%1").arg(info.ID));

    EXPECT_EQ(caption, QStringLiteral("交房租"));
    EXPECT_EQ(script.Remaining(), 0U);
    EXPECT_EQ(script.Unexpected(), 0);
}

TEST_F(CalendarPageTest, AProtectedReminderOpensOnlyWithItsPassword)
{
    const TScheduleInfo info = SaveOnce("密事", EncodeDateTime(2024, 3, 15, 10, 0, 0, 0), "pw");
    const auto page = NewPage();
    QStringList asked;
    bool answer = false;
    // The asker captures the answer by reference, so changing the variable later turns the refusal
    // into consent without installing another asker.
    page->SetPasswordAsker([&](const QString& expected, const QString& prompt, const QString&) {
        asked << expected + QLatin1Char('|') + prompt;
        return answer;
    });
    test::DialogScript script;

    // No dialog step is queued for this refused attempt, so an editor opening here would be
    // noticed by the check for unexpected dialogs at the end.
    page->OpenLink(QStringLiteral("ID=%1").arg(info.ID));
    EXPECT_EQ(asked, QStringList{QStringLiteral("pw|请输入提醒的密码：")});

    answer = true;
    bool opened = false;
    script.Then<TFrmNewRemind>([&opened](TFrmNewRemind& editor) {
        opened = true;
        editor.reject();
    });
    page->OpenLink(QStringLiteral("ID=%1").arg(info.ID));
    EXPECT_TRUE(opened);
    EXPECT_EQ(script.Unexpected(), 0);
}

TEST_F(CalendarPageTest, AMissingOrUnreadableReminderIdWarns)
{
    const auto page = NewPage();
    test::DialogScript script;
    // The three links stand for a number without a reminder, text that is no number, and an empty
    // ID. Windows are closed in each round so that a count of 1 means a new warning.
    for (const char* url : {"ID=999", "ID=abc", "ID="}) {
        page->OpenLink(QString::fromLatin1(url));
        EXPECT_EQ(OpenMessageWindows(QStringLiteral("没有找到指定的记录！")), 1) << url;
        CloseMessageWindows();
    }
    EXPECT_EQ(script.Unexpected(), 0);
}

TEST_F(CalendarPageTest, DiaryAndOtherLinksAreHandedOn)
{
    const auto page = NewPage();
    QSignalSpy diary(page.get(), &CalendarPage::diaryRequested);
    QSignalSpy other(page.get(), &CalendarPage::otherLinkClicked);

    // Of these four links, the first asks for a diary day and the third is passed on with its full
    // text. The malformed day key and the empty link must raise neither signal, hence one emission
    // each.
    page->OpenLink(QStringLiteral("DAYBOOKID=20240320"));
    page->OpenLink(QStringLiteral("DAYBOOKID=2024032x"));
    page->OpenLink(QStringLiteral("HOLIDAY=3.8"));
    page->OpenLink(QString());

    ASSERT_EQ(diary.count(), 1);
    EXPECT_EQ(diary.at(0).at(0).toDouble(), EncodeDate(2024, 3, 20));
    ASSERT_EQ(other.count(), 1);
    EXPECT_EQ(other.at(0).at(0).toString(), QStringLiteral("HOLIDAY=3.8"));
}

TEST_F(CalendarPageTest, ChangedRemindersAndHolidaysShowAfterwards)
{
    const auto page = NewPage();
    const TScheduleInfo info = SaveOnce("看牙医", EncodeDateTime(2024, 3, 22, 15, 0, 0, 0));
    // No refresh is requested here: the page has to follow changes in the reminder store by
    // itself. For the holiday, added to a plain global list further down, the test calls Refresh.
    EXPECT_THAT(Captions(*page, 22), Contains("看牙医"));

    db.Reminders().DeleteReminder(info.ID);
    EXPECT_THAT(Captions(*page, 22), IsEmpty());

    g_Holidays.Add("3.22=Caption=世界水日");
    page->Refresh();
    EXPECT_THAT(Captions(*page, 22), Contains("世界水日"));
}

TEST_F(CalendarPageTest, ChangedRemindersRedrawTheDaysAsAFreshPageShowsThem)
{
    TScheduleInfo daily = SaveOnce("每日", EncodeDate(2024, 3, 10));
    // SaveOnce stores a one-time reminder, so the daily repetition is set afterwards and saved
    // with false, as a change to the existing record.
    daily.RecurringKind = srkDaily;
    db.Reminders().SaveReminder(false, daily);
    TScheduleInfo once = SaveOnce("交房租", EncodeDateTime(2024, 3, 15, 10, 0, 0, 0));
    const auto page = NewPage();
    // The changes run in this order on the same captured records and build on each other: a
    // rename, a move from March to April, an addition on the month's last day, and a deletion.
    const std::vector<std::function<void()>> changes = {
        [&] {
            daily.Caption = "每天";
            db.Reminders().SaveReminder(false, daily);
        },
        [&] {
            once.StartTime = EncodeDate(2024, 4, 15);
            db.Reminders().SaveReminder(false, once);
        },
        [&] { SaveOnce("新的", EncodeDate(2024, 3, 31)); },
        [&] { db.Reminders().DeleteReminder(daily.ID); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        const auto fresh = NewPage();
        // All 31 days are compared, not just the edited one, because a recurring reminder touches
        // many days and a moved one must also vanish from its old day.
        for (int day = 1; day <= 31; ++day)
            EXPECT_EQ(Captions(*page, day), Captions(*fresh, day)) << "change " << i << ", day " << day;
        EXPECT_EQ(page->Grid().Holiday_Other().Texts(), fresh->Grid().Holiday_Other().Texts()) << i;
    }
}

} // namespace
} // namespace almanest
