// Tests of the assembled program's hint and pop-up windows: the tool bar's hints show in the flat hint, a
// floating reminder's balloon postpones through its picture button, a reminder with the magic emoticon
// action plays the shipped animation, which the action's settings dialog offers from the reminder editor, and
// a reminder that plays a sound before its pop-up loads the sound output module and shows the pop-up.
#include "actions/ActionKinds.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/text/StringRoutines.h"
#include "platform/audio/AudioOutputModule.h"
#include "store/accounts/SessionPaths.h"
#include "store/reminders/RemindType.h"
#include "support/TestData.h"
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/actionsettings/ActionConfigMagicFlashPopup.h"
#include "ui/editor/ActionListPage.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/popups/FloatingPopup.h"
#include "ui/popups/MagicFlashPopup.h"
#include "ui/widgets/FlatHint.h"
#include "ui/widgets/PictureButton.h"

#include <QAction>
#include <QComboBox>
#include <QHelpEvent>
#include <QMenu>
#include <QMovie>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <dlfcn.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// The fixed start of each test's clock. Due times and postponed times are reckoned from it, so no
// result depends on the machine's real time.
const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);
// A TDateTime counts days, so the half minute is added as a fraction of a day, which gives
// 10:00:30.
const TDateTime kDue = kNow + EncodeTime(0, 0, 30, 0);
// The name without its extension, as the SkinFile value and the settings dialog hold it. The
// animation file itself is this name plus ".gif".
constexpr char kShippedAnimation[] = "休息一会01";

class MainWindowPopupWindowsTest : public test::ProgramTest {
protected:
    // A one-time reminder with these actions, due half a minute from now, stored and in today's list.
    TScheduleInfo AddReminder(const std::string& actions)
    {
        // The stored copy is handed back because a test compares its ID with the entry left in
        // today's list.
        TScheduleInfo info = OneTimeReminder("休息", kDue);
        info.Actions = actions;
        return StoreReminder(info);
    }

    // The main loop's tick at the reminder's moment.
    void FireDueReminders()
    {
        // The clock has to move before the tick, because at kNow the reminder still lies 30
        // seconds ahead. Events are processed afterwards so that queued window work is done before
        // a test looks for the pop-up.
        clock_.Set(kDue);
        program_->MainWindow().MainTimerTick();
        QCoreApplication::processEvents();
    }

    // Finds a pop-up by its class, since the tick hands no window back. A window that is closed
    // but not yet deleted is passed over by the visibility check, and null means that none is
    // showing.
    template <class Window> static Window* VisibleWindow()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(widget); window != nullptr && window->isVisible())
                return window;
        }
        return nullptr;
    }

    ClockOverride clock_{kNow};
};

// Sends the tool tip event itself instead of resting the mouse on the button, so the test needs no
// hover delay.
TEST_F(MainWindowPopupWindowsTest, AToolBarHintShowsInTheFlatHint)
{
    TFrmAlmanest3& window = LogIn();
    ASSERT_NE(window.FlatHint(), nullptr);
    EXPECT_EQ(window.FlatHint()->color(TlkFlatHint::ColorArrowBackground), QColor(66, 174, 231));
    QAction* newReminder = window.Action(QStringLiteral("actEdit_New"));
    QWidget* button = window.ToolBar()->widgetForAction(newReminder);
    ASSERT_NE(button, nullptr);

    // The event carries the same point twice, in the button's coordinates and in screen
    // coordinates, and the two must agree as they do for a real mouse.
    QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &hover);
    TlkFlatHintWindow* hint = window.FlatHint()->hintWindow();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->hintText(), newReminder->toolTip());
    // Samples a pixel near the left edge at half height and expects the arrow background colour
    // checked at the start, so the colour is shown to be really painted and not just stored.
    EXPECT_EQ(hint->grab().toImage().pixelColor(3, hint->height() / 2), QColor(66, 174, 231))
        << "the arrow strip on the side of the mouse";
}

// Goes the user's way from the due reminder to the balloon, its button, the menu and the postponed
// entry in today's list.
TEST_F(MainWindowPopupWindowsTest, AFloatingReminderIsPostponedThroughTheBalloonsPictureButton)
{
    TFrmAlmanest3& window = LogIn();
    const TScheduleInfo info = AddReminder("ActionName=Action_Win_Flat");
    FireDueReminders();
    TFrmAct_Win_Flat* balloon = VisibleWindow<TFrmAct_Win_Flat>();
    ASSERT_NE(balloon, nullptr);
    // A QPointer turns null when its object is destroyed, so it can still be asked after the
    // balloon has gone, when the plain pointer would dangle.
    const QPointer<TFrmAct_Win_Flat> open = balloon;

    TLKBtn* button = balloon->btnRemindLater();
    QTest::mouseClick(button, Qt::LeftButton);
    QMenu* later = balloon->pmRemindLater();
    ASSERT_TRUE(later->isVisible());
    QAction* fiveMinutes = nullptr;
    for (QAction* item : later->actions()) {
        if (item->text() == QStringLiteral("5分钟"))
            fiveMinutes = item;
    }
    ASSERT_NE(fiveMinutes, nullptr);
    fiveMinutes->trigger();
    // Deletions requested with deleteLater wait in the event queue. Sending them here makes the
    // check on the next line independent of when the event loop would get to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull()) << "the choice closes the balloon";

    const TlkDynamicLink& today = window.RemindDB().TodayList();
    // One entry with the old ID shows that postponing changed the reminder in place and added no
    // second one.
    ASSERT_EQ(today.Count(), 1);
    EXPECT_EQ(today.Get(0)->ID, info.ID);
    EXPECT_TRUE(today.Get(0)->isSnooze);
    // The clock still stands at 10:00:30, so five minutes later is 10:05:30. The times are
    // fractions of a day, hence the comparison that tolerates rounding.
    EXPECT_DOUBLE_EQ(today.Get(0)->NextAdvanceTrigger, kDue + EncodeTime(0, 5, 0, 0));
}

