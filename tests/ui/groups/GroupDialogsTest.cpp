// Tests of the group editor, its password dialog and icon picker, and of the column dialog.
#include "foundation/text/StringRoutines.h"
#include "store/reminders/RemindType.h"
#include "ui/ListPageFixture.h"
#include "ui/groups/GroupEditor.h"
#include "ui/groups/GroupIconPicker.h"
#include "ui/groups/GroupPasswordDialog.h"
#include "ui/reminderlist/ColumnsDialog.h"
#include "ui/widgets/SafeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeView>

namespace almanest::test {
namespace {

// Runs the group editor against a real store and a tree model loaded from it, then reads the rows
// back to see what actOK wrote. The password dialog is replaced by a callback and the message
// boxes by a scripted service, so no test waits for a user. The editor and the icon picker share
// g_SelectedIconIndex, which outlives a test. The later tests drive the password dialog, the icon
// picker and the column dialog on their own, by calling their slots or clicking their buttons.
class GroupEditor : public testing::Test, public EncryptedStore {
protected:
    GroupEditor()
    {
        LoadStrip(images, "TB_Types.png");
        locked = AddGroup("私人", kRootGroupId, "old");
        child = AddGroup("日记", locked);
        // Loaded after both AddGroup calls, since a model loaded earlier would lack the two groups
        // that the tests open.
        tree.Load(db.Groups().ReadGroupTree());
        // Without this reset, a new group could take the icon left by an earlier test instead of
        // -1.
        g_SelectedIconIndex = -1;
    }

    std::unique_ptr<TFrmEditGroup> Editor()
    {
        auto editor = std::make_unique<TFrmEditGroup>(db, tree, images);
        // The callback captures the fixture, so the editor must not outlive the test. It notes the
        // request before it answers, so cancelled requests are counted too; an empty nextPassword
        // plays the part of Cancel.
        editor->SetPasswordEditor([this](QString& password, bool isNew) {
            askedAsNew.push_back(isNew);
            if (!nextPassword) {
                return false;
            }
            password = *nextPassword;
            return true;
        });
        return editor;
    }

