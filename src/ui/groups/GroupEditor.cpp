// The group editor.
#include "ui/groups/GroupEditor.h"

#include "ui/groups/GroupCombo.h"
#include "ui/groups/GroupIconPicker.h"
#include "ui/groups/GroupPasswordDialog.h"
#include "ui/widgets/OkCancelRow.h"
#include "ui/widgets/ToolBarImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace almanest {

// Edits one group in a modal dialog and writes it to the database on OK. OpenNew or OpenEdit has
// to run before exec(), because they fill group_, the working copy that the widgets show and actOK
// stores. Password changes go into that copy too, so cancelling drops them. The chosen picture
// travels through the shared g_SelectedIconIndex, which the icon picker sets and actOK reads. The
// database and the image list are held by reference and must outlive the dialog, while the group
// tree is a copy of the dialog's own.
TFrmEditGroup::TFrmEditGroup(TRemindDB& db, const GroupTreeModel& groups, const ImageList& images,
                             QWidget* owner)
    : QDialog(owner), db_(db), groups_(groups), images_(images), lbledtGroup_(new QLineEdit(this)),
      btnSelectIcon_(new QToolButton(this)), cbbParentGroup_(new QComboBox(this)),
      chkPwdProtected_(new QCheckBox(QStringLiteral("密码保护"), this)),
      btnEditPwd_(new QPushButton(QStringLiteral("修改密码"), this))
{
    setWindowModality(Qt::WindowModal);
    // The default editor is the password dialog owned by this window; SetPasswordEditor can put
    // another in its place.
    passwordEditor_ = [this](QString& password, bool isNew) {
        return EditGroupPassword(password, isNew, this);
    };
    btnSelectIcon_->setText(QStringLiteral("选择图标"));
    btnSelectIcon_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnSelectIcon_->setIconSize(QSize(images.width(), images.height()));
    cbbParentGroup_->setIconSize(QSize(images.width(), images.height()));
    cbbParentGroup_->setMaxVisibleItems(15);
    btnEditPwd_->setEnabled(false);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(lbledtGroup_);
    nameRow->addWidget(btnSelectIcon_);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(chkPwdProtected_);
    passwordRow->addWidget(btnEditPwd_);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    SetOkCancelGlyphs(ok, cancel);
    auto* buttons = NewOkCancelRow(ok, cancel);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("群组名称："), nameRow);
    layout->addRow(QStringLiteral("父群组："), cbbParentGroup_);
    layout->addRow(passwordRow);
    layout->addRow(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &TFrmEditGroup::actOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnEditPwd_, &QPushButton::clicked, this, &TFrmEditGroup::actEditPwd);
    connect(chkPwdProtected_, &QCheckBox::toggled, this, &TFrmEditGroup::OnProtectedToggled);
    connect(btnSelectIcon_, &QToolButton::clicked, this, [this] { ShowSelectIcon(images_, btnSelectIcon_); });
}

TFrmEditGroup::~TFrmEditGroup()
{
    // The picker hangs on the icon button and keeps a reference to the image list, so it is closed
    // before the editor goes away.
    if (TFrmSelectIcon* picker = OpenSelectIcon()) {
        picker->close();
    }
}

// Lists the possible parents in tree order. An `excludedBranch` of 0 leaves nothing out, as for a
// new group; an existing group passes its own ID, which drops it and its descendants.
void TFrmEditGroup::FillParentBox(int32_t excludedBranch)
{
    cbbParentGroup_->clear();
    for (int32_t id : groups_.InTreeOrder()) {
        // A group cannot become its own parent or the child of one of its descendants.
        if (excludedBranch > 0 && groups_.IsNodeOrDescendant(id, excludedBranch)) {
            continue;
        }
        const GroupTreeModel::Node* node = groups_.Find(id);
        const int level = groups_.Level(id);
        // Depth is shown here by leading blanks in the text, two per level, so a group at level 2
        // starts with four. The ID goes in as the item's user data, which SelectParent and actOK
        // read back.
        cbbParentGroup_->addItem(images_.Icon(node->Image),
                                 QString(level * 2, QLatin1Char(' ')) + QString::fromStdString(node->Caption),
                                 id);
        cbbParentGroup_->setItemData(cbbParentGroup_->count() - 1, level, kGroupIndentRole);
    }
}

// An ID that is not in the list leaves the selection as it was.
void TFrmEditGroup::SelectParent(int32_t id)
{
    const int item = cbbParentGroup_->findData(id);
    if (item >= 0) {
        cbbParentGroup_->setCurrentIndex(item);
    }
}

void TFrmEditGroup::ShowIcon(int index)
{
    btnSelectIcon_->setIcon(images_.Icon(index));
}

void TFrmEditGroup::OpenNew(int32_t parent)
{
    isNew_ = true;
    setWindowTitle(QStringLiteral("新建群组"));
    FillParentBox(0);
    SelectParent(parent);
    db_.Groups().UniqueGroupCaption(group_);
    group_.Password.clear();
    // The ID stays 0 until AddGroup returns the real one in actOK.
    group_.ID = 0;
    lbledtGroup_->setText(QString::fromStdString(group_.Caption));
    // A new group starts with the picture chosen or shown last.
    ShowIcon(g_SelectedIconIndex);
}

