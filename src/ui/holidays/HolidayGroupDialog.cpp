// The group choice for reminders made from holidays, and the command that makes them.
#include "ui/holidays/HolidayGroupDialog.h"

#include "store/holidays/HolidayReminders.h"
#include "ui/groups/GroupCombo.h"
#include "ui/services/MessageBoxService.h"
#include "ui/widgets/MsnMsgForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace almanest {

// Asks for a reminder group and, in a separate step, turns holiday lines into reminders of a given
// group. The dialog fills its combo box from the group tree, and accept keeps it open while the
// chosen id is 0, so SelectHolidayGroup hands out a nonzero id whenever it returns true.
// AddHolidaysToReminderList leaves the storing to AddHolidaysToReminders and itself handles the
// questions, the messages and the page refresh.
TFrmSelectHolidayGroup::TFrmSelectHolidayGroup(const QTreeView& groupTree, QWidget* owner)
    : QDialog(owner), groups_(new QComboBox(this))
{
    setWindowTitle("群组选择");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("请选择节日的父群组：", this));
    FillGroupCombo(groupTree, *groups_);
    layout->addWidget(groups_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("确定");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消");
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmSelectHolidayGroup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFrmSelectHolidayGroup::reject);
    layout->addWidget(buttons);
}

int TFrmSelectHolidayGroup::GroupId() const
{
    return SelectedGroupId(*groups_);
}

void TFrmSelectHolidayGroup::accept()
{
    if (GroupId() == 0) {
        MessageBoxes().show(
            {this, windowTitle(), "请选择群组！", QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    QDialog::accept();
}

bool SelectHolidayGroup(const QTreeView& groupTree, QWidget* owner, int& groupId)
{
    TFrmSelectHolidayGroup dialog(groupTree, owner);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // Written only after OK; on cancel the caller's value stays as it was.
    groupId = dialog.GroupId();
    return true;
}

int AddHolidaysToReminderList(QWidget* owner, TRemindDB& db, uint32_t groupId,
                              const std::vector<std::string>& lines, const std::function<void()>& refreshPage)
{
    // Passed to the store call as its decision on a duplicate name. Only an explicit Yes
    // continues, and No is the default button.
    const auto continueWithDuplicate = [owner](const std::string&) {
        return MessageBoxes().show({owner, "警告", "此节日已经在提醒列表中，是否继续？", QMessageBox::Warning,
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No}) == QMessageBox::Yes;
    };
    int added = 0;
    try {
        added = AddHolidaysToReminders(db, lines, groupId, continueWithDuplicate);
    } catch (const std::exception& error) {
        // The assignment to added never happened, so the result is 0, and neither the refresh nor
        // the success message runs.
        MsnMsgError(QString::fromStdString(error.what()));
        return 0;
    }
    if (added > 0) {
        // The callback may be empty, and calling an empty std::function would throw. It runs
        // outside the try block, so its own exceptions reach the caller.
        if (refreshPage) {
            refreshPage();
        }
        MsnMsgInfo(QStringLiteral("添加节日到提醒列表成功，共添加节日%1条！").arg(added));
    }
    return added;
}

} // namespace almanest
