// The group editor ("新建群组" / "修改群组"): name, parent group, icon and password protection of a group,
// stored when OK is pressed.
#pragma once

#include "store/reminders/RemindDB.h"
#include "store/reminders/RemindType.h"
#include "ui/groups/GroupTreeModel.h"
#include "ui/widgets/ImageList.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace almanest {

class TFrmEditGroup : public QDialog {
    Q_OBJECT

public:
    // Changes a group's password: the password (the old one in, the new one out) and whether it is new.
    using PasswordEditor = std::function<bool(QString& password, bool isNew)>;

    TFrmEditGroup(TRemindDB& db, const GroupTreeModel& groups, const ImageList& images,
                  QWidget* owner = nullptr);
    ~TFrmEditGroup() override;

    // A new group below `parent` under a free caption "新群组1", ...
    void OpenNew(int32_t parent);
    // The group of `id`.
    void OpenEdit(int32_t id);

    void SetPasswordEditor(PasswordEditor editor) { passwordEditor_ = std::move(editor); }

    QLineEdit* lbledtGroup() const { return lbledtGroup_; }
    QComboBox* cbbParentGroup() const { return cbbParentGroup_; }
    QCheckBox* chkPwdProtected() const { return chkPwdProtected_; }
    QPushButton* btnEditPwd() const { return btnEditPwd_; }
    QToolButton* btnSelectIcon() const { return btnSelectIcon_; }
    const TRemindType& Group() const { return group_; }

    // "确定": stores the group and closes with OK.
    void actOK();
    // "修改密码".
    void actEditPwd();

private:
    void FillParentBox(int32_t excludedBranch);
    void SelectParent(int32_t id);
    void OnProtectedToggled(bool checked);
    void ShowPasswordState();
    void ShowIcon(int index);

    TRemindDB& db_;
    GroupTreeModel groups_;
    const ImageList& images_;
    TRemindType group_;
    bool isNew_ = true;
    int busy_ = 0;
    PasswordEditor passwordEditor_;
    QLineEdit* lbledtGroup_;
    QToolButton* btnSelectIcon_;
    QComboBox* cbbParentGroup_;
    QCheckBox* chkPwdProtected_;
    QPushButton* btnEditPwd_;
};

// Shows the editor for a new group below `parent`; true when a group was stored.
bool NewGroup(TRemindDB& db, const GroupTreeModel& groups, int32_t parent, const ImageList& images,
              QWidget* owner);
// Shows the editor for the group; true when it was stored.
bool EditGroupDialog(TRemindDB& db, const GroupTreeModel& groups, int32_t id, const ImageList& images,
                     QWidget* owner);

} // namespace almanest
