// Tests of the hover-reporting picture, the icon position and opening the reminder editor by ID.
#include "ui/editor/OpenRemindEditor.h"
#include "ui/main/IconPosition.h"
#include "ui/widgets/HoverImage.h"

#include <QApplication>
#include <QEnterEvent>
#include <QSystemTrayIcon>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace almanest {
namespace {

// Covers three helpers of the windows: the picture that signals the mouse entering and leaving,
// the mapping from an icon position to tray icon and taskbar button, and the opening of reminder
// editors by ID. The editor tests pass in a factory that makes FakeEditor windows and counts them,
// so they can tell a reused editor from a new one. Those editors are top-level widgets without an
// owner, and the fixture deletes them after each test.
TEST(TlkImage, ReportsTheMouseEnteringAndLeaving)
{
    TlkImage image;
    int entered = 0;
    int left = 0;
    QObject::connect(&image, &TlkImage::mouseEntered, [&] { ++entered; });
    QObject::connect(&image, &TlkImage::mouseLeft, [&] { ++left; });
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&image, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&image, &leave);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

TEST(IconPlacementFor, FollowsTheFourPositions)
{
    EXPECT_EQ(IconPlacementFor(ipTrayOnly).trayIcon, true);
    EXPECT_EQ(IconPlacementFor(ipTrayOnly).taskbarButton, false);
    EXPECT_EQ(IconPlacementFor(ipTaskbarOnly).trayIcon, false);
    EXPECT_TRUE(IconPlacementFor(ipTaskbarOnly).showMainWindow);
    EXPECT_EQ(IconPlacementFor(ipBoth).trayIcon, true);
    EXPECT_EQ(IconPlacementFor(ipBoth).taskbarButton, true);
    EXPECT_FALSE(IconPlacementFor(ipBoth).showMainWindow);
    EXPECT_EQ(IconPlacementFor(ipNeither).trayIcon, false);
    EXPECT_EQ(IconPlacementFor(ipNeither).taskbarButton, false);
    // A value outside the four positions gives neither a tray icon nor a taskbar button, like
    // ipNeither.
    EXPECT_FALSE(IconPlacementFor(7).trayIcon);
    EXPECT_FALSE(IconPlacementFor(7).taskbarButton);
}

TEST(ApplyIconPosition, KeepsAVisibleWindowVisibleWhenItLeavesTheTaskbar)
{
    QWidget window;
    window.show();
    // Qt hides a window when its flags change, so the helper has to show it again. The null tray
    // icon must be tolerated.
    ApplyIconPosition(ipNeither, nullptr, window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window.isVisible());
    ApplyIconPosition(ipBoth, nullptr, window);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window.isVisible());
}

TEST(ApplyIconPosition, TaskbarOnlyShowsTheWindowAndHidesTheTrayIcon)
{
    // The window is never shown here, so it can only become visible through the helper.
    QWidget window;
    QSystemTrayIcon tray;
    tray.setVisible(true);
    ApplyIconPosition(ipTaskbarOnly, &tray, window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(tray.isVisible());
    ApplyIconPosition(ipTrayOnly, &tray, window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
}

// Joins a plain widget with the interface through which an editor tells its reminder's ID, which
// is all these tests need of a real editor.
class FakeEditor : public QWidget, public IRemindEditorWindow {
public:
    explicit FakeEditor(int32_t id) : id_(id) {}
    int32_t EditedReminderId() const override { return id_; }

private:
    int32_t id_;
};

class OpenRemindEditorTest : public testing::Test {
protected:
    void TearDown() override
    {
        // topLevelWidgets() returns a list of its own, so deleting a window does not disturb the
        // loop.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (dynamic_cast<FakeEditor*>(window) != nullptr) {
                delete window; // editors close with the test, not at the next event loop
            }
        }
    }

    // Asks for the editor of a reminder. The factory runs only when no open editor is found for
    // it, so created_ counts the editors really made.
    QWidget* Open(int32_t id, const std::string& caption)
    {
        TScheduleInfo info;
        info.ID = id;
        info.Caption = caption;
        return OpenRemindEditor(info, [this](const TScheduleInfo& record) {
            ++created_;
            return new FakeEditor(record.ID);
        });
    }

    int created_ = 0;
};

TEST_F(OpenRemindEditorTest, OpeningTwiceLeavesOneEditorBroughtToTheFront)
{
    QWidget* first = Open(5, "A");
    // Minimized first, so that the second call has to restore the window and not merely find it.
    first->showMinimized();
    QWidget* second = Open(5, "A");
    EXPECT_EQ(first, second);
    EXPECT_EQ(created_, 1);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(second->windowState().testFlag(Qt::WindowMinimized));
}

TEST_F(OpenRemindEditorTest, RemindersSharingACaptionGetTheirOwnEditors)
{
    QWidget* first = Open(5, "A");
    QWidget* second = Open(6, "A");
    EXPECT_NE(first, second);
    EXPECT_EQ(FindRemindEditor(6), second);
    // No editor was opened for ID 0, so the search finds nothing.
    EXPECT_EQ(FindRemindEditor(0), nullptr);
}

TEST_F(OpenRemindEditorTest, AClosedEditorIsNotReused)
{
    QWidget* first = Open(5, "A");
    // Keeping the closed editor alive also means it still exists with ID 5 when the second one is
    // requested, so a search by ID alone would wrongly return it. It also keeps the pointer
    // comparison meaningful, as a freed address could be used again.
    first->setAttribute(Qt::WA_DeleteOnClose, false); // kept for the check below
    first->close();
    QWidget* second = Open(5, "A");
    EXPECT_NE(first, second);
    EXPECT_EQ(created_, 2);
    delete first;
}

} // namespace
} // namespace almanest
