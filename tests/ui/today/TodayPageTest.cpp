// Tests of the today page: today's and overdue reminders from a real store, today's holidays, the diary
// title, the weather of the forecast cache with its day and night pictures, the links and the redraws.
#include "ui/today/TodayPage.h"

#include "foundation/calendar/LunarCalendar.h"
#include "store/diary/DiaryTitles.h"
#include "support/AppPathsSandbox.h"
#include "ui/ListPageFixture.h"
#include "ui/today/TodayPageItems.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// The clock of the store fixture: Wednesday 2026-12-16 10:00.
const TDateTime kToday = EncodeDate(2026, 12, 16);

// Ends with a slash because picture names are appended to it directly.
std::string IconFolder()
{
    return (test::SourceAssets() / "Res/WeatherIcons/today").string() + "/";
}

QString Icon(const char* name)
{
    return QString::fromStdString(IconFolder() + name + ".png");
}

std::string WeatherFixture()
{
    return test::TestDataPath("weather/TodayWeatherInfo.ini").string();
}

// Starts from the initialised defaults and sets just the caption and the two fields that the
// overdue tests vary.
TScheduleInfo Reminder(const std::string& caption, bool overdue, TDateTime nextAlert)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = caption;
    info.isOverdueRemind = overdue;
    info.NextAdvanceTrigger = nextAlert;
    return info;
}

TEST(WeekdayTextTest, NamesMondayToSunday)
{
    const std::vector<std::string> expected = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
    // 2026-12-14 is a Monday, and adding a whole number to a TDateTime moves it by that many days,
    // so day 0 to 6 runs from Monday to Sunday.
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(WeekdayText(EncodeDate(2026, 12, 14) + day), expected[day]) << day;
}

TEST(OverdueReminderCaptionsTest, ListsConfirmationRemindersWhoseAlertLiesBeforeToday)
{
    // The first two rows lie on either side of the limit: 23:59 yesterday and 0:00 today. The
    // third is three days old but lacks the overdue flag.
    const std::vector<TScheduleInfo> reminders = {
        Reminder("昨晚", true, kToday - EncodeTime(0, 1, 0, 0)),
        Reminder("今晨零点", true, kToday),
        Reminder("无需确认", false, kToday - 3),
        Reminder("上周", true, kToday - 7),
    };
    // The time passed in is noon, yet the reminder of 0:00 today is not listed: alerts are
    // compared with the start of the day, not with the current time. The input order is kept.
    EXPECT_EQ(OverdueReminderCaptions(reminders, kToday + 0.5), (std::vector<std::string>{"昨晚", "上周"}));
}

TEST(OverdueReminderCaptionsTest, SixteenAtMostThenTheMoreItem)
{
    std::vector<TScheduleInfo> reminders;
    // Seventeen overdue reminders are one more than the list takes. The result has 16 captions,
    // indexes 0 to 15, and the more item at index 16.
    for (int i = 0; i < 17; ++i)
        reminders.push_back(Reminder("过期" + std::to_string(i), true, kToday - 1));
    const auto captions = OverdueReminderCaptions(reminders, kToday);
    ASSERT_EQ(captions.size(), 17u);
    EXPECT_EQ(captions[15], "过期15");
    EXPECT_EQ(captions[16], kTodayMoreItem);
}

TEST(TodayHolidayTextsTest, EnabledHolidaysOfTheDayWithAnniversaries)
{
    const auto lunar = SolarToLunar(kToday);
    ASSERT_TRUE(lunar.has_value());
    // The lunar key is computed from the same date, so the row below matches today without a
    // hard-coded lunar day.
    const std::string lunarKey = std::to_string(lunar->month) + "." + std::to_string(lunar->day);
    // Keys are month.day. The rows cover a start in the current year, a real anniversary, a
    // disabled holiday, one without a start year and one whose year is not a number. The key 1.16
    // checks that the month is compared as a whole, since it is also the end of 12.16.
    const StringList solar = {
        "12.16=Caption=今年才有,StartYear=2026",
        "12.16=Caption=纪念日,StartYear=2016",
        "12.16=Caption=停用,Enabled=0",
        "12.16=Caption=寻常日",
        "12.16=Caption=年份不明,StartYear=早年",
        "12.17=Caption=明天",
        "1.16=Caption=别月",
    };
    const StringList lunarLines = {
        lunarKey + "=Caption=农历节,isLunar=1,StartYear=2000",
        "1.1=Caption=春节,isLunar=1",
    };
    // Solar holidays come before lunar ones. The counts are 2026 - 2016 = 10 and 2026 - 2000 = 26.
    // The row starting in 2026 is dropped, while an unreadable year costs only the anniversary
    // text.
    EXPECT_EQ(TodayHolidayTexts(solar, lunarLines, kToday),
              (std::vector<std::string>{"纪念日 --- (10周年)", "寻常日", "年份不明", "农历节 --- (26周年)"}));
}

