// The dialog "群组选择" that asks for the group receiving the reminders made from holidays, and the command
// that makes them: the question about holidays already in the list, the store, and the message of the count.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QTreeView;

namespace almanest {

class TRemindDB;

class TFrmSelectHolidayGroup : public QDialog {
    Q_OBJECT

public:
    // The combo lists the groups of the main window's group tree.
    TFrmSelectHolidayGroup(const QTreeView& groupTree, QWidget* owner = nullptr);

    QComboBox* GroupCombo() const { return groups_; }
    int GroupId() const;

public slots:
    // Refused with "请选择群组！" while no group is chosen.
    void accept() override;

private:
    QComboBox* groups_;
};

// Modal choice of the group; false on cancel.
bool SelectHolidayGroup(const QTreeView& groupTree, QWidget* owner, int& groupId);

// Turns the holiday lines into yearly reminders of `groupId`, asking "此节日已经在提醒列表中，是否继续？" for
// each holiday whose name is taken. When any was added, `refreshPage` runs and a message window tells the
// count. An error of the store is shown in an error message window. Returns how many were added.
int AddHolidaysToReminderList(QWidget* owner, TRemindDB& db, uint32_t groupId,
                              const std::vector<std::string>& lines,
                              const std::function<void()>& refreshPage);

} // namespace almanest
