// The reminder list page: the group tree with its small tool bar on the left, the reminder list with the
// legend on the right. It shows one group's reminders under a date filter, runs the reminder and group
// commands on its selection, and asks its owner (the main window) through signals for what lies outside
// it: the reminder editor, test runs, the status bar and the refresh of the other pages.
//
// At log-on the owner calls SetSettings, SetListTitles and BuildListColumns, LoadTree, then
// ApplyReminderFilter with the stored filter name. The page follows the store's changes of reminders itself,
// row by row; after imports or other changes of groups the owner calls LoadTree again.
#pragma once

#include "foundation/text/FindTextMatch.h"
#include "foundation/text/StringList.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/ReminderListQuery.h"
#include "ui/groups/GroupPasswordGate.h"
#include "ui/groups/GroupTreeModel.h"
#include "ui/reminderlist/ReminderCommands.h"
#include "ui/reminderlist/StoredReminderList.h"
#include "ui/widgets/ImageList.h"

#include <QAction>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

class QActionGroup;
class QListView;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidgetItem;

namespace almanest {

class GridLineDelegate;
class GroupTreeView;
class ReminderListModel;
class TFrmFind;

// The user's settings the page reads and writes.
struct ListPageSettings {
    std::string SettingFile;                // the user's Setting.ini ([remind] Filter, [View] ListTitles)
    bool ShowAllRecInRoot = false;          // [system] ShowAllRecInRoot
    bool DeleteToRecycleOnFinished = false; // [system] DeleteToRecyleOnFinished
};

// The page listens to the store (its rows, the recycle bin's picture): the store must outlive it.
class ReminderListPage : public QWidget, private IRemindDBObserver {
    Q_OBJECT

public:
    // Asks for the note of a quick reminder; none when cancelled. By default the quick-reminder note dialog
    // "快速提醒" over the page.
    using NoteAsker = std::function<std::optional<QString>()>;

    ReminderListPage(TRemindDB& db, const ImageList& listImages, const ImageList& groupImages,
                     QWidget* parent = nullptr);
    ~ReminderListPage() override;

    void SetSettings(const ListPageSettings& settings) { settings_ = settings; }
    const ListPageSettings& Settings() const { return settings_; }
    void SetPasswordAsker(PasswordAsker asker) { gate_.SetAsker(std::move(asker)); }
    void SetNoteAsker(NoteAsker asker) { noteAsker_ = std::move(asker); }

    // Puts the window's commands on the group tree's tool bar, after the page's own.
    void AddGroupToolBarActions(const QList<QAction*>& actions);
    QToolBar* GroupToolBar() const { return tbGroups_; }

    // After log-on: reads the groups into the tree and selects the root (no list yet).
    void LoadTree();
    // Log-off: empties the tree and the list.
    void Clear();

    // Refills the list from the selected group and the filter (bounds from the clock of this moment).
    void RefreshList();
    // Sets the filter by name ("Today", "Week", "Month", "Year", anything else: all) and refreshes; with
    // `store` the name is written to [remind] Filter.
    void ApplyReminderFilter(const std::string& name, bool store);
    ReminderFilter Filter() const { return filter_; }

    // The columns: ListTitles lines, rebuilt columns, and widths copied back into the lines.
    void SetListTitles(const StringList& listTitles);
    const StringList& ListTitles() const { return listTitles_; }
    void BuildListColumns();
    void StoreColumnWidths();
    // "栏目...": the column dialog; on OK the setting is written and the list rebuilt.
    void ShowColumnsSetup();

    // Selecting a group asks a locked group's password; false when refused or unknown.
    bool SelectGroup(int32_t id);
    // -1 when no group is selected.
    int32_t CurrentGroupID() const { return currentGroupId_; }
    // The group that receives new rows: the selected group, or 0 when no group is selected.
    int32_t GroupForNewRows() const;
    std::vector<int32_t> SelectedReminderIds() const;
    void SelectReminders(const std::vector<int32_t>& ids);
    // The reminder of the first selected row read from the store; none (with a warning) when it fails.
    std::optional<TScheduleInfo> ReadSelectedReminder();

    // The commands.
    void NewReminder();
    void EditReminder();
    void CopyReminder();
    void TestReminder();
    void DeleteSelected();
    void DeleteSelectedThorough();
    void EmptyRecycleBin();
    void SetSelectedEnabled(bool enabled);
    void SetSelectedShowInCalendar(bool show);
    bool SetReminderFinished(int32_t id, int percent);
    // One press of the find dialog's find-next button; false when nothing more was found.
    bool FindNext(const QString& text, FindOptions options, bool down);
    void SelectAll();
    void QuickRemind(const QString& caption);

    // Group commands and moves.
    void AddGroup();
    void EditGroup();
    void DeleteSelectedGroup();
    void MoveGroupUp();
    void MoveGroupDown();
    // The drops of the tree: reminders onto a group, the selected group into another.
    bool CanDropReminders(int32_t target) const;
    bool CanDropGroup(int32_t target) const;
    void DropReminders(const std::vector<int32_t>& ids, int32_t target);
    void DropGroup(int32_t target);