TEST(WeatherIconSetTest, DayPicturesFromFiveToEighteen)
{
    // Set 0 holds the day pictures and set 1 the night pictures. Day includes 5:00:00 and lasts
    // through the whole hour of 18, so 4:59:59 and 19:00 are both night.
    EXPECT_EQ(WeatherIconSetAt(kToday + EncodeTime(4, 59, 59, 0)), 1);
    EXPECT_EQ(WeatherIconSetAt(kToday + EncodeTime(5, 0, 0, 0)), 0);
    EXPECT_EQ(WeatherIconSetAt(kToday + EncodeTime(18, 59, 0, 0)), 0);
    EXPECT_EQ(WeatherIconSetAt(kToday + EncodeTime(19, 0, 0, 0)), 1);
}

// The store base class supplies the database that the page reads, and being a base it outlives the
// page. The constructor connects the page to its sources, but a test must call a refresh or show
// method to fill the sections.
class TodayPageTest : public ::testing::Test, public test::EncryptedStore {
protected:
    TodayPageTest()
    {
        fs::create_directories(daybook.path());
        // The holiday list is passed by pointer, so lines that a test adds later are seen at the
        // next refresh.
        page.SetSources({&db, &holidays, daybook.path(), {WeatherFixture(), IconFolder(), "北京", false}});
    }

    QStringList WeatherIcons() const
    {
        QStringList icons;
        // The picture's path is read from a property of the button, because a QIcon cannot be
        // compared by file name. Each entry is found by its caption, so this relies on the
        // captions being distinct.
        for (const QString& caption : page.Items(TodayPage::Weather))
            icons << page.Item(TodayPage::Weather, caption)->property("iconFile").toString();
        return icons;
    }

    // No phrase or wind tables: condition texts stay as the cache has them, a wind is its direction.
    test::AppPathsSandbox paths;
    test::ScratchDir daybook;
    StringList holidays = {"12.16=Caption=冬至前夜", "12.17=Caption=明天的节"};
    // Declared last, so it is destroyed before the holiday list and the folder it was given.
    TodayPage page;
};

TEST_F(TodayPageTest, ListsTodaysAndOverdueRemindersHolidaysAndTheDiaryTitle)
{
    // The clock stands at 10:00, so two and eight hours later are 12:00 and 18:00, both still
    // today.
    Add("午饭", 1, Now() + EncodeTime(2, 0, 0, 0));
    Add("下班", 1, Now() + EncodeTime(8, 0, 0, 0));
    TScheduleInfo overdue = Add("交报告", 1, kToday - 2);
    // The reminder is saved a second time because the flag is set only after Add has stored it.
    overdue.isOverdueRemind = true;
    db.Reminders().SaveReminder(false, overdue);
    // Diary titles are keyed by the date as eight digits, here the fixture's today.
    TDiaryTitles(daybook.path()).Write("20261216", "冬日随笔");

    page.RefreshTodayPage();
    EXPECT_EQ(page.Items(TodayPage::Remind), (QStringList{"午饭", "下班"}));
    EXPECT_EQ(page.Items(TodayPage::LaterRemind), QStringList{"交报告"});
    // The list also holds a 12.17 holiday, which must not appear.
    EXPECT_EQ(page.Items(TodayPage::Holiday), QStringList{"冬至前夜"});
    EXPECT_EQ(page.Items(TodayPage::Note), QStringList{"冬日随笔"});

    // A refresh replaces the entries instead of adding to them.
    page.RefreshTodayPage();
    EXPECT_EQ(page.Items(TodayPage::Remind).size(), 2);
}