TEST_F(MainWindowPopupWindowsTest, AMagicEmoticonReminderPlaysTheShippedAnimation)
{
    LogIn();
    ShipResFolder("Action_Win_MagicFlash");
    // The character \x01 parts the action's name from its parameter. The escape ends at the S
    // because that is no hexadecimal digit; a parameter name starting with A to F would be
    // swallowed by it.
    AddReminder(std::string("ActionName=Action_Win_MagicFlash\x01SkinFile=") + kShippedAnimation);
    FireDueReminders();
    TFrmAct_Win_MagicFlash* flash = VisibleWindow<TFrmAct_Win_MagicFlash>();
    ASSERT_NE(flash, nullptr);
    QMovie* movie = flash->movie();
    ASSERT_NE(movie, nullptr) << "not the built-in alarm clock";
    // Compares the file name alone, so the test does not depend on the folder the animation was
    // shipped to.
    EXPECT_EQ(fs::path(movie->fileName().toStdString()).filename(),
              fs::path(kShippedAnimation).concat(".gif"));
    EXPECT_TRUE(movie->isValid());
    EXPECT_GT(movie->frameCount(), 1);
    EXPECT_EQ(movie->state(), QMovie::Running);
    EXPECT_TRUE(flash->isCounting());
}

// The script meets the editor, then the settings dialog opened on top of it, then the editor
// again, in that order.
TEST_F(MainWindowPopupWindowsTest, TheEditorsKindListOffersTheMagicEmoticonWithTheShippedAnimation)
{
    TFrmAlmanest3& window = LogIn();
    ShipResFolder("Action_Win_MagicFlash");
    test::DialogScript script;
    QStringList offered;
    std::string added;
    script.Then<TFrmNewRemind>([](TFrmNewRemind& editor) {
        QTreeWidget& kinds = *editor.ActionPage()->ActionTree();
        // The kinds can sit below other items of the tree, and without the recursive flag only
        // top-level items would be searched.
        const QList<QTreeWidgetItem*> found =
            kinds.findItems(QStringLiteral("魔法表情窗口"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        kinds.setCurrentItem(found.front());
        // Opened once this step is over, so that the next step answers the settings dialog.
        QTimer::singleShot(0, editor.ActionPage()->AddAction(), &QAction::trigger);
    });
    script.Then<TFrmActCfg_Win_MagicFlash>([&offered](TFrmActCfg_Win_MagicFlash& settings) {
        QComboBox& skins = *settings.cbbSkins();
        for (int i = 0; i < skins.count(); ++i)
            offered << skins.itemText(i);
        // findText gives -1 for a missing name, which leaves the box with no choice. The list
        // gathered above then shows in the final checks what was offered.
        skins.setCurrentIndex(skins.findText(QString::fromUtf8(kShippedAnimation)));
        settings.accept();
    });
    // The action text is read while the editor is still open, and rejecting the editor then leaves
    // no reminder behind.
    script.Then<TFrmNewRemind>([&added](TFrmNewRemind& editor) {
        added = editor.ActionPage()->Actions();
        editor.reject();
    });
    window.Action(QStringLiteral("actEdit_New"))->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_TRUE(offered.contains(QString::fromUtf8(kShippedAnimation)));
    EXPECT_NE(added.find(std::string("SkinFile=") + kShippedAnimation), std::string::npos) << added;
}

TEST_F(MainWindowPopupWindowsTest, ASoundReminderLoadsTheSoundOutputModuleAndShowsItsPopup)
{
    LogIn();
    const std::string sound = test::ShippedAssetPath("Sounds/ding.wav").string();
    // Builds a list of two actions, the sound with its file first and the default pop-up after the
    // separator, so the pop-up comes up only if the list goes on past the sound.
    AddReminder(SetStrValue("ActionName=Action_Sound_PlaySound", "FileName", sound) +
                std::string(kActionListSeparator) + "ActionName=Action_Win_Default");
    FireDueReminders();
    EXPECT_EQ(VisibleDefaultPopups(), 1);
    const fs::path module = ProgramModuleFile(kAudioOutputModuleFile);
    // RTLD_NOLOAD makes dlopen answer with a handle only if the module is already in the process.
    // Without this flag the check would load the module itself and prove nothing.
    EXPECT_NE(::dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr)
        << "the program's sound output loaded " << module;
}

} // namespace
} // namespace almanest
