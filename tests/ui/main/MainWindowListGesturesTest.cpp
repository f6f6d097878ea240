// Tests of the reminder list page's menus, its group tree tool bar and editing a reminder from the list,
// given as the user's gestures on the logged-on main window.
#include "foundation/reminders/ScheduleInfo.h"
#include "ui/ProgramFixture.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/reminderlist/FindDialog.h"
#include "ui/reminderlist/ReminderListPage.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace almanest {
namespace {

// One hour after the 09:00 at which the daily reminder below falls due, so that day's occurrence
// is already past.
const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);

class MainWindowListGesturesTest : public test::ProgramTest {
protected:
    ReminderListPage& ShownList()
    {
        TFrmAlmanest3& window = LogIn();
        window.ShowPage(mpRemindList);
        return *window.RemindListPage();
    }

    // Searches the menu's own entries by their exact text, not its sub-menus; nullptr if there is
    // none.
    static QAction* MenuAction(const QMenu& menu, const QString& text)
    {
        for (QAction* action : menu.actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    ClockOverride clock_{kNow};
};

TEST_F(MainWindowListGesturesTest, TheListMenuOffersFindAfterCopy)
{
    ReminderListPage& page = ShownList();
    const QList<QAction*> items = page.listMenu()->actions();
    QAction* find = MenuAction(*page.listMenu(), QStringLiteral("查找..."));
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(items.indexOf(find),
              items.indexOf(MenuAction(*page.listMenu(), QStringLiteral("复制提醒"))) + 1);

    // The find dialog is not modal: trigger() returns while it is open, so it is looked up among
    // the page's children instead of being answered by a DialogScript.
    find->trigger();
    auto* dialog = page.findChild<TFrmFind*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(MainWindowListGesturesTest, UploadAndDownloadSitOnTheGroupTreeToolBarWithTheirHints)
{
    ReminderListPage& page = ShownList();
    TFrmAlmanest3& window = program_->MainWindow();
    const struct {
        const char* action;
        const char* hint;
        bool onGroupToolBar;
    } cases[] = {{"actFile_Upload", "上传数据", true},
                 {"actFile_Download", "下载数据", true},
                 {"actFile_Import", "导入文件...", false},
                 {"actFile_Export", "导出文件...", false}};
    // The file menu is taken by its position as the first of the menu bar.
    const QMenu* file = window.menuBar()->actions().first()->menu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = window.Action(QString::fromLatin1(c.action));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(c.hint));
        // widgetForAction() gives nullptr for an action that is not on the tool bar. Together with
        // the next check, each command must sit in exactly one place: upload and download on the
        // tool bar, import and export in the file menu.
        EXPECT_EQ(page.GroupToolBar()->widgetForAction(action) != nullptr, c.onGroupToolBar);
        EXPECT_NE(file->actions().contains(action), c.onGroupToolBar);
    }

    // A click on the tool bar's button runs the command: without a web service it says so.
    QWidget* upload = page.GroupToolBar()->widgetForAction(window.Action(QStringLiteral("actFile_Upload")));
    QTest::mouseClick(upload, Qt::LeftButton);
    ASSERT_FALSE(messages_.requests().empty());
    EXPECT_TRUE(messages_.requests().back().text.startsWith(QStringLiteral("网上数据服务尚未设置")));
}

TEST_F(MainWindowListGesturesTest, OkInTheEditorStartsTheSeriesAfresh)
{
    // A daily reminder limited to five times has gone off on the 13th, 14th and 15th. Pressing OK
    // without a change must set its count from 3 back to 0 and keep the limit of 5.
    ReminderListPage& page = ShownList();
    TScheduleInfo daily = OneTimeReminder("晨跑", EncodeDateTime(2026, 12, 13, 9, 0, 0, 0));
    daily.RecurringKind = srkDaily;
    daily.RecurringCount = 1;
    daily.EndKind = sekTriggerCount;
    daily.EndCount = 5;
    for (int day = 13; day <= 15; ++day)
        MarkTriggered(daily, EncodeDateTime(2026, 12, day, 9, 0, 0, 0));
    // The returned copy carries the ID by which the reminder is read back at the end.
    daily = StoreReminder(daily);
    ASSERT_EQ(daily.TriggerCount, 3u);
    // The reminder was stored without going through the page, so the list has to be reloaded
    // before its row can be clicked.
    page.RefreshList();

    test::DialogScript script;
    script.Then<TFrmNewRemind>([](TFrmNewRemind& editor) {
        QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    QTreeView* list = page.list();
    // visualRect() is in viewport coordinates, so the clicks go to the viewport and not to the
    // list itself.
    const QRect row = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    // Keeps the event loop running until the editor has been answered, so the database is not read
    // too early.
    QTRY_COMPARE(script.Remaining(), 0u);

    TScheduleInfo stored;
    // Read from the database and not from the list, to check what OK really saved.
    program_->MainWindow().RemindDB().Reminders().ReadReminderById(daily.ID, stored);
    EXPECT_EQ(stored.TriggerCount, 0u);
    EXPECT_EQ(stored.LastTriggered, 0);
    EXPECT_EQ(stored.EndCount, 5u);
    // At 10:00 on the 16th that day's 09:00 has passed, so the fresh series begins on the 17th.
    EXPECT_DOUBLE_EQ(stored.NextTrigger, EncodeDateTime(2026, 12, 17, 9, 0, 0, 0));
}

} // namespace
} // namespace almanest