TEST_F(TodayPageTest, ARefreshKeepsTheLinksAndTheyReportTheirNewCaptions)
{
    TScheduleInfo lunch = Add("午饭", 1, Now() + EncodeTime(2, 0, 0, 0));
    Add("下班", 1, Now() + EncodeTime(8, 0, 0, 0));
    page.ShowTodayReminders();
    // A QPointer turns null when its button is deleted. The assertion after the second show thus
    // proves that the button was kept, which matters because a plain pointer would dangle here.
    const QPointer<QPushButton> first = page.Item(TodayPage::Remind, QStringLiteral("午饭"));

    lunch.Caption = "晚饭 & 散步";
    // The change goes to the store and then to the store's list for today. Both are done before
    // the page shows its reminders again.
    db.Reminders().SaveReminder(false, lunch);
    db.Today().RefreshTodaySpecial(lunch, 0);
    page.ShowTodayReminders();
    ASSERT_FALSE(first.isNull());
    QSignalSpy reminders(&page, &TodayPage::reminderActivated);
    first->click();
    // What a link opens runs once its click is over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);

    EXPECT_EQ(page.Items(TodayPage::Remind), (QStringList{"晚饭 & 散步", "下班"}));
    // The same button now answers to the new caption, so the entry was reused rather than
    // replaced.
    EXPECT_EQ(page.Item(TodayPage::Remind, QStringLiteral("晚饭 & 散步")), first);
    // Qt reads a single ampersand in a button text as a shortcut mark, so it is doubled for
    // display. The caption used for lookup and in the signal keeps the single one.
    EXPECT_EQ(first->text(), QStringLiteral("晚饭 && 散步"));
    ASSERT_EQ(reminders.count(), 1);
    EXPECT_EQ(reminders.at(0).at(0).toString(), QStringLiteral("晚饭 & 散步"));
}

TEST_F(TodayPageTest, SeventeenRemindersAtMostThenTheMoreItem)
{
    // The alerts run from 11:00 to 11:17 today. Of the 18 reminders 17 are listed, indexes 0 to
    // 16, followed by the more item. The overdue list stops one earlier, at 16.
    for (int i = 0; i < 18; ++i)
        Add("提醒" + std::to_string(i), 1, Now() + EncodeTime(1, i, 0, 0));
    page.ShowTodayReminders();
    const QStringList items = page.Items(TodayPage::Remind);
    ASSERT_EQ(items.size(), 18);
    EXPECT_EQ(items[16], QStringLiteral("提醒16"));
    EXPECT_EQ(items[17], QStringLiteral("..."));
}

TEST_F(TodayPageTest, AClosedStoreAndNoTitleGiveEmptySections)
{
    // A reminder is due today, so the empty section below results from closing the store and not
    // from a lack of data.
    Add("午饭", 1, Now() + EncodeTime(2, 0, 0, 0));
    db.Close();
    page.RefreshTodayPage();
    EXPECT_TRUE(page.Items(TodayPage::Remind).isEmpty());
    EXPECT_TRUE(page.Items(TodayPage::LaterRemind).isEmpty());
    EXPECT_TRUE(page.Items(TodayPage::Note).isEmpty());
}

TEST_F(TodayPageTest, ShowsThreeDaysOfTheCacheWithUnknownValuesBlank)
{
    // The argument picks the picture set: 0 for day, 1 for night.
    page.ShowWeatherForecast(0);
    EXPECT_EQ(page.WeatherCaption()->text(), QStringLiteral("▽天气预报 → 北京"));
    // A missing value leaves a gap but keeps its separators. The second day has a low of 3 and no
    // high, giving "3~℃"; the third has no values at all, giving "~℃" and the picture for unknown
    // weather.
    EXPECT_EQ(
        page.Items(TodayPage::Weather),
        (QStringList{"今天（周三）晴转多云 -2~8℃ 北", "明天（周四）小雨 3~℃ 东", "12月18日（周五） ~℃ "}));
    EXPECT_EQ(WeatherIcons(), (QStringList{Icon("sun"), Icon("lightrain"), Icon("na")}));
    EXPECT_FALSE(
        page.Item(TodayPage::Weather, QStringLiteral("今天（周三）晴转多云 -2~8℃ 北"))->icon().isNull());

    page.ShowWeatherForecast(1);
    // Only the first day's picture changes with the set; light rain and unknown weather use the
    // same file in both.
    EXPECT_EQ(WeatherIcons(), (QStringList{Icon("overcast"), Icon("lightrain"), Icon("na")}));
}

