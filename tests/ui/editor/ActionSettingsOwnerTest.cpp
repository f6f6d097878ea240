// Tests that the settings dialog of an action belongs to the reminder editor that opened it: it is the
// editor's child and window-modal to it, and closing the editor while the dialog is open takes the dialog
// along instead of leaving it to write into the freed editor on OK.
#include "ui/DialogScript.h"
#include "ui/ReminderEditorFixture.h"
#include "ui/actionsettings/ActionConfigByKind.h"
#include "ui/actionsettings/ActionConfigDialog.h"
#include "ui/editor/ActionListPage.h"
#include "ui/editor/OpenRemindEditor.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace almanest {
namespace {

// One way of the editor to open an action's settings dialog.
struct OpeningCase {
    const char* name;
    std::function<void(TFrmNewRemind&)> open;
};

const OpeningCase kOpenings[] = {
    {"PropertiesOfARow",
     [](TFrmNewRemind& editor) {
         editor.ActionPage()->SelectRow(0);
         editor.ActionPage()->PropertyAction()->trigger();
     }},
    {"AddingAKind",
     [](TFrmNewRemind& editor) {
         QTreeWidget& tree = *editor.ActionPage()->ActionTree();
         tree.setCurrentItem(tree.topLevelItem(0)->child(0));
         editor.ActionPage()->AddAction()->trigger();
     }},
    {"TheActionChoiceOfTheFirstPage",
     [](TFrmNewRemind& editor) {
         auto* choice = editor.findChild<QComboBox*>(QStringLiteral("cbbActions"));
         emit choice->activated(TFrmNewRemind::kDefaultWindowChoice);
     }},
};

class ActionSettingsOwnerTest : public test::ReminderEditorFixture,
                                public ::testing::WithParamInterface<OpeningCase> {
protected:
    // A modeless editor as the pop-ups open it: it is deleted when it closes.
    QPointer<QWidget> OpenEditor()
    {
        TScheduleInfo info;
        info.Caption = "会议";
        info.Actions = "ActionName=Action_Win_Default";
        db.Reminders().SaveReminder(true, info);
        return OpenRemindEditor(info, ReminderEditorFactory(db, manager));
    }

    ActionSettingsDialogs dialogs{
        ActionDialogContext{nullptr, unwired, {}, unwired, "/sounds/", "/none.ini", {}}};
    TActionManager manager{TActionServices{unwired, unwired, unwired, unwired, unwired, dialogs, log, ""}};
    test::DialogScript script;
};

TEST_P(ActionSettingsOwnerTest, ClosingTheEditorTakesItsOpenSettingsDialogAlong)
{
    const QPointer<QWidget> editor = OpenEditor();
    ASSERT_FALSE(editor.isNull());
    const QWidget* const editorWindow = editor.data();
    QPointer<ActionConfigDialog> opened;
    const QWidget* owner = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    script.Then<ActionConfigDialog>([&](ActionConfigDialog& dialog) {
        opened = &dialog;
        owner = dialog.parentWidget();
        modality = dialog.windowModality();
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A dialog left behind would now write into the freed editor on OK.
        if (!opened.isNull())
            opened->OkButton()->click();
    });

    GetParam().open(*qobject_cast<TFrmNewRemind*>(editor.data()));

    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(owner, editorWindow);
    EXPECT_TRUE(editor.isNull());
    EXPECT_TRUE(opened.isNull()) << "the settings dialog outlived its editor";
    EXPECT_EQ(modality, Qt::WindowModal);
    EXPECT_EQ(script.Unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(Openings, ActionSettingsOwnerTest, ::testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
