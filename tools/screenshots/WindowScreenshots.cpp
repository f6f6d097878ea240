// Pictures of windows for the documentation, taken from the screen of a running X server: the message window,
// the password prompt, the month calendar, the date picker, the month selection pop-up, the reminder
// editor's pages, the list, today and calendar pages, the pop-ups, the first start, the number clock and the
// preferences. Written into the folder the screenshot maker is given.
#include "ScreenshotSupport.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "platform/hotkey/FakeGlobalHotKey.h"
#include "platform/power/FakePowerControl.h"
#include "platform/processes/FakeProcessLauncher.h"
#include "platform/session/FakeSystemTray.h"
#include "store/accounts/UserAccounts.h"
#include "store/diary/DiaryFolder.h"
#include "store/diary/DiaryTitles.h"
#include "store/holidays/Holidays.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackSntpServer.h"
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/ListPageFixture.h"
#include "ui/ReminderEditorFixture.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/accounts/NewUserWizard.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/calendar/CalendarGrid.h"
#include "ui/calendar/CalendarPage.h"
#include "ui/diary/DiaryHtmlEditor.h"
#include "ui/diary/DiaryPage.h"
#include "ui/editor/MonthSelectionPopup.h"
#include "ui/editor/RecurrencePage.h"
#include "ui/main/AlmanestProgram.h"
#include "ui/main/MainWindow.h"
#include "ui/monthcalendar/DatePicker.h"
#include "ui/monthcalendar/MonthCalendar.h"
#include "ui/monthcalendar/PopupMonthCalendar.h"
#include "ui/nettime/NetTimeDialog.h"
#include "ui/numberclock/NumberClockDialog.h"
#include "ui/numberclock/NumberClockWindow.h"
#include "ui/popups/DefaultPopup.h"
#include "ui/popups/FloatingPopup.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/MsnPopup.h"
#include "ui/popups/NotePopup.h"
#include "ui/preferences/PreferencesDialog.h"
#include "ui/reminderlist/ReminderListColumns.h"
#include "ui/richtext/RtfWriter.h"
#include "ui/today/TodayPage.h"
#include "ui/widgets/FontSetup.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/SafeEdit.h"
#include "weather/WeatherIconFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// What the display shows of a window and the pop-up beside it.
QPixmap GrabTogether(const QWidget& window, const QWidget& popup)
{
    // The area is the smallest rectangle round both frames plus 4 px on each side: frames reaching
    // from x 40 to 459 and from 300 to 480 give a grab from x 36 to 484. Window id 0 stands for
    // the whole screen, so whatever lies over or between the two is in the picture as well. Both
    // must be placed and painted before the call, hence the Settle() in front of it.
    const QRect area = window.frameGeometry().united(popup.frameGeometry()).adjusted(-4, -4, 4, 4);
    return window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

class WindowScreenshots : public testing::Test {
protected:
    // Holds the program's time at 10:00 on 10 February 2024, so that dates in the pictures do not
    // change from run to run. GoogleTest makes a new fixture for each test, so a test that moves
    // this clock does not disturb the next one. Tests that need another time set it or put a
    // second override on top.
    ClockOverride clock{EncodeDateTime(2024, 2, 10, 10, 0, 0, 0)};
};

TEST_F(WindowScreenshots, MessageWindow)
{
    TFrmMsnMsg* message =
        MsnMsgInfoTitled(QStringLiteral("提醒“每周例会”已保存。\n下次提醒：2026-12-21 星期一 09:30"),
                         QStringLiteral("保存成功"));
    // The slide is stepped by hand until the phase changes, so the picture does not depend on how
    // far the animation would get while Settle() waits.
    while (message->phase() == MsnMsgSlide::Phase::SlidingIn)
        message->slideInStep();
    Settle();
    SaveScreenshot(message->screen()->grabWindow(message->winId()), "message-window.png");
    message->close();
}

TEST_F(WindowScreenshots, PasswordPrompt)
{
    TFrmInputPwd prompt;
    prompt.setWindowTitle(QStringLiteral("每周例会"));
    prompt.SetPrompt(QStringLiteral("请输入提醒的密码："));
    prompt.edtPwd()->SetText(QStringLiteral("secret"));
    prompt.move(200, 200);
    prompt.show();
    // Done after show(), so that a selection made while the field gets the focus does not lie over
    // the text in the picture.
    prompt.edtPwd()->deselect();
    Settle();
    SaveScreenshot(prompt.screen()->grabWindow(prompt.winId()), "password-prompt.png");
}

TEST_F(WindowScreenshots, NetworkTimeDialog)
{
    test::AppPathsSandbox sandbox;
    // The server 3 s behind the computer, on a day the client takes.
    test::SntpReplyScript reply;
    // The server's answer and the computer's clock are both taken from PlausibleServerTime(), so
    // the difference stays at about 3 s whatever the real time is. The override two lines down
    // stands in for the fixture's February 2024 clock until the test ends.
    reply.serverTime = test::PlausibleServerTime() - std::chrono::seconds(3);
    const ClockOverride computer(SystemTimeToDateTime(test::PlausibleServerTime()));
    test::LoopbackSntpServer server(reply);
    TFrmAdjustNetTime dialog("");
    dialog.cbbServer()->setCurrentText(QString::fromStdString(server.HostText()));
    dialog.btnAdjust()->click();
    // The query went to the loopback server typed into the box. Its address has no place in the
    // documentation, so the box goes back to its first entry before the dialog is shown; doing
    // this before the click would send the query to that entry instead.
    dialog.cbbServer()->setCurrentIndex(0);
    dialog.move(200, 200);
    dialog.show();
    Settle();
    SaveScreenshot(dialog.screen()->grabWindow(dialog.winId()), "network-time-dialog.png");
}

// The default pop-up's picture postpones nothing.
class NoStore : public TodayListUpdater {
public:
    // With no record found and the refresh dropped, the pop-up tests get by without a database.
    std::optional<TScheduleInfo> StoredRecord(int32_t) override { return std::nullopt; }
    void RefreshTodaySpecial(const TScheduleInfo&) override {}
};

std::string ExampleNote()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const QTextCharFormat plain;
    // The line break within the text starts a new paragraph in the document, so the RTF holds more
    // than one paragraph.
    cursor.insertText(QStringLiteral("下午三点在三楼会议室开部门周会。\n请带上："), plain);
    QTextCharFormat red;
    red.setForeground(QColor(192, 0, 0));
    red.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("本周工作总结和下周计划"), red);
    // The plain format is passed again on purpose: without a format, insertText() would go on in
    // the red bold of the text before the cursor.
    cursor.insertText(QStringLiteral("。\n会后交电费（截止到月底）。"), plain);
    return WriteRtf(document);
}

