// Tests of the today page in the main window: it shows the session's reminders once logged on, a reminder
// link opens the reminder editor, a holiday link the holiday editor with the holiday's picture, and the main
// loop's weather hook redraws the forecast with the pictures it asks for; the reminder section follows the
// store's changes.
#include "foundation/reminders/ScheduleInfo.h"
#include "store/holidays/Holidays.h"
#include "store/reminders/RemindType.h"
#include "support/HostileTexts.h"
#include "support/TestData.h"
#include "ui/ProgramFixture.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/holidays/HolidayEditor.h"
#include "ui/today/TodayPage.h"
#include "weather/WeatherIconFile.h"
#include "weather/WeatherInfoFile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace almanest {
namespace {

namespace fs = std::filesystem;

const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);

class MainWindowTodayPageTest : public test::ProgramTest {
protected:
    void TearDown() override
    {
        program_.reset();
        g_Holidays.Clear();
        g_HolidayStates.Clear();
        ProgramTest::TearDown();
    }

    static int VisibleMessageWindows()
    {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<TFrmMsnMsg*>(widget) != nullptr && widget->isVisible() ? 1 : 0;
        return count;
    }

    ClockOverride clock_{kNow};
};

TEST_F(MainWindowTodayPageTest, TheTodayPageShowsTheSessionsRemindersAndOpensTheEditor)
{
    TFrmAlmanest3& window = LogIn();
    TodayPage* page = window.TodayPageWidget();
    ASSERT_NE(page, nullptr);
    AddReminder("开会", kNow + EncodeTime(1, 0, 0, 0));
    window.ShowPage(mpToday);
    EXPECT_TRUE(page->isVisibleTo(&window));
    ASSERT_EQ(page->Items(TodayPage::Remind), QStringList{"开会"});

    test::DialogScript script;
    script.Then<TFrmNewRemind>([](TFrmNewRemind& editor) {
        EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("edtCaption"))->text(), QStringLiteral("开会"));
        editor.reject();
    });
    page->Item(TodayPage::Remind, QStringLiteral("开会"))->click();
    // What a link opens runs once its click is over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);

    // Log-off leaves no reminder of the closed session on the page.
    window.CloseUserData();
    EXPECT_TRUE(page->Items(TodayPage::Remind).isEmpty());
}

// The page follows the store while it shows: saved reminders appear, deleted and fired ones go, all notices
// of one turn drawn once in the next; a hidden page catches up when it shows again.
TEST_F(MainWindowTodayPageTest, TheReminderSectionFollowsSavedDeletedAndFiredReminders)
{
    TFrmAlmanest3& window = LogIn();
    window.ShowPage(mpToday);
    TodayPage* page = window.TodayPageWidget();
    const auto shown = [page] {
        QStringList items = page->Items(TodayPage::Remind);
        items.sort();
        return items;
    };

    AddReminder("开会", kNow + EncodeTime(1, 0, 0, 0));
    AddReminder("喝水", kNow + EncodeTime(0, 0, 30, 0));
    EXPECT_TRUE(shown().isEmpty()) << "drawn in the next turn, not per notice";
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), (QStringList{"喝水", "开会"}));

    TRemindDB& db = window.RemindDB();
    TScheduleInfo meeting;
    db.Reminders().ReadReminderByCaption("开会", meeting);
    db.Reminders().DeleteReminder(meeting.ID);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{"喝水"});

    clock_.Set(kNow + EncodeTime(0, 0, 30, 0));
    window.MainTimerTick();
    // The actions start, the fired reminder is stored, and the page is drawn, a turn of the loop each.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(shown().isEmpty()) << "the one-time reminder fired";

    window.ShowPage(mpCalendar);
    AddReminder("午饭", kNow + EncodeTime(2, 0, 0, 0));
    QCoreApplication::processEvents();
    window.ShowPage(mpToday);
    EXPECT_EQ(shown(), QStringList{"午饭"});
}

