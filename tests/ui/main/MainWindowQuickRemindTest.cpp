// Tests of the quick reminders in the assembled main window: the tray's "快速提醒" and the tool bar's
// new-reminder drop-down ask for the note in the quick-reminder note dialog, and the reminder it makes is
// stored.
#include "foundation/reminders/ScheduleInfo.h"
#include "store/reminders/RemindDBError.h"
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/editor/QuickReminderNoteDialog.h"
#include "ui/reminderlist/ReminderListPage.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <ostream>

namespace almanest {
namespace {

const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);

// Where the quick-reminder menu is opened from.
enum class Route { Tray, ToolBarDropDown };

// One run of the test: where the menu is opened and whether the note dialog is confirmed.
struct QuickRemindCase {
    Route route;
    bool confirmed;
};

// GoogleTest finds this function by the argument's type and uses it in its messages, so a failing
// run reads "tray, OK" and not as raw bytes.
void PrintTo(const QuickRemindCase& c, std::ostream* out)
{
    *out << (c.route == Route::Tray ? "tray" : "tool bar") << (c.confirmed ? ", OK" : ", cancelled");
}

class MainWindowQuickRemindTest : public test::ProgramTest,
                                  public ::testing::WithParamInterface<QuickRemindCase> {
protected:
    // Takes the menu from the place the user would open it, so a route that is not connected to it
    // shows up as null or as a missing item.
    static QMenu* QuickRemindMenu(TFrmAlmanest3& window, Route route)
    {
        QAction* newReminder = window.Action(QStringLiteral("actEdit_New"));
        switch (route) {
        case Route::Tray:
            return window.Action(QStringLiteral("actEdit_QuickRemind"))->menu();
        case Route::ToolBarDropDown:
            return qobject_cast<QToolButton*>(window.ToolBar()->widgetForAction(newReminder))->menu();
        }
        return nullptr;
    }

    // Matches the caption exactly and gives null when there is no such item, which the test checks
    // before use.
    static QAction* Item(const QMenu& menu, const QString& caption)
    {
        for (QAction* item : menu.actions()) {
            if (item->text() == caption)
                return item;
        }
        return nullptr;
    }

    ClockOverride clock_{kNow};
};

// Triggers the five-minute item by either route, answers the note dialog and then compares the
// database and today's list with the answer given.
TEST_P(MainWindowQuickRemindTest, TheNoteDialogAsksAndOnlyOkStoresTheReminder)
{
    TFrmAlmanest3& window = LogIn();
    QMenu* menu = QuickRemindMenu(window, GetParam().route);
    ASSERT_NE(menu, nullptr);
    QAction* fiveMinutes = Item(*menu, QStringLiteral("5分钟"));
    ASSERT_NE(fiveMinutes, nullptr);

    test::DialogScript script;
    const bool confirmed = GetParam().confirmed;
    script.Then<TFrmQuickRemindInputNote>([confirmed](TFrmQuickRemindInputNote& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("快速提醒"));
        EXPECT_TRUE(dialog.mmoNote()->toPlainText().isEmpty());
        // A text of two lines shows that the line break survives on the way to the stored
        // description.
        dialog.mmoNote()->setPlainText(QStringLiteral("喝水\n休息"));
        (confirmed ? dialog.btnOK() : dialog.btnCancel())->click();
    });
    // The note dialog runs inside this call, so by the time it returns the script is finished and
    // the reminder is either stored or dropped.
    fiveMinutes->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);

    TReminderRows& rows = window.RemindDB().Reminders();
    TScheduleInfo stored;
    if (!confirmed) {
        // The reminder takes its caption from the menu item, and reading a caption that has no row
        // throws, so the exception is the proof that cancelling stored nothing.
        EXPECT_THROW(rows.ReadReminderByCaption("5分钟", stored), ERemindDBError) << "nothing stored";
        EXPECT_EQ(window.RemindDB().TodayList().Count(), 0);
        return;
    }
    rows.ReadReminderByCaption("5分钟", stored);
    EXPECT_EQ(stored.Descript, "喝水\n休息");
    // Five minutes after the fixed clock, which is 10:05:00, compared with tolerance because the
    // times are fractions of a day.
    EXPECT_DOUBLE_EQ(stored.NextTrigger, kNow + EncodeTime(0, 5, 0, 0));
    EXPECT_EQ(window.RemindDB().TodayList().Count(), 1);
}

// Both routes are run with OK, while cancelling is run from the tray alone.
INSTANTIATE_TEST_SUITE_P(Routes, MainWindowQuickRemindTest,
                         ::testing::Values(QuickRemindCase{Route::Tray, true},
                                           QuickRemindCase{Route::ToolBarDropDown, true},
                                           QuickRemindCase{Route::Tray, false}));

} // namespace
} // namespace almanest