    ImageList images{16, 16};
    GroupTreeModel tree;
    int32_t locked = 0;
    int32_t child = 0;
    std::optional<QString> nextPassword;
    std::vector<bool> askedAsNew;
    // Declared before boxOverride, because members are destroyed in reverse order and the override
    // refers to this service.
    ScriptedMessageBoxService boxes;
    MessageBoxServiceOverride boxOverride{boxes};
};

TEST_F(GroupEditor, NewGroupGetsAFreeCaptionTheLastIconAndTheLastPlace)
{
    auto editor = Editor();
    editor->OpenNew(locked);
    EXPECT_EQ(editor->windowTitle(), "新建群组");
    EXPECT_EQ(editor->lbledtGroup()->text(), "新群组1");
    editor->actOK();
    TRemindType stored;
    db.Groups().ReadGroup(editor->Group().ID, stored);
    EXPECT_EQ(stored.ImageIndex, -1) << "no icon chosen in this run";
    EXPECT_EQ(stored.Parent, locked);
    EXPECT_EQ(stored.Level, 2);
    // The group 日记 is already under this parent, so the new one comes after it.
    EXPECT_EQ(stored.SortID, 1);

    auto edit = Editor();
    TRemindType iconFive;
    db.Groups().ReadGroup(4, iconFive);
    iconFive.ImageIndex = 5;
    db.Groups().UpdateGroup(iconFive, false);
    // Opening the group is enough to make its icon the last one: this editor is never confirmed,
    // yet the next new group gets icon 5.
    edit->OpenEdit(4);
    auto next = Editor();
    next->OpenNew(kRootGroupId);
    next->actOK();
    db.Groups().ReadGroup(next->Group().ID, stored);
    EXPECT_EQ(stored.ImageIndex, 5) << "the icon shown last";
}

TEST_F(GroupEditor, ParentBoxLeavesOutTheGroupAndItsBranch)
{
    auto editor = Editor();
    editor->OpenEdit(locked);
    // Placing a group under itself or under its own child would make a cycle, so neither is
    // offered. findData gives -1 for a value that is not in the box.
    EXPECT_EQ(editor->cbbParentGroup()->findData(locked), -1);
    EXPECT_EQ(editor->cbbParentGroup()->findData(child), -1);
    EXPECT_EQ(editor->cbbParentGroup()->currentData().toInt(), kRootGroupId);
    EXPECT_TRUE(editor->chkPwdProtected()->isChecked());
    EXPECT_TRUE(editor->btnEditPwd()->isEnabled());
}

TEST_F(GroupEditor, MovingToAnotherParentTakesTheBranchAlong)
{
    auto editor = Editor();
    editor->OpenEdit(locked);
    editor->cbbParentGroup()->setCurrentIndex(editor->cbbParentGroup()->findData(3));
    editor->actOK();
    TRemindType row;
    db.Groups().ReadGroup(locked, row);
    EXPECT_EQ(row.Parent, 3);
    // Group 3 is on level 1, so the moved group goes from level 1 to 2 and its child from 2 to 3.
    // The child's row has to be rewritten although only its parent was edited.
    EXPECT_EQ(row.Level, 2);
    EXPECT_EQ(row.Password, "old");
    db.Groups().ReadGroup(child, row);
    EXPECT_EQ(row.Level, 3);
}

TEST_F(GroupEditor, CancellingThePasswordLeavesTheGroupUnlocked)
{
    auto editor = Editor();
    editor->OpenEdit(4);
    editor->chkPwdProtected()->setChecked(true);
    // With nextPassword empty the callback returns false and the box unchecks itself. That change
    // back must not ask again, hence exactly one entry.
    EXPECT_THAT(askedAsNew, testing::ElementsAre(true));
    EXPECT_FALSE(editor->chkPwdProtected()->isChecked());
    EXPECT_FALSE(editor->btnEditPwd()->isEnabled());
    nextPassword = QStringLiteral("新密码");
    editor->chkPwdProtected()->setChecked(true);
    editor->actOK();
    TRemindType row;
    db.Groups().ReadGroup(4, row);
    EXPECT_EQ(row.Password, "新密码");
}

TEST_F(GroupEditor, ChangingALockedGroupsPasswordAsksForTheOldOne)
{
    auto editor = Editor();
    editor->OpenEdit(locked);
    editor->actEditPwd();
    EXPECT_THAT(askedAsNew, testing::ElementsAre(false));
    // The callback has just declined, so the old password still stands. Unchecking the box is what
    // makes actOK store an empty one.
    editor->chkPwdProtected()->setChecked(false);
    editor->actOK();
    TRemindType row;
    db.Groups().ReadGroup(locked, row);
    EXPECT_EQ(row.Password, "");
}

// One run of the password dialog: what goes into the three edits and the message expected. The
// name becomes part of the test's name, so it may hold only letters, digits and underscores and
// must be unique.
struct PasswordCase {
    const char* name;
    bool isNew;
    const char* old;
    const char* fresh;
    const char* confirm;
    const char* message; // empty: accepted
};

class PasswordDialog : public testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordDialog, ChecksItsEditsInOrder)
{
    ScriptedMessageBoxService boxes;
    MessageBoxServiceOverride boxOverride(boxes);
    // The current password is "old" in every case. For a new group the edit for it is disabled and
    // its content does not count.
    TFrmEditPwd dialog(QStringLiteral("old"), GetParam().isNew);
    EXPECT_EQ(dialog.lkedtOld()->isEnabled(), !GetParam().isNew);
    dialog.lkedtOld()->SetText(QString::fromUtf8(GetParam().old));
    dialog.lkedtNew()->SetText(QString::fromUtf8(GetParam().fresh));
    dialog.lkedtConfirm()->SetText(QString::fromUtf8(GetParam().confirm));
    dialog.actOK();
    if (*GetParam().message == '\0') {
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(boxes.requests().empty());
    } else {
        // Exactly one box shows that the checks stop at the first failure.
        ASSERT_EQ(boxes.requests().size(), 1u);
        EXPECT_EQ(boxes.requests().front().text.toStdString(), GetParam().message);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
}

// In EmptyNew both edits hold the same two spaces, so a comparison alone would accept them; the
// text has to be trimmed before the test for emptiness.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordDialog,
    testing::Values(PasswordCase{"WrongOld", false, "bad", "n", "n", "旧密码无效，请重新输入！"},
                    PasswordCase{"OldTrimmed", false, " old ", "n", "n", ""},
                    PasswordCase{"NewGroupNeedsNoOld", true, "", "n", "n", ""},
                    PasswordCase{"EmptyNew", true, "", "  ", "  ", "密码不能为空，请重新输入！"},
                    PasswordCase{"Mismatch", true, "", "a", "b", "确认密码与新密码不一致，请重新输入！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconPicker, ShowsTenColumnsAboveThirtyPicturesAndRemembersTheChoice)
{
    ImageList small(16, 16), large(16, 16);
    // Pictures 0 to 29 go into both lists and picture 30 into the large one only. That gives 30
    // and 31 pictures, the two sides of the limit: 30 still make 5 columns, 31 make 10.
    for (int i = 0; i < 31; ++i) {
        QPixmap picture(16, 16);
        picture.fill(Qt::red);
        (i < 30 ? small : large).Add(picture);
        if (i < 30) {
            large.Add(picture);
        }
    }
    QToolButton button;
    EXPECT_EQ(TFrmSelectIcon(small, &button).Columns(), 5);
    TFrmSelectIcon* picker = ShowSelectIcon(large, &button);
    EXPECT_EQ(picker->Columns(), 10);
    picker->Choose(7);
    EXPECT_EQ(g_SelectedIconIndex, 7);
    EXPECT_FALSE(button.icon().isNull());
}

// --- the column dialog ---

TEST(ColumnsSetup, DefaultLoadsTheChosenColumnsCheckedThenTheRest)
{
    ColumnsSetupModel model;
    model.Load(ParseListTitles(kDefaultListTitles));
    std::vector<std::string> captions;
    std::vector<bool> checked;
    for (const auto& line : model.Lines()) {
        captions.push_back(line.Caption);
        checked.push_back(line.Checked);
    }
    EXPECT_EQ(captions,
              (std::vector<std::string>{"名称", "提醒时间", "动作", "开始时间", "结束时间", "农历"}));
    EXPECT_EQ(checked, (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(model.Width(4), 100);
    EXPECT_FALSE(model.CanMoveUp(1)) << "nothing moves above the caption column";
    EXPECT_FALSE(model.CanMoveDown(0));
    EXPECT_TRUE(model.CanMoveUp(2));
}

TEST(ColumnsSetup, DialogOkGivesTheCheckedColumnsInOrderWithTheirWidths)
{
    TFrmColumnsSetup dialog;
    dialog.Load(ParseListTitles("Caption=100,isLunar=wide"));
    QListWidget* list = dialog.chklstColumns();
    // The two loaded columns take rows 0 and 1 and the rest follow in their usual order: 提醒时间, 动作,
    // 开始时间, 结束时间. That puts 开始时间 at row 4.
    list->item(4)->setCheckState(Qt::Checked); // 开始时间
    list->setCurrentRow(4);
    dialog.seColumnWidth()->setValue(222);
    // The line moves to row 3 and its 222 must travel with it. It still comes third in the result,
    // because the unchecked 提醒时间 above it is left out.
    dialog.btnMoveUp()->click();
    list->setCurrentRow(1);
    EXPECT_EQ(dialog.seColumnWidth()->value(), 100) << "a width that is no number shows as 100";
    EXPECT_EQ(StringsToStr(dialog.Result(), ","), "Caption=100,isLunar=100,StartTime=222");
    dialog.btnDefault()->click();
    EXPECT_EQ(StringsToStr(dialog.Result(), ","), kDefaultListTitles);
}

TEST_F(ListPageFixture, ColumnDialogResultRebuildsTheList)
{
    page->SetListTitles(ParseListTitles("Trigger=130,Actions=150"));
    // The columns are rebuilt from the titles just set, so the order of the two calls matters. No
    // caption column is added: Trigger becomes column 0 with its 130.
    page->BuildListColumns();
    EXPECT_EQ(page->listModel()->columnCount(), 2);
    EXPECT_EQ(page->list()->columnWidth(0), 130);
}

} // namespace
} // namespace almanest::test