TEST_F(MainWindowTodayPageTest, AReminderThatIsGoneShowsTheNotFoundWarning)
{
    TFrmAlmanest3& window = LogIn();
    AddReminder("开会", kNow + EncodeTime(1, 0, 0, 0));
    window.ShowPage(mpToday);
    TRemindDB& db = window.RemindDB();
    db.Reminders().DeleteReminder(db.TodayList().First()->ID);
    window.TodayPageWidget()->Item(TodayPage::Remind, QStringLiteral("开会"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(VisibleMessageWindows(), 1);
}

// Hostile captions of reminders and holidays show on the today page as typed ("&" marks no shortcut), and
// a click still finds the reminder or holiday they name.
TEST_F(MainWindowTodayPageTest, HostileCaptionsShowAsTypedAndOpenWhatTheyName)
{
    StringList holidays;
    QStringList captions;
    for (const test::HostileText& hostile : test::kHostileTexts) {
        HolidayDefinition holiday;
        holiday.Month = 12;
        holiday.Day = 16;
        holiday.Caption = hostile.text;
        holidays.Add(HolidayLineText(holiday));
        captions << QString::fromStdString(std::string(hostile.text));
    }
    ASSERT_TRUE(WriteHolidayFile(fs::path(g_AppPath) / kHolidaysFileName, holidays));
    TFrmAlmanest3& window = LogIn();
    for (const test::HostileText& hostile : test::kHostileTexts)
        AddReminder(std::string(hostile.text), kNow + EncodeTime(1, 0, 0, 0));
    window.ShowPage(mpToday);
    TodayPage* page = window.TodayPageWidget();
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    EXPECT_EQ(sorted(page->Items(TodayPage::Remind)), sorted(captions));
    EXPECT_EQ(page->Items(TodayPage::Holiday), captions);
    EXPECT_EQ(page->Item(TodayPage::Remind, QStringLiteral("Tom & Jerry &amp;"))->text(),
              QStringLiteral("Tom && Jerry &&amp;"));

    test::DialogScript script;
    for (const QString& caption : captions) {
        script.Then<TFrmNewRemind>([caption](TFrmNewRemind& editor) {
            EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("edtCaption"))->text(), caption);
            editor.reject();
        });
        page->Item(TodayPage::Remind, caption)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    for (const QString& caption : captions) {
        script.Then<TFrmNewHoliday>([caption](TFrmNewHoliday& editor) {
            EXPECT_EQ(editor.CaptionEdit()->text(), caption);
            editor.reject();
        });
        page->Item(TodayPage::Holiday, caption)->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    }
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);
}

// A holiday clicked on the today page and confirmed unchanged keeps its picture: the editor offers the
// holiday pictures.
TEST_F(MainWindowTodayPageTest, AHolidayConfirmedUnchangedKeepsItsPicture)
{
    fs::create_directories(fs::path(g_AppPath) / "Res");
    fs::copy_file(test::ShippedAssetPath("Res/TB_Holidays.png"), fs::path(g_AppPath) / "Res/TB_Holidays.png");
    HolidayDefinition holiday;
    holiday.Month = 12;
    holiday.Day = 16;
    holiday.Caption = "冬至";
    holiday.Icon = 2;
    StringList holidays;
    holidays.Add(HolidayLineText(holiday));
    ASSERT_TRUE(WriteHolidayFile(fs::path(g_AppPath) / kHolidaysFileName, holidays));
    TFrmAlmanest3& window = LogIn();
    window.Action(QStringLiteral("actGrp_Today"))->trigger();

    QString shownPicture;
    test::DialogScript script;
    script.Then<TFrmNewHoliday>([&shownPicture](TFrmNewHoliday& editor) {
        shownPicture = editor.IconCombo()->currentText();
        QTest::mouseClick(editor.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    QTest::mouseClick(window.TodayPageWidget()->Item(TodayPage::Holiday, QStringLiteral("冬至")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&script] { return script.Remaining() == 0; }, 5000));
    EXPECT_EQ(shownPicture, QStringLiteral("2"));
    EXPECT_EQ(g_Holidays.Text(0), HolidayLineText(holiday));
}

TEST_F(MainWindowTodayPageTest, TheMainLoopsWeatherHookRedrawsWithTheAskedPictures)
{
    TFrmAlmanest3& window = LogIn();
    fs::copy_file(test::TestDataPath("weather/TodayWeatherInfo.ini"), WeatherInfoFile(),
                  fs::copy_options::overwrite_existing);
    fs::create_directories(TodayWeatherIconFolder());
    fs::copy(test::ShippedSchemaFile().parent_path() / "Res/WeatherIcons/today", TodayWeatherIconFolder(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    TodayPage* page = window.TodayPageWidget();

    window.ShowWeatherForecast(1);
    ASSERT_EQ(page->Items(TodayPage::Weather).size(), 3);
    const QString first = page->Items(TodayPage::Weather).front();
    EXPECT_TRUE(first.startsWith(QStringLiteral("今天（周三）晴转多云"))) << first.toStdString();
    EXPECT_EQ(page->Item(TodayPage::Weather, first)->property("iconFile").toString().toStdString(),
              TodayWeatherIconFolder() + "overcast.png");
    window.ShowWeatherForecast(0);
    EXPECT_EQ(page->Item(TodayPage::Weather, first)->property("iconFile").toString().toStdString(),
              TodayWeatherIconFolder() + "sun.png");
}

} // namespace
} // namespace almanest
