// Tests that a pop-up stays usable while a colour or font chooser is open: the diary's colour choosers and
// the note's "字体" are modal to the window that asked for them, not to the whole program.
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/diary/DiaryPage.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/popups/DefaultPopup.h"

#include <QAction>
#include <QColorDialog>
#include <QFontDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <functional>

namespace almanest {
namespace {

const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);

class PopupsBesideChoosersTest : public test::ProgramTest {
protected:
    // The default pop-up of a stored reminder, opened by the list's test command.
    TFrmAct_Win_Default* OpenPopup(TFrmAlmanest3& window)
    {
        const TScheduleInfo info = AddReminder("读书", kNow + 1);
        window.ShowPage(mpRemindList);
        window.RemindListPage()->SelectReminders({info.ID});
        window.Action(QStringLiteral("actEdit_Test"))->trigger();
        QCoreApplication::processEvents();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* popup = qobject_cast<TFrmAct_Win_Default*>(widget);
                popup != nullptr && popup->isVisible())
                return popup;
        }
        return nullptr;
    }

    // Presses the button as the window system delivers a click: a window that a modal dialog blocks gets
    // nothing.
    static void ClickThroughItsWindow(QWidget& button)
    {
        QWidget& window = *button.window();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          button.mapTo(&window, button.rect().center()));
    }

    ClockOverride clock_{kNow};
};

// What the user does with the chooser open; it ends by cancelling the chooser.
using ChooserStep = std::function<void(QDialog&)>;

struct ChooserCase {
    const char* name;
    // Adds the script's steps, the chooser's among them, and gives the command that opens the chooser.
    std::function<void(TFrmAlmanest3&, test::DialogScript&, ChooserStep)> open;
};

void OpenDiaryColor(TFrmAlmanest3& window, test::DialogScript& script, ChooserStep step, const char* action)
{
    script.Then<QColorDialog>(std::move(step));
    window.ShowPage(mpDiary);
    window.DaybookPage()->action(QString::fromLatin1(action))->trigger();
}

void OpenNoteFont(TFrmAlmanest3& window, test::DialogScript& script, ChooserStep step)
{
    script.Then<TFrmNewRemind>([](TFrmNewRemind& editor) {
        auto* font = editor.findChild<QToolButton*>(QStringLiteral("btnTextFormatFont"));
        ASSERT_NE(font, nullptr);
        // Clicked once this step has returned: the click runs the chooser.
        QTimer::singleShot(0, font, [font] { QTest::mouseClick(font, Qt::LeftButton); });
    });
    script.Then<QFontDialog>(std::move(step));
    script.Then<TFrmNewRemind>([](TFrmNewRemind& editor) { editor.reject(); });
    window.Action(QStringLiteral("actEdit_New"))->trigger();
}

TEST_F(PopupsBesideChoosersTest, APopupIsConfirmedWhileAChooserIsOpen)
{
    const ChooserCase cases[] = {
        {"日记 字体颜色", [](TFrmAlmanest3& w, test::DialogScript& s,
                             ChooserStep step) { OpenDiaryColor(w, s, std::move(step), "Act_ForeColor"); }},
        {"日记 背景颜色", [](TFrmAlmanest3& w, test::DialogScript& s,
                             ChooserStep step) { OpenDiaryColor(w, s, std::move(step), "Act_BackColor"); }},
        {"提醒内容 字体", OpenNoteFont},
    };
    TFrmAlmanest3& window = LogIn();
    window.show();
    for (const ChooserCase& chooser : cases) {
        TFrmAct_Win_Default* popup = OpenPopup(window);
        ASSERT_NE(popup, nullptr) << chooser.name;
        bool confirmed = false;
        test::DialogScript script;
        chooser.open(window, script, [popup, &confirmed](QDialog& dialog) {
            ClickThroughItsWindow(*popup->btnOK());
            confirmed = VisibleDefaultPopups() == 0;
            dialog.reject();
        });
        EXPECT_EQ(script.Remaining(), 0u) << chooser.name;
        EXPECT_TRUE(confirmed) << chooser.name;
        CloseLeftWindows();
    }
}

} // namespace
} // namespace almanest