TEST_F(WindowScreenshots, DefaultPopup)
{
    TScheduleInfo reminder;
    reminder.ID = 12;
    reminder.Caption = "部门周会";
    reminder.DescriptRich = ExampleNote();
    reminder.NextTrigger = EncodeDateTime(2026, 12, 17, 15, 0, 0, 0);
    // Equal times mean that the pop-up comes at the due time itself and not ahead of it. The clock
    // is then moved to that moment, 15:00 on 17 December 2026, away from the fixture's date.
    reminder.NextAdvanceTrigger = reminder.NextTrigger;
    clock.Set(reminder.NextTrigger);

    NoStore store;
    PopupRegistry openPopups;
    PopupCascade cascade;
    // The context is built on the store, registry and cascade above, which therefore have to
    // outlive the window. The callback takes a reminder and returns a widget; here it gives none,
    // as nobody opens anything from the picture.
    PopupContext context{store, [](const TScheduleInfo&) -> QWidget* { return nullptr; }, openPopups,
                         cascade};
    TFrmAct_Win_Default* window = ShowActWinDefault(reminder, "AutoCloseSec=15\x01", context);
    // Settle() waits 700 ms, less than the second that a tick stands for, so the tick is made by
    // hand.
    window->tmrTimer(); // the countdown text as it is after the first second
    Settle();
    SaveScreenshot(window->screen()->grabWindow(window->winId()), "default-popup.png");
    window->close();
    // The window frees itself; let it go before the registry it is entered in.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowScreenshots, MsnPopup)
{
    TScheduleInfo reminder;
    reminder.ID = 13;
    reminder.Caption = "交电费";
    reminder.Descript = "本月电费请在月底前交清，可以用手机银行缴费。";
    // The same moment as the fixture's clock, so this test need not move it.
    reminder.NextTrigger = EncodeDateTime(2024, 2, 10, 10, 0, 0, 0);
    reminder.NextAdvanceTrigger = reminder.NextTrigger;

    NoStore store;
    PopupRegistry openPopups;
    PopupCascade cascade;
    PopupContext context{store, [](const TScheduleInfo&) -> QWidget* { return nullptr; }, openPopups,
                         cascade};
    TFrmAct_Win_Msn* toast = ShowActWinMsn(reminder, "AutoCloseSec=15\x01", context);
    // The toast has to be fully up before the countdown is ticked: the slide and the delay are
    // separate timers, and both are driven by hand here.
    while (toast->phase() == MsnMsgSlide::Phase::SlidingIn)
        toast->tmFadeInTimer();
    toast->tmDelayTimer(); // the countdown text as it is after the first second
    Settle();
    SaveScreenshot(toast->screen()->grabWindow(toast->winId()), "msn-popup.png");
    toast->close();
    // A deferred delete waits for an event loop. Without this line the toast would be freed inside
    // a later test's Settle(), when the registry and cascade of this stack are already gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowScreenshots, MessagePopupWithTheBuiltInLook)
{
    TScheduleInfo reminder;
    reminder.ID = 14;
    reminder.Caption = "部门周会";

    NoStore store;
    PopupRegistry openPopups;
    PopupCascade cascade;
    PopupContext context{store, [](const TScheduleInfo&) -> QWidget* { return nullptr; }, openPopups,
                         cascade};
    // An empty folder in place of the skins: the "qq" skin asked for below is not found there, and
    // the window falls back on its built-in look.
    const test::ScratchDir noSkins;
    auto* toast = new TFrmAct_Win_Msg(context, reminder, true); // frees itself when it closes
    // The window is built and shown directly, not through a ShowActWin function as in the other
    // pop-up tests, because this call lets the test name the skin folder. Caption and text are
    // passed here too, so the reminder above needs little more than an ID.
    toast->ShowMsgWindow(noSkins.path(), "qq", QStringLiteral("部门周会"), 255, TFadeKind::PullCurtain, 15,
                         QStringLiteral("下午三点在三楼会议室开部门周会，请带上本周工作总结。"));
    // Steps the opening effect to its end; a picture taken earlier would show a half-opened
    // window.
    while (toast->isAppearing())
        toast->tmrFadeInTimer();
    toast->tmrDelayTimer();
    Settle();
    SaveScreenshot(toast->screen()->grabWindow(toast->winId()), "message-popup.png");
    toast->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A plain stand-in for the desktop behind the shaped pop-ups, so that their outlines show.
TScheduleInfo MeetingReminder()
{
    TScheduleInfo reminder;
    reminder.ID = 12;
    reminder.Caption = "部门周会";
    reminder.Descript = "下午三点在三楼会议室开部门周会，请带上本周工作总结。";
    // Five minutes after the fixture's 10:00. The note and the floating pop-up share this
    // reminder, so a change here shows in both pictures.
    reminder.NextTrigger = EncodeDateTime(2024, 2, 10, 10, 5, 0, 0);
    reminder.NextAdvanceTrigger = reminder.NextTrigger;
    return reminder;
}

TEST_F(WindowScreenshots, NotePopup)
{
    // The backdrop is shown before the note so that the note comes up on top of it. Its rectangle
    // is the one grabbed below, and the note at 70,70 leaves 30 px of blue to its left and above
    // it; change the three together.
    Backdrop desktop(QRect(40, 40, 305, 185));
    NoStore store;
    PopupRegistry openPopups;
    PopupCascade cascade;
    PopupContext context{store, [](const TScheduleInfo&) -> QWidget* { return nullptr; }, openPopups,
                         cascade};
    // The settings are name=value pairs, each ended by \x01. The text is split before AutoCloseSec
    // because a hex escape takes in every hex digit that follows: written in one piece, the A
    // would be read as part of \x01A.
    TFrmAct_Win_Note* note =
        ShowActWinNote(MeetingReminder(),
                       "isTestAction=1\x01ShowPos=Custom\x01ShowPosX=70\x01ShowPosY=70\x01"
                       "AutoCloseSec=15\x01",
                       context);
    note->tmrDelayTimer(); // the countdown in the title as it is after the first second
    Settle();
    // Grabs the screen area and not the note's own window, since the backdrop that shows up its
    // outline is a window of its own.
    SaveScreenshot(note->screen()->grabWindow(0, 40, 40, 305, 185), "note-popup.png");
    note->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowScreenshots, FloatingPopup)
{
    NoStore store;
    PopupRegistry openPopups;
    PopupCascade cascade;
    PopupContext context{store, [](const TScheduleInfo&) -> QWidget* { return nullptr; }, openPopups,
                         cascade};
    // One rectangle serves the backdrop and the grab. The position 380,300 leaves 340 px to the
    // left, 180 px to the right and 200 px above within it, which is the room the figure and its
    // balloon have to fit in.
    const QRect area(40, 100, 520, 330);
    Backdrop desktop(area);
    TFrmAct_Win_Flat* balloon = ShowActWinFlat(MeetingReminder(),
                                               "ShowPos=Custom\x01ShowPosX=380\x01ShowPosY=300\x01"
                                               "AutoCloseSec=30\x01",
                                               context);
    Settle();
    SaveScreenshot(balloon->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                   "floating-popup.png");
    balloon->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowScreenshots, MonthCalendarWithLunarDates)
{
    QWidget window;
    window.setWindowTitle("月历");
    auto* layout = new QHBoxLayout(&window);
    for (const TlkCalStyle style : {csBottom, csRight}) {
        // The window is the parent and frees the calendars. The fixed size keeps both styles
        // equally large, so the two can be compared side by side.
        auto* calendar = new TlkMonthCalendar(&window);
        calendar->setFixedSize(300, 210);
        calendar->SetCalStyle(style);
        layout->addWidget(calendar);
    }
    window.move(40, 40);
    window.show();
    Settle();
    SaveScreenshot(window.screen()->grabWindow(window.winId()), "month-calendar.png");
}

TEST_F(WindowScreenshots, DiaryPage)
{
    // Declared before the page, so that the folder is still there when the page is destroyed.
    const test::ScratchDir user;
    DiaryPage page(user.path(), user / "Res");
    page.setWindowTitle(QStringLiteral("日记"));
    page.resize(900, 560);
    page.Refresh();
    ASSERT_TRUE(page.OpenDay(QStringLiteral("20240208")));
    // The day opened last is the current one, so the title and text below go to 10 February. The
    // assertions end the test if a day does not open, as the text would otherwise land on the
    // wrong day.
    ASSERT_TRUE(page.OpenDay(QStringLiteral("20240210")));
    page.SetTitle(QStringLiteral("春节"));
    // With everything selected, the inserted HTML takes the place of whatever the new day's page
    // began with.
    page.Editor().selectAll();
    page.Editor().InsertHtmlAtSelection(QStringLiteral(
        "<h2>大年初一</h2><p>早上和家人一起<b>吃饺子</b>，下午去<span style=\"color:#c00000\">庙会</span>"
        "看舞狮。</p><ol><li>给长辈拜年</li><li>收到红包</li></ol>"));
    page.move(40, 40);
    page.show();
    Settle();
    SaveScreenshot(page.screen()->grabWindow(page.winId()), "diary-page.png");
}

TEST_F(WindowScreenshots, DatePickerWithItsLunarPopup)
{
    QWidget window;
    window.setWindowTitle("日期选择");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("开始日期：", &window));
    auto* picker = new TlkDatePicker(&window);
    picker->SetShowLunarCalendar(true);
    picker->SetDate(EncodeDate(2024, 2, 4));
    layout->addWidget(picker);
    // The stretch takes up the spare height, which keeps the label and the picker together at the
    // top of the window.
    layout->addStretch();
    window.setGeometry(40, 40, 320, 300);
    window.show();
    Settle();
    // Opened after the window has settled, so that the picker has its final place on the screen
    // when the pop-up is put beside it. The second wait is for the pop-up's own painting.
    picker->showPopup();
    Settle();
    SaveScreenshot(GrabTogether(window, *PopupMonthCalendar()), "date-picker-lunar-popup.png");
    // The pop-up is reached through a function and is not a local of this test, so it is hidden by
    // hand; left open, it could cover the windows of later pictures.
    PopupMonthCalendar()->hide();
}

TEST_F(WindowScreenshots, MonthSelectionPopup)
{
    QWidget window;
    window.setWindowTitle("月份选择");
    auto* button = new QPushButton("月份选择", &window);
    button->setGeometry(300, 20, 90, 26);
    window.setGeometry(40, 40, 420, 200);
    window.show();
    Settle();
    // One flag per month: 101010101010 marks January, March, May, July, September and November.
    // The callback that receives the choice does nothing, as no choice is made here.
    TFrmSelectMonth* popup = ShowSelectMonth(button, "101010101010", [](const std::string&) {});
    Settle();
    SaveScreenshot(GrabTogether(window, *popup), "month-selection-popup.png");
    popup->hide();
}

// The editor on a real database with a monthly reminder: each page in turn.
class EditorScreenshots : public test::ReminderEditorFixture {
protected:
    void SavePage(TFrmNewRemind& editor, int page, const QString& name)
    {
        // A page that was hidden has not been painted yet, so each switch needs its own wait
        // before the grab.
        editor.Pages()->setCurrentIndex(page);
        Settle();
        SaveScreenshot(editor.screen()->grabWindow(editor.winId()), name);
    }
};

TEST_F(EditorScreenshots, ReminderEditorPages)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = "交房租";
    info.Descript = "转账给房东，备注门牌号。";
    info.Parent = kRootGroupId;
    info.StartTime = EncodeDateTime(2024, 3, 15, 9, 30, 0, 0);
    info.isUseTime = true;
    info.RecurringKind = srkMonthly;
    info.RecurringItemKind = 1;
    info.RecurringConfig = "111111111111151";
    info.EndKind = sekTriggerCount;
    info.EndCount = 12;
    info.isAdvance = true;
    info.AdvanceKind = srkDaily;
    info.AdvanceCount = 1;
    // \x02 parts one action from the next, while \x01 parts the settings within an action. The
    // literal is split after \x02 because the A and c of ActionName are hex digits and would be
    // drawn into the escape.
    info.Actions = "ActionName=Action_Win_Default\x02"
                   "ActionName=Action_Sound_PlaySound";
    // True stores a new record. This comes before InitForEdit(), which opens the editor on an
    // existing reminder.
    db.Reminders().SaveReminder(true, info);

    // The action pictures of the shipped program folder.
    const std::string appPath = g_AppPath;
    // The path is global and is changed just while NewEditor() runs, which is when the editor
    // takes its pictures. It is put back at once, so that the rest of the test works with the
    // fixture's own folder.
    g_AppPath = test::ShippedAssetPath("").string();
    auto editor = NewEditor();
    g_AppPath = appPath;
    editor->InitForEdit(info);
    editor->move(40, 40);
    editor->show();
    SavePage(*editor, 1, "reminder-editor-recurrence.png");
    SavePage(*editor, 2, "reminder-editor-actions.png");
    SavePage(*editor, 0, "reminder-editor.png");
}

TEST_F(EditorScreenshots, CalendarPage)
{
    const std::filesystem::path assets = test::ShippedAssetPath("");
    // The holidays go into a global list that outlives the test, which is why the test clears it
    // at its end; otherwise later tests would find them.
    for (std::string& line : ReadHolidayFile(assets / kHolidaysFileName))
        g_Holidays.Add(std::move(line));
    for (const auto& [caption, day] : {std::pair{"交房租", 15}, std::pair{"项目评审", 20}}) {
        TScheduleInfo info;
        InitScheduleInfo(info);
        info.Caption = caption;
        info.Parent = kRootGroupId;
        info.StartTime = EncodeDateTime(2024, 3, day, 9, 30, 0, 0);
        info.Enabled = true;
        db.Reminders().SaveReminder(true, info);
    }
    // The folder has to exist first, as an ofstream does not create one. The file's name carries
    // the day, 9 March 2024. The stream is a temporary, so the file is written and closed before
    // the calendar page is made.
    std::filesystem::create_directories(DaybookFolder(dir.path()));
    std::ofstream(DaybookFolder(dir.path()) / "20240309.html") << "<html></html>";

    CalendarPage page(db, actions, QString::fromStdString((assets / "Res" / "TB_Holidays.png").string()));
    page.resize(760, 420);
    page.move(40, 40);
    page.show();
    Settle();
    SaveScreenshot(page.screen()->grabWindow(page.winId()), "calendar-page.png");
    g_Holidays.Clear();
}

class ListPageScreenshots : public test::ListPageFixture {
protected:
    void AddRecurring(const std::string& caption, int32_t group, TDateTime at, bool withTime,
                      TScheduleRecurringKind recurring)
    {
        // Defaults first, then the fields of this reminder. The next trigger is worked out from
        // the start time and the recurrence, so it comes after them, and before the save so that
        // it is stored with the record.
        TScheduleInfo info;
        InitScheduleInfo(info);
        info.Caption = caption;
        info.Parent = static_cast<uint32_t>(group);
        info.StartTime = at;
        info.isUseTime = withTime;
        info.RecurringKind = recurring;
        info.Enabled = true;
        UpdateNextTrigger(info, Now());
        db.Reminders().SaveReminder(true, info);
    }
};

TEST_F(ListPageScreenshots, ReminderListPage)
{
    const int32_t work = AddGroup("工作", kRootGroupId);
    AddGroup("项目周报", work);
    AddRecurring("每周例会", work, EncodeDateTime(2026, 12, 21, 9, 30, 0, 0), true, srkWeekly);
    Add("提交年度总结", work, EncodeDateTime(2026, 12, 28, 17, 0, 0, 0));
    // Kept for its ID, by which the reminder is selected further down.
    const TScheduleInfo visitor = Add("客户来访", work, EncodeDateTime(2026, 12, 16, 14, 0, 0, 0));
    Add("部门聚餐", work, EncodeDate(2026, 12, 31), false);
    // Groups 5 and 3 are not made here, so the fixture's database must already have them. These
    // two reminders lie outside the "工作" group that the picture selects.
    AddRecurring("妈妈生日", 5, EncodeDate(2027, 3, 8), false, srkYearly);
    AddRecurring("交房租", 3, EncodeDate(2027, 1, 5), false, srkMonthly);

    page->setWindowTitle(QStringLiteral("提醒列表"));
    page->resize(860, 420);
    // Each entry is a column and its width, in the order shown. The titles have to be set before
    // BuildListColumns() uses them, and the tree is loaded after the groups are stored, so that
    // SelectGroup() can find its group.
    page->SetListTitles(ParseListTitles("Caption=130,Trigger=150,Actions=110,isLunar=50"));
    page->BuildListColumns();
    page->LoadTree();
    page->SelectGroup(work);
    page->listModel()->ClickColumn(1);
    // Selected by ID and after the click on the column, so the right reminder is marked whichever
    // row the sorting gives it.
    page->SelectReminders({visitor.ID});
    page->move(40, 40);
    page->show();
    Settle();
    SaveScreenshot(page->screen()->grabWindow(page->winId()), "reminder-list-page.png");
}

class TodayPageScreenshots : public testing::Test, public test::EncryptedStore {};

// The today page of Wednesday 2026-12-16 with reminders, an overdue one, a holiday, a diary title and the
// weather of the test forecast cache with the shipped pictures and tables.
TEST_F(TodayPageScreenshots, TodayPage)
{
    const std::string appPath = g_AppPath;
    // Set before the sources are put together, since TodayWeatherIconFolder() is called there, and
    // kept until the picture is saved. The old value is put back at the end because the path is
    // shared by the whole program.
    g_AppPath = (test::SourceAssets() / "").string();
    Add("客户来访", 1, EncodeDateTime(2026, 12, 16, 14, 0, 0, 0));
    Add("部门例会", 1, EncodeDateTime(2026, 12, 16, 16, 30, 0, 0));
    // Due on 14 December, two days before the day of the page. Add() has already stored it, so
    // after the flag is set it is saved again with false, which updates the record and does not
    // add a second one.
    TScheduleInfo overdue = Add("交季度报表", 1, EncodeDate(2026, 12, 14));
    overdue.isOverdueRemind = true;
    db.Reminders().SaveReminder(false, overdue);
    test::ScratchDir daybook;
    TDiaryTitles(daybook.path()).Write("20261216", "初雪");
    // The key is month.day, so the holiday falls on the page's own day. With 2016 as its first
    // year, 2026 is the tenth anniversary.
    const StringList holidays = {"12.16=Caption=结婚纪念日,StartYear=2016"};

    TodayPage page;
    // The database and the holidays are handed over as pointers, so they must outlive the page;
    // that is why they are declared ahead of it. The sources have to be set before
    // RefreshTodayPage() can fill the page.
    page.SetSources({&db,
                     &holidays,
                     daybook.path(),
                     {test::TestDataPath("weather/TodayWeatherInfo.ini").string(), TodayWeatherIconFolder(),
                      "北京", false}});
    page.SetTitle(TodayPageTitle(Today()));
    page.RefreshTodayPage();
    page.resize(760, 420);
    page.move(40, 40);
    page.show();
    Settle();
    SaveScreenshot(page.screen()->grabWindow(page.winId()), "today-page.png");
    g_AppPath = appPath;
}

// Grabs a part of the screen, so that pop-up menus and hints over a window are in the picture.
QPixmap GrabScreenArea(const QRect& area)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

// The menu of the menu bar whose caption starts with the text.
QMenu* MenuBarMenu(const TFrmAlmanest3& window, const QString& caption)
{
    // Compared by its start, because a menu caption may go on with a shortcut letter after the
    // name. The result is null if no caption fits or the entry has no menu, so the callers check
    // it before use.
    for (QAction* action : window.menuBar()->actions()) {
        if (action->text().startsWith(caption))
            return action->menu();
    }
    return nullptr;
}

// The main window with its "编辑" menu open.
void SaveEditMenu(TFrmAlmanest3& window)
{
    QMenu* edit = MenuBarMenu(window, QStringLiteral("编辑"));
    ASSERT_NE(edit, nullptr);
    // popup() returns at once, while exec() would wait for the user to close the menu. The entry's
    // rectangle is in the menu bar's coordinates and has to be mapped to the screen; its bottom
    // left corner puts the menu right under its caption.
    edit->popup(
        window.menuBar()->mapToGlobal(window.menuBar()->actionGeometry(edit->menuAction()).bottomLeft()));
    Settle();
    SaveScreenshot(GrabScreenArea(window.frameGeometry()), "main-window-edit-menu.png");
    // Closed again so that the menu does not lie over the pictures that follow.
    edit->hide();
}

// The preferences dialog as the Tools menu's "系统设置" opens it over the main window.
void SavePreferencesFromTheMenu(TFrmAlmanest3& window)
{
    test::DialogScript script;
    // The step has to be entered before the action is triggered: the dialog holds up trigger()
    // until it is closed, so the picture is taken from inside it. The reject() at the end of the
    // step lets trigger() return.
    script.Then<TFrmPreference>([](TFrmPreference& dialog) {
        Settle();
        SaveScreenshot(GrabScreenArea(dialog.frameGeometry()), "preferences-from-menu.png");
        dialog.reject();
    });
    window.Action(QStringLiteral("actTools_Preferences"))->trigger();
    // Shows that the dialog really opened. Without this check a menu action that did nothing would
    // just leave the picture out.
    EXPECT_EQ(script.Remaining(), 0u);
}

// The calendar page and the reminder editor its double click on a day opens, filled in for that day.
void SaveCalendarNewReminder(TFrmAlmanest3& window)
{
    window.ShowPage(mpCalendar);
    // Makes 14 February the selected cell, which the double click below reads. The day differs
    // from the clock's 10 February, so the editor shows that it took the day clicked and not
    // today.
    window.GotoCalendarDate(EncodeDate(2024, 2, 14));
    Settle();
    TlkCalendar& grid = window.CalendarPageWidget()->Grid();
    test::DialogScript script;
    script.Then<TFrmNewRemind>([&window](TFrmNewRemind& editor) {
        editor.findChild<QLineEdit*>(QStringLiteral("edtCaption"))->setText(QStringLiteral("买花"));
        Settle();
        SaveScreenshot(GrabTogether(window, editor), "calendar-new-reminder.png");
        editor.reject();
    });
    // The grid's signal is sent directly with the selected cell, so no mouse position has to be
    // worked out. The call comes back once the step above has closed the editor.
    emit grid.cellDoubleClicked(grid.SelectedCell().Column, grid.SelectedCell().Row);
    EXPECT_EQ(script.Remaining(), 0u);
    window.ShowPage(mpToday);
}

// The main window with its "工具" menu and "其它" sub-menu open, and the tray icon's date hint drawn where
// the tray would be (Xvfb has no tray).
void SaveMenusAndTrayHint(TFrmAlmanest3& window)
{
    QMenu* tools = MenuBarMenu(window, QStringLiteral("工具"));
    ASSERT_NE(tools, nullptr);
    const QRect toolsItem = window.menuBar()->actionGeometry(tools->menuAction());
    tools->popup(window.menuBar()->mapToGlobal(toolsItem.bottomLeft()));
    Settle();
    // Showing the menu does not open its sub-menu, so that is done by hand: the entry is
    // highlighted as under the mouse, and the sub-menu is placed at its top right corner. This
    // follows a Settle(), and the sub-menu then needs a wait of its own.
    for (QAction* action : tools->actions()) {
        if (action->menu() != nullptr) {
            tools->setActiveAction(action);
            action->menu()->popup(tools->mapToGlobal(tools->actionGeometry(action).topRight()));
        }
    }
    Settle();
    SaveScreenshot(GrabScreenArea(window.frameGeometry()), "main-window-menus.png");
    tools->hide();

    // A label given the tool tip's window type, palette and font, so that it looks like a real
    // hint.
    QLabel hint(window.TrayHint(), nullptr, Qt::ToolTip);
    hint.setPalette(QToolTip::palette());
    hint.setFont(QToolTip::font());
    hint.setMargin(4);
    hint.setFrameStyle(QFrame::Box | QFrame::Plain);
    // The font, margin and frame all change the size, so it is taken after they are set and before
    // the position is worked out from it.
    hint.adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a screen 1024 px wide right() is 1023, so a hint of 200 px starts at x 815 and ends at
    // 1014. The grab with its 8 px border then reaches 1022 and stays on the screen.
    hint.move(screen.right() - hint.width() - 8, screen.bottom() - hint.height() - 32);
    hint.show();
    Settle();
    SaveScreenshot(GrabScreenArea(hint.frameGeometry().adjusted(-8, -8, 8, 8)), "tray-hint.png");
}

// The first start in an empty program folder: the wizard's pages, the login dialog of the new account, then
// the main window of its session with its menus and the tray hint.
TEST_F(WindowScreenshots, FirstStart)
{
    const test::AppPathsSandbox programFolder;
    const SchemaLoader schema = SchemaFileLoader(test::SourceAssets() / kSchemaFileName);
    ScriptedMessageBoxService messages;
    const MessageBoxServiceOverride messageOverride(messages);
    TUserAccounts accounts("", schema);

    TFrmWizardNewUser wizard(accounts);
    wizard.move(150, 120);
    wizard.show();
    // Leaves the first page. The password box is ticked on the second page before the next step,
    // because the password page that follows depends on it.
    wizard.btnNextClick();
    wizard.chkNeedPwd()->setChecked(true);
    Settle();
    SaveScreenshot(wizard.screen()->grabWindow(wizard.winId()), "new-user-wizard.png");
    wizard.btnNextClick();
    // Both fields must hold the same text, and the login dialog below is given this password
    // again.
    wizard.edtPwd()->setText(QStringLiteral("secret"));
    wizard.edtPwdConfirm()->setText(QStringLiteral("secret"));
    wizard.chkAutoLogin()->setChecked(false);
    wizard.cbbPwdPrompt()->setCurrentIndex(0);
    wizard.edtPwdPromptAnswer()->setText(QStringLiteral("猫"));
    Settle();
    SaveScreenshot(wizard.screen()->grabWindow(wizard.winId()), "new-user-wizard-password.png");
    // Completes the wizard and so creates the account that the login dialog offers.
    wizard.btnNextClick();

    // Fakes stand in for power control, process starting, the global hot key and the tray, so the
    // session does not act on the machine that takes the pictures.
    TAlmanestProgram program({std::make_unique<FakePowerControl>(), std::make_unique<FakeProcessLauncher>(),
                              std::make_unique<FakeGlobalHotKey>(), schema,
                              std::make_unique<FakeSystemTray>()});
    TFrmUserLogin login(accounts);
    // Fills in the folder and user before the password is typed; both are read back from the
    // dialog after the login to open the session.
    login.PrepareSelection();
    login.edtPwd()->SetText(QStringLiteral("secret"));
    login.move(200, 200);
    login.show();
    Settle();
    SaveScreenshot(login.screen()->grabWindow(login.winId()), "login-dialog.png");
    login.btnOKClick();

    TFrmAlmanest3& window = program.MainWindow();
    // The settings come first, then the user's data, and the window is shown when both are in
    // place. It is moved and resized before that, so that it appears at the size of the picture.
    window.LoadUserSettings(login.FolderText().toStdString(), login.UserText().toStdString());
    window.OpenUserData();
    window.move(60, 40);
    window.resize(800, 560);
    window.ShowAfterLogin();
    Settle();
    SaveScreenshot(window.screen()->grabWindow(window.winId()), "main-window.png");
    // The four helpers share this one window, and each closes the menus or dialogs it opened, so
    // that the next starts from the bare window.
    SaveMenusAndTrayHint(window);
    SaveEditMenu(window);
    SavePreferencesFromTheMenu(window);
    SaveCalendarNewReminder(window);
    // Must come before the exit action: with the empty function in place of quitting, leaving the
    // session does not end the application that the remaining tests need.
    window.SetQuit([] {});
    window.actFile_ExitExecute();
}

// The number clock with the shipped "鱼骨头" skin and orange digits beside its settings dialog, which
// previews the "Lumenkai" skin with the blue digits. A copy of the shipped folder, so that nothing is written
// there.
TEST_F(WindowScreenshots, NumberClockAndItsSettingsDialog)
{
    const test::ScratchDir scratch;
    const auto shipped = test::ShippedAssetPath("NumberClock");
    std::filesystem::copy(shipped, scratch.path(), std::filesystem::copy_options::recursive);
    // The settings file is written anew so that nothing in it is left to chance: no random skin or
    // digits and no blending. The stream is closed at the end of its statement, before
    // IniWriteString() adds the skin and the digits to the same file.
    std::filesystem::remove(scratch / "NumberClock.ini");
    std::ofstream(scratch / "NumberClock.ini")
        << "[NumberClock]\nAutoSavePosition=0\nisBlend=0\nRandomSkin=0\nRandomNumber=0\n";
    IniWriteString("NumberClock", "Skin", "鱼骨头", (scratch / "NumberClock.ini").string());
    IniWriteString("NumberClock", "Number", "桔黄", (scratch / "NumberClock.ini").string());
    // Overrides the fixture's 10:00 for this test. 21:47:35 shows six different digits of the
    // number pictures.
    ClockOverride at(EncodeDateTime(2024, 2, 10, 21, 47, 35, 0));

    // This local hides the fixture's member of the same name, so the fixture's time cannot be set
    // through "clock" from here on. The clock window reads its skin from the file written above,
    // so that file has to be complete by now.
    TFrmNumberClock* clock = ShowNumberClock(scratch.path().string());
    clock->move(560, 90);
    TFrmNumberClockConfig dialog;
    dialog.LoadConfig(scratch.path().string());
    // Chosen after LoadConfig(), which would otherwise put back the values of the file. The names
    // must match entries of the boxes; in a box that cannot be edited, an unknown text changes
    // nothing.
    dialog.cbbSkin()->setCurrentText(QStringLiteral("Lumenkai"));
    dialog.cbbNumber()->setCurrentText(QStringLiteral("冰蓝"));
    dialog.move(60, 60);
    dialog.show();
    Settle();
    SaveScreenshot(GrabTogether(dialog, *clock), "number-clock.png");
    dialog.close();
    CloseNumberClock();
    // Lets the closed clock window be freed now, while the scratch folder it was opened on still
    // exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(WindowScreenshots, PreferencesDialog)
{
    const test::ScratchDir folder;
    PreferencesContext context;
    // The settings files and the autostart folder all lie in the scratch folder, so the user's own
    // settings and autostart entries are not touched.
    context.files = {(folder / "Setting.ini").string(),
                     (folder / "Almanest.ini").string(),
                     {folder / "autostart", "/opt/almanest/almanest"}};
    TFrmPreference dialog(context);
    // Starts from the dialog's own values and changes the hot key fields alone, so the rest of the
    // page shows what the empty folder gives.
    TPreferences shown = dialog.Preferences();
    shown.UseActiveHotKey = true;
    shown.ActiveAppHotKey = kDefaultActiveAppHotKey;
    dialog.ShowPreferencesOf(shown);
    dialog.move(200, 150);
    dialog.show();
    Settle();
    SaveScreenshot(dialog.screen()->grabWindow(dialog.winId()), "preferences-general.png");
    dialog.SelectPage(1);
    Settle();
    SaveScreenshot(dialog.screen()->grabWindow(dialog.winId()), "preferences-display.png");
    // Closes the dialog as Cancel does, so the hot key set for the picture is not taken over.
    dialog.reject();
}

} // namespace
} // namespace almanest