void TFrmEditGroup::OpenEdit(int32_t id)
{
    isNew_ = false;
    setWindowTitle(QStringLiteral("修改群组"));
    FillParentBox(id);
    db_.Groups().ReadGroup(id, group_);
    // While busy_ is above 0, OnProtectedToggled ignores changes of the box. Without it, opening a
    // protected group would check the box and at once bring up the password dialog.
    ++busy_;
    lbledtGroup_->setText(QString::fromStdString(group_.Caption));
    ShowIcon(group_.ImageIndex);
    // actOK takes the picture from this global, so it must start with the group's own; otherwise
    // OK without a new choice would store whatever picture was picked or shown before.
    g_SelectedIconIndex = group_.ImageIndex;
    ShowPasswordState();
    // A top group has parent 0 and no matching item, so the box then keeps its default selection;
    // actOK does not move such a group whatever the box shows.
    if (const GroupTreeModel::Node* node = groups_.Find(id); node != nullptr && node->Parent != 0) {
        SelectParent(node->Parent);
    }
    --busy_;
}

// Derives the box and the button from group_.Password. A password of blanks alone counts as no
// protection.
void TFrmEditGroup::ShowPasswordState()
{
    chkPwdProtected_->setChecked(!QString::fromStdString(group_.Password).trimmed().isEmpty());
    btnEditPwd_->setEnabled(chkPwdProtected_->isChecked());
}

// Reacts to the user's own click. Checking the box asks for a password right away; unchecking it
// clears the password in the working copy, which reaches the database on OK.
void TFrmEditGroup::OnProtectedToggled(bool checked)
{
    if (busy_ > 0) {
        return;
    }
    if (checked) {
        btnEditPwd_->setEnabled(true);
        actEditPwd();
    } else {
        group_.Password.clear();
        btnEditPwd_->setEnabled(false);
    }
}

void TFrmEditGroup::actEditPwd()
{
    QString password = QString::fromStdString(group_.Password);
    // A blank current password makes this a new one, so the old one is not asked for. When the
    // editor returns false, group_ keeps what it had.
    if (passwordEditor_(password, password.trimmed().isEmpty())) {
        group_.Password = password.toStdString();
    }
    // Brings the box back in line with the password: after a cancelled first password it is
    // unchecked again. busy_ keeps this from being handled as a click.
    ++busy_;
    ShowPasswordState();
    --busy_;
}

void TFrmEditGroup::actOK()
{
    group_.Caption = lbledtGroup_->text().toStdString();
    group_.ImageIndex = g_SelectedIconIndex;
    // With no item selected the parent becomes 0. A parent the tree does not hold is replaced by
    // the first top group, or by kRootGroupId when the tree is empty.
    int32_t parent = cbbParentGroup_->currentData().isValid() ? cbbParentGroup_->currentData().toInt() : 0;
    if (!groups_.Contains(parent)) {
        parent = groups_.TopNodes().empty() ? kRootGroupId : groups_.TopNodes().front();
    }
    if (isNew_) {
        const GroupPlacement place = groups_.NewChildPlacement(parent);
        group_.Parent = place.Parent;
        group_.Level = place.Level;
        group_.SortID = place.SortID;
        try {
            group_.ID = db_.Groups().AddGroup(group_);
        } catch (const std::exception&) {
            reject(); // nothing was stored
            return;
        }
    } else {
        std::vector<GroupPlacement> branch;
        const GroupTreeModel::Node* node = groups_.Find(group_.ID);
        if (node != nullptr && node->Parent != parent) {
            // Reparent changes the dialog's own copy of the tree, not the caller's. It returns an
            // empty list for a top group, which therefore keeps its place.
            branch = groups_.Reparent(group_.ID, parent);
        }
        // The first placement is the group itself and is saved with its other fields by
        // UpdateGroup. It is then removed, so that SaveGroupPlacements gets just the descendants,
        // whose levels changed along with it.
        if (!branch.empty()) {
            group_.Parent = branch.front().Parent;
            group_.Level = branch.front().Level;
            group_.SortID = branch.front().SortID;
            branch.erase(branch.begin());
        }
        db_.Groups().UpdateGroup(group_, true);
        SaveGroupPlacements(db_, branch);
    }
    accept();
}

bool NewGroup(TRemindDB& db, const GroupTreeModel& groups, int32_t parent, const ImageList& images,
              QWidget* owner)
{
    TFrmEditGroup editor(db, groups, images, owner);
    editor.OpenNew(parent);
    return editor.exec() == QDialog::Accepted;
}

bool EditGroupDialog(TRemindDB& db, const GroupTreeModel& groups, int32_t id, const ImageList& images,
                     QWidget* owner)
{
    TFrmEditGroup editor(db, groups, images, owner);
    editor.OpenEdit(id);
    return editor.exec() == QDialog::Accepted;
}

} // namespace almanest
