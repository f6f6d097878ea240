// The File, View and Tools commands of the main window that the other main-window tests do not reach, each
// triggered in the logged-on window and checked by its effect: the dialog it opens, the file it asks for
// and writes (in the program's GB18030), the window or list it changes, the message it shows.
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/TextEncoding.h"
#include "store/reminders/RemindType.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/AccountListDialog.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/nettime/NetTimeDialog.h"
#include "ui/reminderlist/ColumnsDialog.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/services/ScriptedFileDialogService.h"
#include "ui/widgets/MsnMsgForm.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QToolBar>
#include <fstream>
#include <functional>
#include <sstream>

namespace almanest {
namespace {

namespace fs = std::filesystem;

const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);
// Two hours after kNow is 12:00 on the same day, so a reminder set to it is both still to come and
// one of today's.
const TDateTime kLaterToday = kNow + EncodeTime(2, 0, 0, 0);

class MainWindowMenuCommandsTest : public test::ProgramTest {
protected:
    // Goes through the window's named action, as the menu does, so the wiring of the command is
    // tested along with its effect. A test calls LogIn first, since the window is reached through
    // program_.
    void Run(const char* name) { program_->MainWindow().Action(QString::fromUtf8(name))->trigger(); }

    ClockOverride clock_{kNow};
};

// Pairs a command with the dialog it should open. The dialog's class is hidden in the function
// object, so one table can hold rows for different classes.
struct DialogCommand {
    const char* action;
    std::function<void(test::DialogScript&)> expect;
};

// Returns a function that, given a script, queues one step: wait for a Dialog and reject it.
// Nothing is queued until the returned function is called, so a table of these can be built before
// any script exists.
template <class Dialog> std::function<void(test::DialogScript&)> Closes()
{
    return [](test::DialogScript& script) { script.Then<Dialog>([](Dialog& dialog) { dialog.reject(); }); };
}

TEST_F(MainWindowMenuCommandsTest, CommandsOpenTheirDialogs)
{
    // Log-off comes last: it ends the session the others need.
    const DialogCommand commands[] = {
        {"actFile_UserSetup", Closes<TFrmUserSetup>()},
        {"actTools_AdjustNetTime", Closes<TFrmAdjustNetTime>()},
        {"actView_Columns", Closes<TFrmColumnsSetup>()},
        {"actFile_Logoff", Closes<TFrmUserLogin>()},
    };
    LogIn();
    for (const DialogCommand& command : commands) {
        // A new script for each command starts both counts at zero, so a step left over from one
        // row cannot be taken by the next, and a failure names the right command.
        test::DialogScript script;
        // The step has to be queued before Run, because the dialog is answered while the command
        // is still executing.
        command.expect(script);
        Run(command.action);
        EXPECT_EQ(script.Remaining(), 0u) << command.action;
        EXPECT_EQ(script.Unexpected(), 0) << command.action;
    }
    // This holds through the table's last row: the rejected login leaves no session open.
    EXPECT_FALSE(program_->MainWindow().IsUserDataOpen());
}

TEST_F(MainWindowMenuCommandsTest, ExportWritesTheSelectedRemindersToTheChosenFile)
{
    TFrmAlmanest3& window = LogIn();
    const int32_t id = AddReminder("交报告", kLaterToday).ID;
    window.ShowPage(mpRemindList);
    // The export takes the selected reminders, so the selection comes before the command.
    window.RemindListPage()->SelectReminders({id});
    test::ScratchDir folder;
    const fs::path file = folder.path() / "out.txt";
    ScriptedFileDialogService files;
    FileDialogServiceOverride fileOverride(files);
    files.answer(QString::fromStdString(file.string()));
    Run("actFile_Export");
    // Exactly one file dialog may be asked for, and ASSERT stops the test before requests()[0]
    // would be read from an empty list.
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].kind, FileDialogKind::SaveFile);
    std::stringstream written;
    written << std::ifstream(file).rdbuf();
    // The file holds GB18030 bytes while the literal is UTF-8, so the text is converted before the
    // search; the raw bytes would not match.
    EXPECT_NE(Gb18030ToUtf8(written.str()).find("交报告"), std::string::npos);
}

TEST_F(MainWindowMenuCommandsTest, ImportOfAnotherProgramsRecordsAsksForTheFileAndACancelStoresNothing)
{
    TFrmAlmanest3& window = LogIn();
    // No answer is queued for the file dialog, and this stands for the user cancelling it.
    ScriptedFileDialogService files;
    FileDialogServiceOverride fileOverride(files);
    Run("actFile_ImportQuillmoss");
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].kind, FileDialogKind::OpenFile);
    // The store is read instead of the list, so a record put into a group that is not shown would
    // be noticed as well.
    EXPECT_TRUE(window.RemindDB().Reminders().ReadAllReminders().empty());
}

TEST_F(MainWindowMenuCommandsTest, ViewCommandsChangeTheWindowAndTheList)
{
    TFrmAlmanest3& window = LogIn();
    window.ShowPage(mpRemindList);
    ReminderListPage& page = *window.RemindListPage();

    // The command is a toggle: the first run has to hide the bar and the second to bring it back,
    // so the test relies on the bar being visible after login.
    Run("actView_Statusbar");
    EXPECT_FALSE(window.statusBar()->isVisible());
    Run("actView_Statusbar");
    EXPECT_TRUE(window.statusBar()->isVisible());

    Run("miToolbarIcon_Small");
    EXPECT_EQ(window.ToolBar()->iconSize(), QSize(16, 16));
    // Both sizes are tested one after the other, so at least one of the two commands has to make a
    // real change, whichever size the window starts with.
    Run("miToolbarIcon_Big");
    EXPECT_EQ(window.ToolBar()->iconSize(), QSize(24, 24));

    // The legend's starting state is read rather than assumed, and only the flip is checked, so
    // another default would not break the test.
    const bool legend = page.action(QStringLiteral("actView_Legend"))->isChecked();
    Run("actView_Legend");
    EXPECT_NE(page.action(QStringLiteral("actView_Legend"))->isChecked(), legend);

    // Neighbouring rows have different style numbers (2, 0, 1), so the second and third commands
    // cannot pass by leaving the style as it was.
    const std::pair<const char*, int> styles[] = {
        {"actView_SmallIcon", 2}, {"actView_List", 0}, {"actView_Report", 1}};
    for (const auto& [command, style] : styles) {
        Run(command);
        EXPECT_EQ(page.ViewStyle(), style) << command;
    }
}

TEST_F(MainWindowMenuCommandsTest, TodaysRemindersShowInAMessageWindow)
{
    LogIn();
    AddReminder("开会", kLaterToday);
    // Message windows already open are closed first, so that a visible one found afterwards comes
    // from the command.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TFrmMsnMsg*>(widget) != nullptr)
            widget->close();
    }
    Run("actEdit_ShowTodayRemindHint");
    bool shown = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A closed window may still be among the top-level widgets, so visibility is checked along
        // with title and text. One window must meet all three conditions; the loop only remembers
        // whether any did.
        const auto* message = qobject_cast<TFrmMsnMsg*>(widget);
        shown = shown || (message != nullptr && message->isVisible() &&
                          message->title() == QStringLiteral("今日提醒") &&
                          message->messageText().contains(QStringLiteral("开会")));
    }
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace almanest