    void SetLegendVisible(bool visible);
    void SetGridLines(bool on);
    // The view style by its tag: 0 list, 1 report (details), 2 small icons; any other tag does nothing.
    void SetViewStyle(int tag);
    int ViewStyle() const { return viewStyle_; }
    // The width of the group tree beside the list, as the user last left it.
    void SetTreeWidth(int width);
    int TreeWidth() const { return treeWidth_; }
    QSplitter* splitter() const { return splitter_; }
    // "查找...": opens the find dialog (modeless, one per page).
    void ShowFind();
    TFrmFind* findDialog() const { return findDialog_; }

    // The sort mark as the view settings keep it: the marked column's catalogue name ("" for none) and
    // "ASCE" or "DESC"; restoring marks the column of that name, if shown.
    std::string SortTitle() const;
    std::string SortType() const;
    void RestoreSortMark(const std::string& title, const std::string& type);

    // For the owner's menus and tool bars, and for tests.
    QAction* action(const QString& name) const;
    GroupTreeView* tree() const { return tree_; }
    QTreeView* list() const { return list_; }
    QListView* iconList() const { return iconList_; }
    ReminderListModel* listModel() const { return model_; }
    const GroupTreeModel& groups() const { return groups_; }
    QMenu* treeMenu() const { return pmRemindTree_; }
    QMenu* listMenu() const { return pmRemindList_; }
    QMenu* quickRemindMenu() const { return pmQuickRemind_; }
    // "完成度": its items set the finished percentage of the one selected reminder.
    QMenu* taskFinishedMenu() const { return miPopupTaskFinished_; }
    // The five filters, for the tool button's drop-down and the owner's "查看" menu.
    QMenu* filterMenu() const { return pmFilter_; }
    // "shown/all": rows of the list and reminders of every group.
    QString RecordCountText() const { return recordCount_; }

signals:
    void newReminderRequested(int groupId);
    void editReminderRequested(const almanest::TScheduleInfo& info);
    // A new reminder with the settings of the given one.
    void copyReminderRequested(const almanest::TScheduleInfo& info);
    void testReminderRequested(const almanest::TScheduleInfo& info);
    void newReminderWizardRequested();
    // The page changed reminders: the owner refreshes the other page shown (today's list and this page are
    // already in step).
    void remindersChanged();
    void recordCountChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RemindersSaved(const std::vector<TScheduleInfo>& infos) override;
    void RemindersDeleted(const std::vector<int32_t>& ids) override;
    void RecycleBinChanged(bool holdsReminders) override;
    void GroupsChanged() override {}

    void CreateActions();
    void CreateMenus();
    void BuildLayout();
    QAction* AddAction(const char* name, const QString& caption, const QString& hint = {});
    void OnTreeCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void RefreshGroupActionState();
    void RefreshCommandState();
    void ShowRecordCount();
    void ReloadTree(int32_t select);
    // RefreshList keeping the list's scroll position.
    void ReloadInPlace();
    void SetCurrentNode(int32_t id);
    // Makes the tree's item current and selected without the group change running.
    void SelectItemQuietly(QTreeWidgetItem* item);
    void StoreGroupPlacements(const std::vector<GroupPlacement>& placements, int32_t select);
    bool Confirm(const QString& text, bool noByDefault);
    // Deletes the confirmed reminders in one write; a failure of the store is shown and deletes nothing.
    void DeleteReminders(const std::vector<int32_t>& ids, bool toRecycleBin);

    TRemindDB& db_;
    const ImageList& listImages_;
    const ImageList& groupImages_;
    ListPageSettings settings_;
    GroupPasswordGate gate_;
    ReminderCommands commands_;
    StoredReminderList listed_;
    GroupTreeModel groups_;
    NoteAsker noteAsker_;
    StringList listTitles_;
    ReminderFilter filter_ = ReminderFilter::All;
    int32_t currentGroupId_ = -1;
    int viewStyle_ = 1;
    int treeWidth_ = 230;
    bool changingNode_ = false;
    // The store changed rows while the page was hidden: it reloads when it shows.
    bool stale_ = false;
    QString recordCount_;

    GroupTreeView* tree_;
    QTreeView* list_;
    QListView* iconList_;
    QStackedWidget* listViews_;
    QSplitter* splitter_ = nullptr;
    GridLineDelegate* gridLines_;
    ReminderListModel* model_;
    TFrmFind* findDialog_ = nullptr;
    QWidget* pnlLegend_;
    QToolButton* tbFilter_;
    QToolBar* tbGroups_;
    QActionGroup* filterGroup_;
    QMenu* pmRemindTree_;
    QMenu* pmRemindList_;
    QMenu* pmQuickRemind_;
    QMenu* pmFilter_;
    QMenu* miPopupTaskFinished_;
};

} // namespace almanest
