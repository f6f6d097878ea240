// Tests of what the assembled program keeps of a user's window and view between sessions: a new account's
// settings file, and the width of the group tree beside the reminder list across log-off and log-on.
#include "store/accounts/UserSettings.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/reminderlist/ReminderListPage.h"

#include <QAction>
#include <QComboBox>
#include <QMouseEvent>
#include <QSplitter>
#include <QToolBar>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// Drives the real window through its own actions and synthetic mouse events, then compares the
// widgets with the settings file read back from disk. Each test adds an account that logs in
// without a dialog, changes the view in a first session and ends that session by exit or log-off.
// A second session then has to show the same values, so both the saving and the loading are
// covered.
class SessionSettingsTest : public test::ProgramTest {
protected:
    static std::string SettingFileOf(const std::string& user)
    {
        return (fs::path(g_DefaultDataPath) / user / kUserSettingFileName).string();
    }

    // Drags the handle between the tree and the list so that the tree is `width` pixels wide.
    static void DragTreeEdgeTo(QSplitter& splitter, int width)
    {
        // Handle 1 lies between the first two widgets of a QSplitter, the tree and the list. Its
        // left edge sits where the tree ends, so for a width of 260 the grip point has to land at
        // 260 plus its own offset in the handle.
        QSplitterHandle* handle = splitter.handle(1);
        const QPoint grip = handle->rect().center();
        const QPoint target = splitter.mapToGlobal(QPoint(width + grip.x(), grip.y()));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(grip), QPointF(handle->mapToGlobal(grip)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // A move event names no changing button; the held left button in the next argument is what
        // makes it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(handle->mapFromGlobal(target)), QPointF(target),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(handle->mapFromGlobal(target)),
                            QPointF(target), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        QApplication::sendEvent(handle, &move);
        QApplication::sendEvent(handle, &release);
    }
};

TEST_F(SessionSettingsTest, ANewAccountKeepsItsWindowAndViewSettings)
{
    AddAccount("新人", "", true);
    ASSERT_TRUE(fs::exists(SettingFileOf("新人")));
    TFrmAlmanest3& window = StartProgram();
    window.Action(QStringLiteral("actView_Toolbar"))->trigger();
    window.setGeometry(60, 70, 720, 540);
    window.Action(QStringLiteral("actFile_Exit"))->trigger();
    EXPECT_FALSE(ReadUserSettings(SettingFileOf("新人")).View.ToolBar);

    CloseLeftWindows();
    // The first program is destroyed before the next start, so the new window can take the values
    // from the stored settings and not from the old window.
    program_.reset();
    TFrmAlmanest3& again = StartProgram();
    EXPECT_FALSE(again.Action(QStringLiteral("actView_Toolbar"))->isChecked());
    EXPECT_FALSE(again.ToolBar()->isVisible());
    EXPECT_EQ(again.size(), QSize(720, 540));
}

TEST_F(SessionSettingsTest, TheTreeWidthIsKeptAcrossLogOffAndLogOn)
{
    AddAccount("甲", "", true);
    TFrmAlmanest3& window = StartProgram();
    window.Action(QStringLiteral("actGrp_RemindList"))->trigger();
    QCoreApplication::processEvents();
    QSplitter& splitter = *window.RemindListPage()->splitter();
    EXPECT_EQ(splitter.sizes().value(0), TViewSettings{}.GroupTree_Width) << "the default width at first";
    DragTreeEdgeTo(splitter, 260);
    ASSERT_EQ(splitter.sizes().value(0), 260);
    // If the tree took a share of the extra 100 pixels, the width saved at log-off would no longer
    // be 260.
    window.resize(window.width() + 100, window.height()); // the list takes a wider window, not the tree

    test::DialogScript script;
    script.Then<TFrmUserLogin>([](TFrmUserLogin& login) {
        login.cbbUser()->setCurrentText(QStringLiteral("甲"));
        login.btnOKClick();
    });
    // Log-off runs the login dialog and returns after it has closed, so the scripted step must be
    // queued before this call.
    window.actFile_LogoffExecute();
    ASSERT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(ReadUserSettings(SettingFileOf("甲")).View.GroupTree_Width, 260);
    window.Action(QStringLiteral("actGrp_RemindList"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.RemindListPage()->splitter()->sizes().value(0), 260);
}

} // namespace
} // namespace almanest
