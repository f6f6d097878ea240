// Tests of the session's reminder list page in the main window: a new reminder asked for by the page goes
// through the editor into the list, a due reminder and a test run open the default pop-up through the
// program's own action services, a cancelled group password leaves the shown group selected, and log-off
// takes the page down and keeps its view settings and the columns' own widths.
#include "foundation/reminders/ReminderExportLine.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "store/accounts/UserSettings.h"
#include "store/importexport/ReminderTextFile.h"
#include "store/reminders/RemindType.h"
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/monthcalendar/DatePicker.h"
#include "ui/popups/DefaultPopup.h"
#include "ui/reminderlist/GroupTreeView.h"
#include "ui/reminderlist/ReminderListModel.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/services/ScriptedFileDialogService.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// The tests' clock stands at this moment, 10:00:00 on 16 December 2026, and reminder times are
// offsets from it: kNow + 1 is the same time a day later, EncodeTime(0, 0, 30, 0) is half a
// minute.
const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);

class MainWindowListPageTest : public test::ProgramTest {
protected:
    // As a fixture member the override exists before a test body calls LogIn, so the program
    // starts at kNow. A test moves time on with clock_.Set.
    ClockOverride clock_{kNow};
};

TEST_F(MainWindowListPageTest, ANewReminderAskedForByThePageIsEditedSavedAndListed)
{
    TFrmAlmanest3& window = LogIn();
    ReminderListPage* page = window.RemindListPage();
    ASSERT_NE(page, nullptr);
    window.ShowPage(mpRemindList);
    EXPECT_TRUE(page->isVisibleTo(&window));
    EXPECT_TRUE(window.Action(QStringLiteral("actEdit_New"))->isEnabled());
    // The list has to start empty, because the comparison after the save expects exactly one
    // caption.
    EXPECT_TRUE(Captions(*page).empty());

    test::DialogScript script;
    // The step is queued before the command is triggered: the editor opens and is answered while
    // trigger() is still running, and the checks right after it already expect no step to remain.
    script.Then<TFrmNewRemind>([](TFrmNewRemind& editor) {
        editor.findChild<QLineEdit*>(QStringLiteral("edtCaption"))->setText(QStringLiteral("开会"));
        editor.findChild<TlkDatePicker*>(QStringLiteral("lkdtpDate"))->SetDate(DateOf(kNow));
        // 11:00 on the clock's own day is one hour ahead of kNow, so the reminder still lies in
        // the future and also belongs to today, which the TodayList count relies on.
        editor.findChild<QTimeEdit*>(QStringLiteral("dtpTime"))->setTime(QTime(11, 0));
        EXPECT_TRUE(editor.ExecuteOK());
    });
    window.Action(QStringLiteral("actEdit_New"))->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);
    // Neither LoadTree nor SelectGroup is called after the save, so the row has to have reached
    // the page by itself.
    EXPECT_EQ(Captions(*page), std::vector<std::string>{"开会"});
    EXPECT_EQ(window.RemindDB().TodayList().Count(), 1);
}

TEST_F(MainWindowListPageTest, ImportPutsTheRemindersIntoTheSelectedGroupAndListsThem)
{
    TFrmAlmanest3& window = LogIn();
    TRemindDB& db = window.RemindDB();
    TRemindType work;
    work.Caption = "工作";
    work.Parent = kRootGroupId;
    work.Level = 1;
    const int32_t workId = db.Groups().AddGroup(work);
    ReminderListPage* page = window.RemindListPage();
    // The group was added straight through the store, so the tree is loaded again before
    // SelectGroup looks for it.
    page->LoadTree();
    // The import has no group argument: the group selected here is what decides the Parent of the
    // stored record, checked at the end.
    ASSERT_TRUE(page->SelectGroup(workId));
    window.ShowPage(mpRemindList);

    TScheduleInfo incoming;
    InitScheduleInfo(incoming);
    incoming.Caption = "导入的提醒";
    incoming.StartTime = kNow + 1;
    test::ScratchDir folder;
    // The file's one line comes from the exporter's own ScheduleInfoToLine, so the test also ties
    // the import to the format that the export writes.
    SaveReminderTextFile(folder.path() / "in.txt", {ScheduleInfoToLine(incoming)});
    ScriptedFileDialogService files;
    FileDialogServiceOverride fileOverride(files);
    files.answer(QString::fromStdString((folder.path() / "in.txt").string()));
    // The two answers are used in order: No goes to the question about the existing reminders, Ok
    // to the closing message. Both are queued before the trigger, as the command asks while it
    // runs.
    messages_.answer(QMessageBox::No); // append
    messages_.answer(QMessageBox::Ok);
    window.Action(QStringLiteral("actFile_Import"))->trigger();

    EXPECT_TRUE(MessageShown(QStringLiteral("导入提醒记录成功，共导入1条记录")));
    ASSERT_TRUE(page->SelectGroup(workId));
    EXPECT_EQ(Captions(*page), std::vector<std::string>{"导入的提醒"});
    // The table is read directly, past the list model, to see the group id really stored. The
    // first row is enough, as the imported reminder is the only one added.
    auto parents = db.Database().Prepare("SELECT Parent FROM rmdDat");
    ASSERT_TRUE(parents.Step());
    EXPECT_EQ(parents.ReadInteger(0), workId);
}

