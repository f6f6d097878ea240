// The reminder editor's third page "高级动作设置": the tree of every action kind, the reminder's own list
// of actions with add, delete, properties, move up and down and test, and the description of a kind.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/widgets/ImageList.h"

#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace almanest {

class TActionManager;

class TActionListPage : public QWidget {
    Q_OBJECT

public:
    // `record` gives the reminder the action dialogs and tests run on.
    TActionListPage(TActionManager& actions, std::function<const TScheduleInfo&()> record,
                    QWidget* parent = nullptr);

    // The rows' actions joined into an action list.
    std::string Actions() const;
    // Replaces the rows by the actions of a list.
    void SetActions(const std::string& list);
    // Replaces the rows by one action.
    void SetSingleAction(const std::string& action);
    void Clear();
    int RowCount() const;
    void SelectRow(int row);

    // The action pictures of the program's Res folder (none when the file is missing or damaged).
    const ImageList& Images() const { return images_; }
    QTreeWidget* ActionTree() const { return tvActions_; }
    QTreeWidget* ActionList() const { return lvActions_; }
    QAction* AddAction() const { return actAdd_; }
    QAction* DeleteAction() const { return actDel_; }
    QAction* PropertyAction() const { return actProperty_; }
    QAction* UpAction() const { return actUp_; }
    QAction* DownAction() const { return actDown_; }
    QAction* TestAction() const { return actTest_; }

signals:
    // The user changed the list (added, deleted, edited or moved a row).
    void actionsChanged();

private:
    void FillActionTree();
    void AddRow(const std::string& action);
    // Opens the kind's settings dialog on the params, as a child of this page's window, which it is
    // window-modal to. False on Cancel, and when the window closed meanwhile and took the dialog along:
    // then nothing of the page may be touched any more.
    bool Configure(std::string_view kind, std::string& params);
    void AddSelectedKind();
    void DeleteSelectedRow();
    void EditSelectedRow();
    void MoveSelectedRow(int step);
    void TestSelectedRow();
    void ShowKindOf(QTreeWidgetItem* node);
    void EnableRowActions();
    std::string SelectedKind() const;

    TActionManager& actions_;
    ImageList images_{16, 16};
    std::function<const TScheduleInfo&()> record_;
    QTreeWidget* tvActions_;
    QTreeWidget* lvActions_;
    QLabel* lblActionInfo_;
    QAction* actAdd_;
    QAction* actDel_;
    QAction* actProperty_;
    QAction* actUp_;
    QAction* actDown_;
    QAction* actTest_;
};

} // namespace almanest