TEST_F(TodayPageTest, AMissingCacheShowsThreeUnknownDays)
{
    page.SetSources(
        {&db, &holidays, daybook.path(), {(daybook.path() / "none.ini").string(), IconFolder(), "", false}});
    // Without a cache file the page still shows three days. Their dates and weekdays come from the
    // clock, so just the weather values are blank.
    page.ShowWeatherForecast(0);
    EXPECT_EQ(page.Items(TodayPage::Weather),
              (QStringList{"今天（周三） ~℃ ", "明天（周四） ~℃ ", "12月18日（周五） ~℃ "}));
    EXPECT_EQ(WeatherIcons(), (QStringList{Icon("na"), Icon("na"), Icon("na")}));
}

TEST_F(TodayPageTest, DayCountFollowsTheCacheTheOneDaySettingAndTheFoldedSection)
{
    const fs::path cache = daybook.path() / "WeatherInfo.ini";
    // Works on a copy, because the day count is about to be written and the shared fixture must
    // stay as it is.
    fs::copy_file(WeatherFixture(), cache);
    IniFile ini(cache);
    ini.WriteInteger("system", "DayNums", 7);
    ASSERT_TRUE(ini.Save());
    TodayWeatherSource source{cache.string(), IconFolder(), "北京", false};
    page.SetSources({&db, &holidays, daybook.path(), source});
    page.ShowWeatherForecast(0);
    EXPECT_EQ(page.Items(TodayPage::Weather).size(), 7);
    // Index 6 is six days after the 16th, so the seventh entry is 22 December, a Tuesday.
    EXPECT_EQ(page.Items(TodayPage::Weather)[6], QStringLiteral("12月22日（周二） ~℃ "));

    // Clicking the caption folds the section down to one entry and changes the arrow in the
    // caption. A second click brings back all seven days.
    page.WeatherCaption()->click();
    EXPECT_TRUE(page.IsWeatherCollapsed());
    EXPECT_EQ(page.WeatherCaption()->text(), QStringLiteral("⊿天气预报 → 北京"));
    EXPECT_EQ(page.Items(TodayPage::Weather).size(), 1);
    page.WeatherCaption()->click();
    EXPECT_EQ(page.Items(TodayPage::Weather).size(), 7);

    // The one-day setting wins over the cache, which still asks for seven days.
    source.OnlyOneDay = true;
    page.SetSources({&db, &holidays, daybook.path(), source});
    page.ShowWeatherForecast(0);
    EXPECT_EQ(page.Items(TodayPage::Weather).size(), 1);
}

TEST_F(TodayPageTest, TheRedrawByTheHourSwitchesBetweenDayAndNightPictures)
{
    struct Case {
        int hour, minute;
        const char* firstIcon;
    };
    // Day and night alternate, so the picture has to change in each round after the first; a
    // redraw that did nothing would fail. The times are the minutes on either side of both limits.
    for (const Case& c :
         {Case{18, 59, "sun"}, Case{19, 0, "overcast"}, Case{5, 0, "sun"}, Case{4, 59, "overcast"}}) {
        ClockOverride at(kToday + EncodeTime(c.hour, c.minute, 0, 0));
        page.ShowWeatherForecastByHour();
        EXPECT_EQ(WeatherIcons().value(0), Icon(c.firstIcon)) << c.hour << ":" << c.minute;
    }
}