TEST_F(MainWindowListPageTest, ADueReminderOpensTheDefaultPopupOnTheMainLoopTickAndThePageFollows)
{
    TFrmAlmanest3& window = LogIn();
    window.ShowPage(mpRemindList);
    AddReminder("喝水", kNow + EncodeTime(0, 0, 30, 0));
    // At this tick the clock still reads 10:00:00, thirty seconds before the reminder is due, so
    // the list shows it but no pop-up may open.
    window.MainTimerTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(VisibleDefaultPopups(), 0) << "not due yet";
    EXPECT_EQ(Captions(*window.RemindListPage()), std::vector<std::string>{"喝水"});

    clock_.Set(kNow + EncodeTime(0, 0, 30, 0));
    // The clock now reads 10:00:30, exactly the reminder's time. The second tick therefore shows
    // that a reminder fires at its moment and not only after it.
    window.MainTimerTick();
    // The actions run in the next turn of the loop, and the fired reminder is stored in the turn after.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(VisibleDefaultPopups(), 1);
    // The visible windows and the action services' own record are counted separately, so a pop-up
    // opened without being registered, or registered without being shown, would fail one of the
    // two.
    EXPECT_EQ(program_->ActionServices().OpenPopups().Count(), 1u);
    // Finished by its one firing, the reminder went to the recycle bin: the page heard it from the store.
    EXPECT_TRUE(Captions(*window.RemindListPage()).empty());
}

