// The main window's reminder list page for the session: embedded with the user's settings once the data is
// open, its requests answered by the reminder editor, the wizard and the action runner, its commands run by
// the window's menus and tool bar, and taken down before the data closes.
#include "foundation/text/StringRoutines.h"
#include "store/accounts/SessionPaths.h"
#include "ui/editor/NewReminderWizard.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/main/MainWindow.h"
#include "ui/reminderlist/ReminderListColumns.h"
#include "ui/reminderlist/ReminderListPage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <functional>

namespace almanest {

namespace {

// The window's commands and the page's commands they run. A command on the list's reminders brings the list
// page forward first, so that it never acts on a selection the user cannot see; "新提醒" opens the editor
// wherever the user is.
struct LinkedAction {
    const char* window;
    const char* page;
    bool showsList;
};

constexpr LinkedAction kLinkedActions[] = {
    {"actEdit_New", "actEdit_New", false},
    {"actEdit_Modify", "actEdit_Edit", true},
    {"actEdit_Delete", "actEdit_Del", true},
    {"actEdit_Test", "actEdit_Test", true},
    {"actEdit_Copy", "actEdit_Copy", true},
    {"actEdit_Find", "actEdit_Find", true},
    {"actEdit_SelAll", "actEdit_SelAll", true},
    {"actEdit_Enabled", "actEdit_Enabled", true},
    {"actEdit_ShowInCalendar", "actEdit_ShowInCalendar", true},
    {"actView_GridLine", "actView_GridLine", false},
    {"actView_Legend", "actView_Legend", false},
    {"actView_Columns", "actView_Columns", false},
    {"actView_List", "actView_ViewList", false},
    {"actView_Report", "actView_ViewReport", false},
    {"actView_SmallIcon", "actView_ViewSmallIcon", false},
};

// The window's commands that open one of the page's menus.
constexpr const char* kMenuActions[] = {"actEdit_Filter", "actEdit_QuickRemind"};

// The window's command follows the page's state and runs the page's command once `ready` agrees.
void LinkAction(QAction& window, QAction& page, std::function<bool()> ready)
{
    const auto follow = [&window, &page] {
        window.setEnabled(page.isEnabled());
        window.setCheckable(page.isCheckable());
        window.setChecked(page.isChecked());
    };
    follow();
    QObject::connect(&page, &QAction::changed, &window, follow);
    QObject::connect(&window, &QAction::triggered, &page, [&window, &page, follow, ready = std::move(ready)] {
        // A checkable command has already changed its mark; the page's command is triggered only when the
        // marks differ (a choice of a group cannot be unchecked, so the mark is taken back from the page).
        if (ready() && (!page.isCheckable() || page.isChecked() != window.isChecked()))
            page.trigger();
        follow();
    });
}

} // namespace

ReminderListPage* TFrmAlmanest3::RemindListPage() const
{
    return listPage_;
}

void TFrmAlmanest3::EmbedRemindListPage()
{
    auto* page = new ReminderListPage(*db_, listImages_, groupImages_);
    ApplyListPageSettings(*page);
    page->SetListTitles(ParseListTitles(settings_.View.ListTitles));
    page->BuildListColumns();
    ApplyListViewSettings(*page);
    ConnectListPage(*page);
    page->AddGroupToolBarActions(
        {Action(QStringLiteral("actFile_Upload")), Action(QStringLiteral("actFile_Download"))});
    // The stored name is shown as it is; writing it back would only create the file. The filter comes before
    // the tree, whose first group fills the list once, already filtered.
    page->ApplyReminderFilter(settings_.Filter, false);
    page->LoadTree();
    SetRemindListPage(page, [page] { page->RefreshList(); });
    listPage_ = page;
    LinkListPageActions(*page);
}

void TFrmAlmanest3::ApplyListPageSettings(ReminderListPage& page) const
{
    page.SetSettings({g_SettingFile, settings_.ShowAllRecInRoot, settings_.DeleteToRecyleOnFinished});
}

void TFrmAlmanest3::RemoveRemindListPage()
{
    if (listPage_ == nullptr)
        return;
    StoreListViewSettings(*listPage_);
    listPage_->Clear();
    ReplaceRemindListPage(NewPagePlaceholder(mpRemindList), {});
    statRecordCount_->clear();
}

void TFrmAlmanest3::ApplyListViewSettings(ReminderListPage& page) const
{
    const TViewSettings& view = settings_.View;
    page.action(QStringLiteral("actView_GridLine"))->setChecked(view.GridLine);
    page.action(QStringLiteral("actView_Legend"))->setChecked(view.Legend);
    page.SetViewStyle(view.View);
    page.SetTreeWidth(view.GroupTree_Width);
    page.RestoreSortMark(view.SortTitle, view.SortType);
}

void TFrmAlmanest3::StoreListViewSettings(ReminderListPage& page)
{
    TViewSettings& view = settings_.View;
    // The widths as the user left them go into the titles.
    page.StoreColumnWidths();
    view.ListTitles = StringsToStr(page.ListTitles(), ",");
    view.GridLine = page.action(QStringLiteral("actView_GridLine"))->isChecked();
    view.Legend = page.action(QStringLiteral("actView_Legend"))->isChecked();
    view.View = page.ViewStyle();
    view.GroupTree_Width = page.TreeWidth();
    view.SortTitle = page.SortTitle();
    view.SortType = page.SortType();
}

int32_t TFrmAlmanest3::ImportTargetGroup() const
{
    return RemindListPage() != nullptr ? RemindListPage()->GroupForNewRows() : 0;
}

void TFrmAlmanest3::ConnectListPage(ReminderListPage& page)
{
    // The page follows the store's notice of what the editor saved.
    connect(&page, &ReminderListPage::newReminderRequested, this,
            [this](int groupId) { NewReminder(this, *db_, manager_, groupId); });
    connect(&page, &ReminderListPage::editReminderRequested, this,
            [this](const TScheduleInfo& info) { EditReminder(this, *db_, manager_, info.ID); });
    connect(&page, &ReminderListPage::copyReminderRequested, this,
            [this](const TScheduleInfo& info) { NewReminderFrom(this, *db_, manager_, info); });
    connect(&page, &ReminderListPage::testReminderRequested, this,
            [this](const TScheduleInfo& info) { runner_.RunScheduleActions(info, true); });
    connect(&page, &ReminderListPage::newReminderWizardRequested, this,
            [this] { ShowNewRemindWizard(this); });
    connect(&page, &ReminderListPage::remindersChanged, this, &TFrmAlmanest3::RemindersChanged);
    connect(&page, &ReminderListPage::recordCountChanged, statRecordCount_, &QLabel::setText);
}

void TFrmAlmanest3::RemindersChanged()
{
    // The list page has refilled itself; another page shown shows the change.
    if (ActivePage() != mpRemindList)
        RefreshActivePage();
}

void TFrmAlmanest3::LinkListPageActions(ReminderListPage& page)
{
    const auto always = [] { return true; };
    const auto listShown = [this] {
        ShowPage(mpRemindList); // refused while the diary page keeps unsaved changes
        return ActivePage() == mpRemindList;
    };
    for (const LinkedAction& link : kLinkedActions) {
        LinkAction(*Action(QString::fromLatin1(link.window)), *page.action(QString::fromLatin1(link.page)),
                   link.showsList ? std::function<bool()>(listShown) : std::function<bool()>(always));
    }
    // "完成度" is enabled with the page's menu (one reminder selected).
    QAction* finished = Action(QStringLiteral("actEdit_TaskFinished"));
    finished->setMenu(page.taskFinishedMenu());
    LinkAction(*finished, *page.taskFinishedMenu()->menuAction(), always);
    Action(QStringLiteral("actEdit_Filter"))->setMenu(page.filterMenu());
    Action(QStringLiteral("actEdit_QuickRemind"))->setMenu(page.quickRemindMenu());
    for (const char* name : kMenuActions)
        Action(QString::fromLatin1(name))->setEnabled(true);
    SetToolBarMenus(page.quickRemindMenu());
}

void TFrmAlmanest3::UnlinkListPageActions(ReminderListPage& page)
{
    // The window's commands wait for the next page.
    const auto unlink = [](QAction& action, QAction& pageAction) {
        disconnect(&action, nullptr, &pageAction, nullptr);
        disconnect(&pageAction, nullptr, &action, nullptr);
        action.setEnabled(false);
    };
    for (const LinkedAction& link : kLinkedActions)
        unlink(*Action(QString::fromLatin1(link.window)), *page.action(QString::fromLatin1(link.page)));
    QAction* finished = Action(QStringLiteral("actEdit_TaskFinished"));
    unlink(*finished, *page.taskFinishedMenu()->menuAction());
    finished->setMenu(static_cast<QMenu*>(nullptr));
    for (const char* name : kMenuActions) {
        QAction* action = Action(QString::fromLatin1(name));
        action->setMenu(static_cast<QMenu*>(nullptr));
        action->setEnabled(false);
    }
    SetToolBarMenus(nullptr);
}

} // namespace almanest