TEST_F(TodayPageTest, EachEntryReportsItsClick)
{
    Add("午饭", 1, Now() + EncodeTime(2, 0, 0, 0));
    TDiaryTitles(daybook.path()).Write("20261216", "冬日随笔");
    page.RefreshTodayPage();
    QSignalSpy reminders(&page, &TodayPage::reminderActivated);
    QSignalSpy holidaysClicked(&page, &TodayPage::holidayActivated);
    QSignalSpy diary(&page, &TodayPage::diaryActivated);
    QSignalSpy weather(&page, &TodayPage::weatherActivated);

    page.Item(TodayPage::Remind, QStringLiteral("午饭"))->click();
    // The page reports a click by a queued call. This delivers such calls at once, without running
    // the rest of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    page.Item(TodayPage::Holiday, QStringLiteral("冬至前夜"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    page.Item(TodayPage::Note, QStringLiteral("冬日随笔"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    page.Item(TodayPage::Weather, page.Items(TodayPage::Weather).value(1))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);

    ASSERT_EQ(reminders.count(), 1);
    EXPECT_EQ(reminders.at(0).at(0).toString(), QStringLiteral("午饭"));
    ASSERT_EQ(holidaysClicked.count(), 1);
    EXPECT_EQ(holidaysClicked.at(0).at(0).toString(), QStringLiteral("冬至前夜"));
    ASSERT_EQ(diary.count(), 1);
    // The diary link reports the day as a date, unlike the other three signals, which carry the
    // caption.
    EXPECT_EQ(diary.at(0).at(0).value<TDateTime>(), kToday);
    ASSERT_EQ(weather.count(), 1);
    EXPECT_EQ(weather.at(0).at(0).toString(), QStringLiteral("明天（周四）小雨 3~℃ 东"));
}

TEST_F(TodayPageTest, ManyEntriesScrollInsteadOfOverlapping)
{
    for (int i = 0; i < 18; ++i)
        Add("提醒" + std::to_string(i), 1, Now() + EncodeTime(1, i, 0, 0));
    // With the fixture's own entry this makes 301 holidays for today, far more than a page 420
    // pixels high can show.
    for (int i = 0; i < 300; ++i)
        holidays.Add("12.16=Caption=节日" + std::to_string(i));
    // The main window holds the page at its own size, however tall the page would like to be.
    QWidget window;
    // A QWidget deletes its children, but the page is a member of the fixture and would then be
    // destroyed twice. The guard is declared after the window, so it runs first and detaches the
    // page, even when an assertion leaves the test early.
    const auto giveBack = qScopeGuard([this] { page.setParent(nullptr); });
    page.setParent(&window);
    page.setGeometry(0, 0, 640, 420);
    window.resize(640, 420);
    window.show();
    page.RefreshTodayPage();
    // Each level of nested layouts posts its request to the next: let all of them run.
    for (int round = 0; round < 5; ++round)
        QApplication::processEvents();

    for (const TodayPage::Section section : {TodayPage::Remind, TodayPage::Holiday}) {
        const QStringList captions = page.Items(section);
        ASSERT_GT(captions.size(), 17);
        // Reset for each section, so that neighbours are compared only within their own section.
        QPushButton* previous = nullptr;
        for (const QString& caption : captions) {
            QPushButton* item = page.Item(section, caption);
            // An entry squeezed below its minimum height would cut off its text even if it did not
            // overlap its neighbour.
            EXPECT_GE(item->height(), item->minimumSizeHint().height()) << caption.toStdString();
            if (previous != nullptr) {
                // Both edges are converted to the page's coordinates, so they can be compared even
                // if the buttons have different parents.
                const QPoint top = item->mapTo(&page, QPoint(0, 0));
                const QPoint bottom = previous->mapTo(&page, QPoint(0, previous->height()));
                EXPECT_GE(top.y(), bottom.y()) << caption.toStdString();
            }
            previous = item;
        }
    }
    const auto* scroller = page.findChild<QScrollArea*>(QStringLiteral("sbToday"));
    ASSERT_NE(scroller, nullptr);
    // A maximum above zero means that the content is taller than the visible part and can be
    // scrolled.
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
}

TEST(TodayPageTitleTest, LongDateWeekdayAndLunarDate)
{
    // 10 February 2024 is the first day of a lunar year, so the lunar month, day and year name are
    // all easy to check.
    EXPECT_EQ(TodayPageTitle(EncodeDate(2024, 2, 10)),
              QStringLiteral("2024年2月10日 星期六    农历 甲辰年(龙) 正月初一"));
    // The first 15 characters are the date (11), a space and the weekday (3); the lunar part is
    // cut off.
    EXPECT_EQ(TodayPageTitle(EncodeDate(2026, 12, 17)).left(15), QStringLiteral("2026年12月17日 星期四"));
}

} // namespace
} // namespace almanest