TEST_F(MainWindowListPageTest, TheTestCommandRunsTheSelectedRemindersActions)
{
    TFrmAlmanest3& window = LogIn();
    // The reminder is due a day ahead, so a pop-up in this test can come only from the test
    // command.
    const TScheduleInfo info = AddReminder("读书", kNow + 1);
    ReminderListPage* page = window.RemindListPage();
    window.ShowPage(mpRemindList);
    page->SelectReminders({info.ID});
    // A disabled action ignores trigger(), so the test stops here rather than reporting a missing
    // pop-up. The selection above has to come first, as the command runs the selected reminder.
    ASSERT_TRUE(window.Action(QStringLiteral("actEdit_Test"))->isEnabled());
    window.Action(QStringLiteral("actEdit_Test"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(VisibleDefaultPopups(), 1);
}

TEST_F(MainWindowListPageTest, LogOffTakesThePageDownAndKeepsItsViewSettings)
{
    TFrmAlmanest3& window = LogIn("[View]\nGridLine=0\n");
    // A QPointer turns null when its object is destroyed. The check after log-off thus proves that
    // the page is gone, not merely that the window forgot it.
    const QPointer<ReminderListPage> page = window.RemindListPage();
    ASSERT_FALSE(page.isNull());
    // The settings start with GridLine=0, so this one trigger switches the lines on. The page and
    // the window each have an action of this name, and both have to show the new state.
    window.Action(QStringLiteral("actView_GridLine"))->trigger();
    EXPECT_TRUE(page->action(QStringLiteral("actView_GridLine"))->isChecked());
    EXPECT_TRUE(window.Action(QStringLiteral("actView_GridLine"))->isChecked());

    test::DialogScript script;
    // Log-off brings up the login dialog. Rejecting it means that no new session starts, which is
    // why quits_ is expected to be 1 at the end.
    script.Then<TFrmUserLogin>([](TFrmUserLogin& login) { login.reject(); });
    window.actFile_LogoffExecute();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(window.RemindListPage(), nullptr);
    EXPECT_FALSE(window.IsUserDataOpen());
    for (const char* name : {"actEdit_New", "actEdit_Test", "actView_GridLine", "actEdit_Filter"})
        EXPECT_FALSE(window.Action(QString::fromLatin1(name))->isEnabled()) << name;
    // The value is read back from the account's own file after log-off: it was 0 at login, so true
    // can only be the toggled state having been saved.
    EXPECT_TRUE(
        ReadUserSettings((fs::path(g_DefaultDataPath) / "甲" / "Setting.ini").string()).View.GridLine);
    EXPECT_EQ(quits_, 1);
}

// A wide window leaves room right of the last column; log-off stores the widths the columns were given.
TEST_F(MainWindowListPageTest, LogOffStoresTheColumnsOwnWidthsInAWideWindow)
{
    // The three widths add up to 400, far less than the 1400 of the window, so there is space that
    // a stretched last column would take.
    TFrmAlmanest3& window = LogIn("[View]\nListTitles=Caption=120,Trigger=130,Actions=150\n");
    window.resize(1400, 700);
    // The window is really shown and its events are processed, so that the columns are laid out at
    // the wide size before log-off reads them.
    window.show();
    window.Action(QStringLiteral("actGrp_RemindList"))->trigger();
    QCoreApplication::processEvents();

    test::DialogScript script;
    script.Then<TFrmUserLogin>([](TFrmUserLogin& login) { login.reject(); });
    window.Action(QStringLiteral("actFile_Logoff"))->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    // The text must equal the one given at login. A last column saved at its stretched width would
    // show here as an Actions value above 150.
    EXPECT_EQ(ReadUserSettings((fs::path(g_DefaultDataPath) / "甲" / "Setting.ini").string()).View.ListTitles,
              "Caption=120,Trigger=130,Actions=150");
}

// Cancelling the password of a locked group clicked in the tree leaves the group the list shows selected.
TEST_F(MainWindowListPageTest, CancellingALockedGroupsPasswordKeepsTheShownGroupSelected)
{
    TFrmAlmanest3& window = LogIn();
    TRemindType locked;
    locked.Caption = "私人";
    locked.Parent = kRootGroupId;
    locked.Level = 1;
    locked.ImageIndex = 1;
    // The password is what makes a click on this group open the prompt that the script answers.
    locked.Password = "pw";
    locked.SortID = 99;
    const int32_t lockedId = window.RemindDB().Groups().AddGroup(locked);
    window.show();
    window.Action(QStringLiteral("actGrp_RemindList"))->trigger();
    ReminderListPage& page = *window.RemindListPage();
    page.LoadTree();
    GroupTreeView& tree = *page.tree();
    const int32_t shown = page.CurrentGroupID();
    // The click has to ask for a change of group. Were the locked group already the shown one, the
    // later comparisons would prove nothing.
    ASSERT_NE(shown, lockedId);

    test::DialogScript script;
    // The Cancel button itself is clicked, instead of calling reject(), so its connection is
    // tested too.
    script.Then<TFrmInputPwd>(
        [](TFrmInputPwd& prompt) { QTest::mouseClick(prompt.btnCancel(), Qt::LeftButton); });
    QTreeWidgetItem* item = tree.ItemOf(lockedId);
    // The click needs coordinates inside the viewport, and visualItemRect gives a usable position
    // only for an item scrolled into view.
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    // The prompt may open after mouseClick has returned, so the test waits up to five seconds for
    // its step to be used. The extra turn of the loop then lets the tree finish what it has
    // queued.
    ASSERT_TRUE(QTest::qWaitFor([&script] { return script.Remaining() == 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(page.CurrentGroupID(), shown);
    // The page's group, the tree's current item and the tree's highlighted items are separate
    // states. A cancelled click could restore one and leave another on the locked group, so all
    // three are compared.
    EXPECT_EQ(tree.CurrentGroupId(), shown);
    EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{tree.ItemOf(shown)});
}

} // namespace
} // namespace almanest
