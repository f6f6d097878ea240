// The reminder list page: layout, actions, refresh, commands and the group tree's moves.
#include "ui/reminderlist/ReminderListPage.h"

#include "foundation/reminders/ReminderStatus.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"
#include "store/reminders/GroupLocks.h"
#include "store/reminders/RemindType.h"
#include "ui/editor/OpenRemindEditor.h"
#include "ui/editor/QuickReminderNoteDialog.h"
#include "ui/groups/GroupCombo.h"
#include "ui/groups/GroupEditor.h"
#include "ui/reminderlist/ColumnsDialog.h"
#include "ui/reminderlist/FindDialog.h"
#include "ui/reminderlist/GridLineDelegate.h"
#include "ui/reminderlist/GroupTreeView.h"
#include "ui/reminderlist/ReminderListModel.h"
#include "ui/services/MessageBoxService.h"
#include "ui/widgets/MsnMsgForm.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace almanest {
namespace {

// Joins the group tree, the reminder list and their commands, and keeps them in step with the
// database. The tree's current group and filter_ decide what RefreshList selects into listed_,
// which model_ shows in two views with a shared selection model. Commands write through commands_,
// and the database reports changes back to the page as its observer; a hidden page just notes them
// in stale_ and reloads when shown. currentGroupId_ holds the last group opened, so it can lag
// behind the tree while a password is asked. Actions are looked up by object name.
constexpr char kSaveFailed[] = "保存提醒记录失败！";

// Beyond this many rows a change of the store reloads the list instead of placing each row: each placement
// looks its row up among all the rows and reads the rows its search passes.
constexpr std::size_t kLargestFollowedBatch = 16;

// Ties a filter to the object name and caption of its action. CreateActions makes one action per
// row, and ApplyReminderFilter searches the rows for the action to check, so a filter without a
// row would have nothing to check.
struct FilterChoice {
    ReminderFilter Filter;
    const char* Action;
    const char* Caption;
};

const FilterChoice kFilterChoices[] = {
    {ReminderFilter::All, "actView_FilterAll", "所有提醒"},
    {ReminderFilter::Today, "actView_FilterToday", "今日提醒"},
    {ReminderFilter::Week, "actView_FilterWeek", "本周提醒"},
    {ReminderFilter::Month, "actView_FilterMonth", "本月提醒"},
    {ReminderFilter::Year, "actView_FilterYear", "本年提醒"},
};

// Image is an index into listImages_, the list the rows take their state pictures from too, so a
// change to the order of those pictures has to be carried over here.
const struct {
    int Image;
    const char* Label;
} kLegend[] = {{0, "默认"}, {1, "不可用"},           {2, "过期"},
               {3, "循环"}, {4, "循环(有结束时间)"}, {5, "循环(有循环次数)"}};

const struct {
    const char* Caption;
    int Percent;
} kFinishedItems[] = {{"  0% - 开始", 0},
                      {" 25% - 四分之一", 25},
                      {" 50% - 一半", 50},
                      {" 75% - 四分之三", 75},
                      {"100% - 完成", 100}};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Builds in dependent steps: CreateMenus and BuildLayout look up actions by name, so CreateActions
// comes first. The tree and list signals are connected after BuildListColumns, which keeps the
// setup from reaching their handlers. The page registers as an observer only near the end, when
// the widgets and the model that a notification touches exist.
ReminderListPage::ReminderListPage(TRemindDB& db, const ImageList& listImages, const ImageList& groupImages,
                                   QWidget* parent)
    : QWidget(parent), db_(db), listImages_(listImages), groupImages_(groupImages),
      gate_(db, PasswordPromptAsker(this)), commands_(db), listed_(db),
      listTitles_(ParseListTitles(kDefaultListTitles)), tree_(new GroupTreeView(groupImages, this)),
      list_(new QTreeView(this)), iconList_(new QListView(this)), listViews_(new QStackedWidget(this)),
      gridLines_(new GridLineDelegate(this)), model_(new ReminderListModel(listImages, this)),
      pnlLegend_(new QWidget(this)), tbFilter_(new QToolButton(this)), tbGroups_(new QToolBar(this)),
      filterGroup_(new QActionGroup(this)), pmRemindTree_(new QMenu(this)), pmRemindList_(new QMenu(this)),
      pmQuickRemind_(new QMenu(this)), pmFilter_(new QMenu(this)),
      miPopupTaskFinished_(new QMenu(QStringLiteral("完成度"), this))
{
    noteAsker_ = [this] { return QuickRemindNote(this); };
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    // Lets the view measure one row and use that height for the whole list, which holds only while
    // the rows are equally high.
    list_->setUniformRowHeights(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setDragEnabled(true);
    list_->setDragDropMode(QAbstractItemView::DragOnly);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSectionsMovable(false);
    // Every column keeps the width the user gave it (and that is stored): the last one is not stretched to
    // the list's edge.
    list_->header()->setStretchLastSection(false);
    list_->setItemDelegate(gridLines_);
    // The list and small-icon styles show the same rows and selection in a second view.
    iconList_->setModel(model_);
    // setModel gives a view a selection model of its own, so the sharing has to come after
    // setModel was called on both views.
    iconList_->setSelectionModel(list_->selectionModel());
    iconList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    iconList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    iconList_->setDragEnabled(true);
    iconList_->setDragDropMode(QAbstractItemView::DragOnly);
    iconList_->setResizeMode(QListView::Adjust);
    iconList_->setWrapping(true);
    iconList_->setContextMenuPolicy(Qt::CustomContextMenu);
    listViews_->addWidget(list_);
    listViews_->addWidget(iconList_);
    CreateActions();
    CreateMenus();
    BuildLayout();
    BuildListColumns();

    connect(tree_, &QTreeWidget::currentItemChanged, this, &ReminderListPage::OnTreeCurrentChanged);
    connect(tree_, &GroupTreeView::contextMenuAt, this, [this](const QPoint& at) {
        // The actions are brought up to date before the menu opens, so that it matches the node
        // just clicked.
        RefreshGroupActionState();
        pmRemindTree_->popup(at);
    });
    // An empty ID list is how GroupTreeView reports a dragged group; otherwise the IDs are those
    // of the dragged reminders.
    tree_->SetDropHandlers(
        [this](int32_t target, const QList<int>& ids) {
            return ids.isEmpty() ? CanDropGroup(target) : CanDropReminders(target);
        },
        [this](int32_t target, const QList<int>& ids) {
            if (ids.isEmpty()) {
                DropGroup(target);
            } else {
                DropReminders(std::vector<int32_t>(ids.begin(), ids.end()), target);
            }
        });
    connect(list_->header(), &QHeaderView::sectionClicked, model_, &ReminderListModel::ClickColumn);
    // Queued, so that EditReminder, which may open a password prompt, runs after the view has
    // finished handling the double click and not in the middle of it.
    connect(list_, &QTreeView::doubleClicked, this, &ReminderListPage::EditReminder, Qt::QueuedConnection);
    // This connection belongs to the present selection model. A later setModel on list_ would
    // replace that model, and RefreshCommandState would no longer be called.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ReminderListPage::RefreshCommandState);
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(list_), static_cast<QAbstractItemView*>(iconList_)}) {
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { pmRemindList_->popup(view->viewport()->mapToGlobal(at)); });
    }
    connect(iconList_, &QListView::doubleClicked, this, &ReminderListPage::EditReminder,
            Qt::QueuedConnection);
    db_.AddObserver(*this);
    RefreshGroupActionState();
    RefreshCommandState();
}

ReminderListPage::~ReminderListPage()
{
    // Without this the database would go on notifying a destroyed page.
    db_.RemoveObserver(*this);
}

QAction* ReminderListPage::AddAction(const char* name, const QString& caption, const QString& hint)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    action->setStatusTip(hint);
    // Adding the action to the page makes its shortcut work without a menu: actEdit_DelThorough,
    // for one, is put in none of the menus built here.
    addAction(action);
    return action;
}

QAction* ReminderListPage::action(const QString& name) const
{
    // An unknown name gives null, and the callers use the result unchecked, so each name they pass
    // must match one given to AddAction exactly.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void ReminderListPage::CreateActions()
{
    // Returns the action, so that a shortcut can be set in the same statement.
    const auto on = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    on(AddAction("actEdit_New", QStringLiteral("新提醒"), QStringLiteral("新建提醒")),
       &ReminderListPage::NewReminder)
        ->setShortcut(Qt::Key_Insert);
    on(AddAction("actEdit_Edit", QStringLiteral("修改提醒"), QStringLiteral("修改当前选择的提醒")),
       &ReminderListPage::EditReminder)
        ->setShortcut(Qt::Key_F2);
    on(AddAction("actEdit_Del", QStringLiteral("删除提醒"), QStringLiteral("删除当前选择的提醒")),
       &ReminderListPage::DeleteSelected)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    on(AddAction("actEdit_DelThorough", QStringLiteral("彻底删除")),
       &ReminderListPage::DeleteSelectedThorough)
        ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    on(AddAction("actEdit_Copy", QStringLiteral("复制提醒")), &ReminderListPage::CopyReminder);
    on(AddAction("actEdit_Find", QStringLiteral("查找...")), &ReminderListPage::ShowFind)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    on(AddAction("actEdit_SelAll", QStringLiteral("全选"), QStringLiteral("选择当前列表中的所有提醒")),
       &ReminderListPage::SelectAll)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    on(AddAction("actEdit_Test", QStringLiteral("测试"), QStringLiteral("测试当前选择的提醒动作")),
       &ReminderListPage::TestReminder)
        ->setShortcut(Qt::Key_F4);
    QAction* enabled =
        AddAction("actEdit_Enabled", QStringLiteral("提醒有效"), QStringLiteral("设置提醒是否有效"));
    enabled->setCheckable(true);
    enabled->setChecked(true);
    // triggered is emitted when the user activates the action, not by setChecked.
    // RefreshCommandState can therefore set the check mark without writing to the store. With
    // toggled, each change of selection that flips the mark would do so.
    connect(enabled, &QAction::triggered, this, &ReminderListPage::SetSelectedEnabled);
    QAction* inCalendar = AddAction("actEdit_ShowInCalendar", QStringLiteral("在万年历中显示"),
                                    QStringLiteral("设置提醒是否在万年历中显示"));
    inCalendar->setCheckable(true);
    inCalendar->setChecked(true);
    connect(inCalendar, &QAction::triggered, this, &ReminderListPage::SetSelectedShowInCalendar);
    on(AddAction("actGroup_EmptyRecycle", QStringLiteral("清空垃圾箱")), &ReminderListPage::EmptyRecycleBin);
    QAction* wizard = AddAction("actEdit_NewRemindWizard", QStringLiteral("新建提醒向导..."));
    wizard->setVisible(false);
    connect(wizard, &QAction::triggered, this, &ReminderListPage::newReminderWizardRequested);

    on(AddAction("actGroup_Add", QStringLiteral("添加群组")), &ReminderListPage::AddGroup);
    on(AddAction("actGroup_Edit", QStringLiteral("修改群组")), &ReminderListPage::EditGroup);
    on(AddAction("actGroup_Del", QStringLiteral("删除群组")), &ReminderListPage::DeleteSelectedGroup);
    on(AddAction("actGroup_Up", QStringLiteral("向上移动")), &ReminderListPage::MoveGroupUp);
    on(AddAction("actGroup_Down", QStringLiteral("向下移动")), &ReminderListPage::MoveGroupDown);
    on(AddAction("actView_Columns", QStringLiteral("栏目..."), QStringLiteral("显示/隐藏栏目")),
       &ReminderListPage::ShowColumnsSetup);
    QAction* legend = AddAction("actView_Legend", QStringLiteral("图例"));
    legend->setCheckable(true);
    legend->setChecked(true);
    // toggled also fires when code changes the check mark, so setting the action's state is enough
    // to show or hide the legend.
    connect(legend, &QAction::toggled, this, &ReminderListPage::SetLegendVisible);
    QAction* grid = AddAction("actView_GridLine", QStringLiteral("网格"));
    grid->setCheckable(true);
    connect(grid, &QAction::toggled, this, &ReminderListPage::SetGridLines);
    // An action group is exclusive by default, so checking one view style unchecks the other two.
    auto* viewStyles = new QActionGroup(this);
    const struct {
        const char* Name;
        const char* Caption;
        int Tag;
    } styles[] = {{"actView_ViewList", "列表", 0},
                  {"actView_ViewReport", "详细信息", 1},
                  {"actView_ViewSmallIcon", "小图标", 2}};
    for (const auto& style : styles) {
        QAction* choice = AddAction(style.Name, QString::fromUtf8(style.Caption));
        choice->setCheckable(true);
        choice->setChecked(style.Tag == viewStyle_);
        viewStyles->addAction(choice);
        // The lambda outlives the local styles array, so it captures a copy of the tag and not the
        // entry.
        const int tag = style.Tag;
        connect(choice, &QAction::triggered, this, [this, tag] { SetViewStyle(tag); });
    }

    for (const FilterChoice& choice : kFilterChoices) {
        QAction* filter = AddAction(choice.Action, QString::fromUtf8(choice.Caption));
        filter->setCheckable(true);
        filterGroup_->addAction(filter);
        const std::string name = ReminderFilterName(choice.Filter);
        connect(filter, &QAction::triggered, this, [this, name] { ApplyReminderFilter(name, true); });
    }
    action(QStringLiteral("actView_FilterAll"))->setChecked(true);
}

void ReminderListPage::CreateMenus()
{
    for (const std::string& caption : QuickRemindCaptions()) {
        pmQuickRemind_->addAction(Q(caption), this, [this, caption] { QuickRemind(Q(caption)); });
    }
    // Puts the wizard in front of the first caption. With no captions value(0) is null, and
    // insertAction then appends.
    pmQuickRemind_->insertAction(pmQuickRemind_->actions().value(0),
                                 action(QStringLiteral("actEdit_NewRemindWizard")));

    QMenu* finished = miPopupTaskFinished_;
    for (const auto& item : kFinishedItems) {
        const int percent = item.Percent;
        finished->addAction(QString::fromUtf8(item.Caption), this, [this, percent] {
            const std::vector<int32_t> ids = SelectedReminderIds();
            // RefreshCommandState disables this menu unless exactly one reminder is selected; the
            // test keeps to the same rule at the moment of the click.
            if (ids.size() == 1) {
                SetReminderFinished(ids.front(), percent);
            }
        });
    }
    // An empty name stands for a separator; the tree menu below uses the same convention.
    for (const char* name :
         {"actEdit_New", "actEdit_Edit", "actEdit_Del", "", "actEdit_Copy", "actEdit_Find", "actEdit_SelAll",
          "", "actEdit_Test", "actEdit_Enabled", "actEdit_ShowInCalendar"}) {
        if (*name == '\0') {
            pmRemindList_->addSeparator();
        } else {
            pmRemindList_->addAction(action(QString::fromLatin1(name)));
        }
    }
    pmRemindList_->addMenu(finished);
    pmRemindList_->addSeparator();
    pmRemindList_->addAction(action(QStringLiteral("actView_Columns")));
    QMenu* view = pmRemindList_->addMenu(QStringLiteral("查看"));
    for (const char* name : {"actView_ViewList", "actView_ViewReport", "actView_ViewSmallIcon"}) {
        view->addAction(action(QString::fromLatin1(name)));
    }

    for (const char* name : {"actEdit_New", "actGroup_EmptyRecycle", "", "actGroup_Add", "actGroup_Edit",
                             "actGroup_Del", "", "actGroup_Up", "actGroup_Down"}) {
        if (*name == '\0') {
            pmRemindTree_->addSeparator();
        } else {
            pmRemindTree_->addAction(action(QString::fromLatin1(name)));
        }
    }
    for (QAction* filter : filterGroup_->actions()) {
        pmFilter_->addAction(filter);
    }
}

void ReminderListPage::BuildLayout()
{
    tbFilter_->setText(QStringLiteral("提醒过滤"));
    tbFilter_->setToolTip(QStringLiteral("提醒过滤"));
    tbFilter_->setPopupMode(QToolButton::InstantPopup);
    tbFilter_->setMenu(pmFilter_);
    tbGroups_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbGroups_->addWidget(tbFilter_);
    for (const char* name : {"actGroup_Add", "actGroup_Up", "actGroup_Down"}) {
        tbGroups_->addAction(action(QString::fromLatin1(name)));
    }

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(tbGroups_);
    leftLayout->addWidget(tree_);

    auto* legendLayout = new QHBoxLayout(pnlLegend_);
    legendLayout->setContentsMargins(4, 2, 4, 2);
    legendLayout->addWidget(new QLabel(QStringLiteral("图例:"), pnlLegend_));
    for (const auto& entry : kLegend) {
        auto* picture = new QLabel(pnlLegend_);
        picture->setPixmap(listImages_.Pixmap(entry.Image));
        legendLayout->addWidget(picture);
        legendLayout->addWidget(new QLabel(QString::fromUtf8(entry.Label), pnlLegend_));
    }
    legendLayout->addStretch();

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(listViews_);
    rightLayout->addWidget(pnlLegend_);

    splitter_ = new QSplitter(this);
    splitter_->addWidget(left);
    splitter_->addWidget(right);
    splitter_->setStretchFactor(1, 1);
    SetTreeWidth(treeWidth_);
    // Only a move of the handle changes the width kept; a resized window widens the list.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { treeWidth_ = splitter_->sizes().value(0); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
}

void ReminderListPage::AddGroupToolBarActions(const QList<QAction*>& actions)
{
    tbGroups_->addActions(actions);
}

void ReminderListPage::SetTreeWidth(int width)
{
    treeWidth_ = width;
    // Keeps at least 1 for the list, because the splitter can still be narrower than the tree's
    // width before it is laid out: a width of 200 in a splitter of 100 gives 200 and 1, not 200
    // and -100.
    splitter_->setSizes({width, std::max(splitter_->width() - width, 1)});
}

void ReminderListPage::SetLegendVisible(bool visible)
{
    pnlLegend_->setVisible(visible);
}

void ReminderListPage::SetGridLines(bool on)
{
    gridLines_->SetGridLines(on);
    // The view does not notice a change inside its delegate, so the repaint is asked for here.
    list_->viewport()->update();
}

// Tag 1 is the table in list_. Tags 0 and 2 share iconList_ and differ only in its flow, downwards
// for the list and across for the small icons. Any other tag leaves the present style as it is.
void ReminderListPage::SetViewStyle(int tag)
{
    if (tag < 0 || tag > 2) {
        return;
    }
    viewStyle_ = tag;
    if (tag == 1) {
        listViews_->setCurrentWidget(list_);
    } else {
        iconList_->setFlow(tag == 0 ? QListView::TopToBottom : QListView::LeftToRight);
        listViews_->setCurrentWidget(iconList_);
    }
    const char* names[] = {"actView_ViewList", "actView_ViewReport", "actView_ViewSmallIcon"};
    // Keeps the menu right when the style is set by code. setChecked does not emit triggered, so
    // this does not call SetViewStyle again.
    action(QString::fromLatin1(names[tag]))->setChecked(true);
}

void ReminderListPage::ShowFind()
{
    // The dialog is made once and then reused. Connecting again on each call would run the search
    // several times for one click.
    if (findDialog_ == nullptr) {
        findDialog_ = new TFrmFind(this);
        connect(
            findDialog_, &TFrmFind::findNext, this,
            [this](const QString& text, FindOptions options, bool down) { FindNext(text, options, down); });
    }
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
}

std::string ReminderListPage::SortTitle() const
{
    const ListSortMark& mark = model_->Rows().SortMark();
    return mark.Column >= 0 ? model_->Rows().Columns()[static_cast<std::size_t>(mark.Column)].Name
                            : std::string();
}

std::string ReminderListPage::SortType() const
{
    return model_->Rows().SortMark().Descending ? "DESC" : "ASCE";
}

// Finds the column by name, as SortTitle reports it, so the mark stays with its column when the
// order of columns changes. A title that matches no shown column gives the default mark, and any
// type other than "DESC" counts as ascending.
void ReminderListPage::RestoreSortMark(const std::string& title, const std::string& type)
{
    const auto& columns = model_->Rows().Columns();
    const auto found =
        std::find_if(columns.begin(), columns.end(), [&](const ListColumn& c) { return c.Name == title; });
    model_->SetSortMark(found != columns.end()
                            ? ListSortMark{static_cast<int>(found - columns.begin()), type == "DESC"}
                            : ListSortMark{});
}

// --- tree and list contents ---

void ReminderListPage::LoadTree()
{
    ReloadTree(kRootGroupId);
}

void ReminderListPage::Clear()
{
    groups_.Load({});
    tree_->Show(groups_);
    // Show blocks the tree's signals, so OnTreeCurrentChanged does not run and the group is reset
    // by hand. The value -1 also makes the store's notifications pass without effect.
    currentGroupId_ = -1;
    model_->Clear();
    RefreshGroupActionState();
}

void ReminderListPage::ReloadTree(int32_t select)
{
    groups_.Load(db_.Groups().ReadGroupTree());
    // Set before Show, so the tree is drawn with the bin's right picture at once.
    groups_.SetImage(kRecycleBinGroupId, RecycleBinImage(commands_.RecycleBinHoldsReminders()));
    tree_->Show(groups_);
    // The wanted group may be gone from the tree just read; the root group takes its place then.
    SetCurrentNode(groups_.Contains(select) ? select : kRootGroupId);
}

// Makes a node current without asking for a password (the page's own moves and reloads).
void ReminderListPage::SetCurrentNode(int32_t id)
{
    SelectItemQuietly(tree_->ItemOf(id));
    // OnTreeCurrentChanged returns early during a quiet selection, so the steps it would have
    // taken are done here.
    currentGroupId_ = tree_->CurrentGroupId();
    RefreshGroupActionState();
    RefreshList();
}

// setCurrentItem emits currentItemChanged before it returns, so the flag is set for exactly as
// long as the handler needs to see it. Without it, the page's own selections would ask for a
// password.
void ReminderListPage::SelectItemQuietly(QTreeWidgetItem* item)
{
    changingNode_ = true;
    tree_->setCurrentItem(item);
    changingNode_ = false;
}

bool ReminderListPage::SelectGroup(int32_t id)
{
    QTreeWidgetItem* item = tree_->ItemOf(id);
    if (item == nullptr) {
        return false;
    }
    tree_->setCurrentItem(item);
    // The selection runs through OnTreeCurrentChanged, which puts the previous item back when the
    // password is refused. The group that is current afterwards therefore tells whether the wanted
    // one was opened.
    return tree_->CurrentGroupId() == id;
}

void ReminderListPage::OnTreeCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (changingNode_) {
        return;
    }
    if (current != nullptr && !gate_.MayOpenGroup(current->data(0, kGroupIdRole).toInt())) {
        // A refused password leaves the previous group selected and its list as it was. A click selects
        // the clicked row after this, so the previous group is selected again once the click is over.
        const int32_t shown = currentGroupId_;
        SelectItemQuietly(previous);
        QMetaObject::invokeMethod(
            this,
            [this, shown] {
                // Runs later, when things may have changed: another group may be open, which must
                // not be overridden, and the tree may have been rebuilt, which deletes the old
                // items. Hence the item is looked up by ID and not captured.
                if (QTreeWidgetItem* item = tree_->ItemOf(shown); item != nullptr && currentGroupId_ == shown)
                    SelectItemQuietly(item);
            },
            Qt::QueuedConnection);
        return;
    }
    // Changes only once the gate has let the group open, so a refusal can still find the group
    // that was shown before.
    currentGroupId_ = tree_->CurrentGroupId();
    RefreshList();
    RefreshGroupActionState();
}

void ReminderListPage::RefreshList()
{
    // Asks the tree and not currentGroupId_, so both callers that switch groups have to settle the
    // current item first. An ID of 0 or less means there is no group and empties the list.
    const int32_t group = tree_->CurrentGroupId();
    if (group <= 0) {
        model_->Clear();
        ShowRecordCount();
        return;
    }
    ReminderListRequest request;
    request.GroupId = group;
    request.Filter = filter_;
    request.ShowAllInRoot = settings_.ShowAllRecInRoot;
    // Only the root group can list the reminders of other groups, so only then are the guarded
    // groups looked up and left out. A guarded group opened by itself has passed the gate already.
    if (group == kRootGroupId && settings_.ShowAllRecInRoot) {
        request.HiddenFromRoot = GroupLocks(db_).GuardedGroups();
    }
    // Read before Load, whose reset clears the selection. SelectReminders then finds the same
    // reminders by ID, wherever their rows are now, and drops those no longer listed.
    const std::vector<int32_t> selected = SelectedReminderIds();
    stale_ = false;
    // The source has to be selected before the model loads it. It is a member and not a local
    // because the rows depend on it until the next Load or Clear.
    listed_.Select(std::move(request), Now());
    model_->Load(listed_);
    SelectReminders(selected);
    ShowRecordCount();
    RefreshCommandState();
}

void ReminderListPage::ShowRecordCount()
{
    // Rows shown against all reminders: 12 rows out of 340 give "12/340". A closed database is not
    // asked and counts as 0.
    recordCount_ =
        QStringLiteral("%1/%2").arg(model_->rowCount()).arg(db_.IsOpen() ? CountAllReminders(db_) : 0);
    emit recordCountChanged(recordCount_);
}

void ReminderListPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up with one reload, however many changes were noted while the page was hidden.
    if (stale_) {
        ReloadInPlace();
    }
}

void ReminderListPage::RemindersSaved(const std::vector<TScheduleInfo>& infos)
{
    if (currentGroupId_ <= 0) {
        return;
    }
    // A hidden page follows the store only once it shows again.
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    // When the filter's day has moved on every row may come or go; a large batch costs less as one reload.
    if (ReminderFilterBounds(filter_, Now()) != listed_.Bounds() || infos.size() > kLargestFollowedBatch) {
        ReloadInPlace();
        return;
    }
    // The bounds were just found unchanged, so Belongs judges the saved reminders by the same days
    // as the rows already listed.
    model_->Follow(infos, [this](const TScheduleInfo& info) { return listed_.Belongs(info); });
    ShowRecordCount();
    RefreshCommandState();
}

void ReminderListPage::RemindersDeleted(const std::vector<int32_t>& ids)
{
    if (currentGroupId_ <= 0) {
        return;
    }
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    // Unlike for saved reminders, the filter's day need not be compared: rows are removed by ID,
    // whatever the bounds are.
    if (ids.size() > kLargestFollowedBatch) {
        ReloadInPlace();
        return;
    }
    model_->Remove(ids);
    ShowRecordCount();
    RefreshCommandState();
}

void ReminderListPage::ReloadInPlace()
{
    // The reload resets the model and with it the scroll position, so the old value is put back
    // for the user to stay at the same place.
    const int scrolled = list_->verticalScrollBar()->value();
    RefreshList();
    list_->verticalScrollBar()->setValue(scrolled);
}

// Applies the filter in any case; store marks a choice to be remembered, which also updates the
// button's tool tip and the settings file. Checking the action does not emit triggered, so the
// call does not come back here.
void ReminderListPage::ApplyReminderFilter(const std::string& name, bool store)
{
    filter_ = ReminderFilterFromName(name);
    for (const FilterChoice& choice : kFilterChoices) {
        if (choice.Filter == filter_) {
            QAction* checked = action(QString::fromLatin1(choice.Action));
            checked->setChecked(true);
            if (store) {
                tbFilter_->setToolTip(checked->text());
            }
        }
    }
    // Without a settings file the filter still takes effect, but only for this page's lifetime.
    if (store && !settings_.SettingFile.empty()) {
        IniWriteString("remind", "Filter", ReminderFilterName(filter_), settings_.SettingFile);
    }
    RefreshList();
}

// --- columns ---

void ReminderListPage::SetListTitles(const StringList& listTitles)
{
    // Clears before copying, so the argument must not be listTitles_ itself. The columns on screen
    // stay as they are until BuildListColumns is called.
    listTitles_.Clear();
    for (const auto& line : listTitles) {
        listTitles_.Add(line.Text);
    }
}

void ReminderListPage::BuildListColumns()
{
    // The namespace is spelled out because inside the class the plain name means this method.
    const std::vector<ListColumn> columns = almanest::BuildListColumns(listTitles_);
    // The widths are set after the model has its new columns, since a width can only be given to a
    // column that exists. A column without a stored width keeps the one the header gives it.
    model_->SetColumns(columns);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].Width) {
            list_->setColumnWidth(static_cast<int>(i), *columns[i].Width);
        }
    }
}

void ReminderListPage::StoreColumnWidths()
{
    std::vector<int> widths;
    for (int i = 0; i < model_->columnCount(); ++i) {
        widths.push_back(list_->columnWidth(i));
    }
    // Uses the model's own columns, because the widths were read in their order and their Entry
    // values point into listTitles_.
    almanest::StoreColumnWidths(model_->Rows().Columns(), widths, listTitles_);
}

void ReminderListPage::ShowColumnsSetup()
{
    // Takes over the widths the user has dragged, so that the dialog is loaded with what is on
    // screen and not with the widths from the last load.
    StoreColumnWidths();
    TFrmColumnsSetup dialog(this);
    dialog.Load(listTitles_);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    SetListTitles(dialog.Result());
    if (!settings_.SettingFile.empty()) {
        IniWriteString("View", "ListTitles", StringsToStr(listTitles_, ","), settings_.SettingFile);
    }
    BuildListColumns();
    RefreshList();
}

// --- selection and command state ---

std::vector<int32_t> ReminderListPage::SelectedReminderIds() const
{
    std::vector<int32_t> ids;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows()) {
        ids.push_back(index.data(kReminderIdRole).toInt());
    }
    return ids;
}

void ReminderListPage::SelectReminders(const std::vector<int32_t>& ids)
{
    QItemSelection selection;
    for (const int row : model_->Rows().IndexesOf(ids)) {
        if (row >= 0) {
            // selectedRows() counts a row only when it is selected in every column. Selecting
            // column 0 alone would leave the reminder out of SelectedReminderIds.
            selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
        }
    }
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!ids.empty() && !selection.isEmpty()) {
        // Moves the current index to a restored row, so the keyboard goes on from there. NoUpdate
        // leaves the selection just made untouched.
        list_->selectionModel()->setCurrentIndex(selection.indexes().front(), QItemSelectionModel::NoUpdate);
    }
}

void ReminderListPage::RefreshGroupActionState()
{
    const int32_t id = tree_->CurrentGroupId();
    const bool selected = groups_.Contains(id);
    // Nodes at level 0 can be neither edited nor deleted. Level is asked only for an ID the tree
    // contains; the -1 of an empty selection stops at the first test.
    const bool below = selected && groups_.Level(id) > 0;
    action(QStringLiteral("actGroup_Edit"))->setEnabled(below);
    action(QStringLiteral("actGroup_Del"))->setEnabled(below);
    action(QStringLiteral("actGroup_Up"))->setEnabled(groups_.CanMoveUp(id));
    action(QStringLiteral("actGroup_Down"))->setEnabled(groups_.CanMoveDown(id));
    action(QStringLiteral("actGroup_Add"))->setEnabled(selected && id != kRecycleBinGroupId);
    // A reminder created in the recycle bin could never fire.
    action(QStringLiteral("actEdit_New"))->setEnabled(id != kRecycleBinGroupId);
    // The bin's picture doubles as the record of whether it holds reminders. ReloadTree and
    // RecycleBinChanged have to keep it up to date in groups_, or the command to empty the bin
    // would show at the wrong time.
    const bool fullBin = id == kRecycleBinGroupId && groups_.Find(id)->Image == kFullRecycleBinImage;
    action(QStringLiteral("actGroup_EmptyRecycle"))->setVisible(fullBin);
}

void ReminderListPage::RefreshCommandState()
{
    const std::vector<int32_t> ids = SelectedReminderIds();
    const bool one = ids.size() == 1;
    for (const char* name :
         {"actEdit_Edit", "actEdit_Test", "actEdit_Enabled", "actEdit_ShowInCalendar", "actEdit_Copy"}) {
        action(QString::fromLatin1(name))->setEnabled(one);
    }
    action(QStringLiteral("actEdit_Del"))->setEnabled(!ids.empty());
    action(QStringLiteral("actEdit_DelThorough"))->setEnabled(!ids.empty());
    miPopupTaskFinished_->setEnabled(one);
    if (one) {
        // The ID was just read from a selected row of this model, so the lookup finds a row.
        const int row = model_->Rows().IndexOf(ids.front());
        action(QStringLiteral("actEdit_Enabled"))->setChecked(model_->Rows().Row(row).Image != rsiDisabled);
        TScheduleInfo info;
        try {
            db_.Reminders().ReadReminderById(ids.front(), info);
            action(QStringLiteral("actEdit_Enabled"))->setChecked(info.Enabled);
            action(QStringLiteral("actEdit_ShowInCalendar"))->setChecked(info.ShowInCalendar);
        } catch (const std::exception&) {
            // The row's picture tells enough until the next refresh.
        }
    }
}

void ReminderListPage::RecycleBinChanged(bool holdsReminders)
{
    // Both copies are changed: RefreshGroupActionState reads the picture from groups_, while the
    // tree shows its own icon. That spares rebuilding the tree.
    groups_.SetImage(kRecycleBinGroupId, RecycleBinImage(holdsReminders));
    tree_->SetNodeImage(kRecycleBinGroupId, RecycleBinImage(holdsReminders));
}

// --- reminder commands ---

std::optional<TScheduleInfo> ReminderListPage::ReadSelectedReminder()
{
    // With several reminders selected the first one is taken, and with none value(0) gives an
    // invalid index.
    const QModelIndex current = list_->selectionModel()->selectedRows().value(0);
    if (!current.isValid()) {
        return std::nullopt;
    }
    TScheduleInfo info;
    try {
        db_.Reminders().ReadReminderById(current.data(kReminderIdRole).toInt(), info);
    } catch (const std::exception& error) {
        // The user is told here, so a caller that gets no reminder can simply stop.
        MsnMsgWarning(QString::fromUtf8(error.what()));
        return std::nullopt;
    }
    return info;
}

bool ReminderListPage::Confirm(const QString& text, bool noByDefault)
{
    return ConfirmWarning(this, text, noByDefault);
}

int32_t ReminderListPage::GroupForNewRows() const
{
    // Turns the -1 of a tree without a current node into 0.
    return std::max(tree_->CurrentGroupId(), 0);
}

void ReminderListPage::NewReminder()
{
    const int32_t group = GroupForNewRows();
    if (group == kRecycleBinGroupId) {
        return;
    }
    emit newReminderRequested(group);
}

void ReminderListPage::EditReminder()
{
    const std::optional<TScheduleInfo> info = ReadSelectedReminder();
    if (!info) {
        return;
    }
    // Looked up before the gate, so that an editor already open comes to the front without a
    // password and the reminder does not get a second one.
    if (QWidget* editor = FindRemindEditor(info->ID)) {
        editor->raise();
        editor->activateWindow();
        return;
    }
    if (gate_.MayOpenReminder(*info)) {
        emit editReminderRequested(*info);
    }
}

void ReminderListPage::CopyReminder()
{
    const std::optional<TScheduleInfo> info = ReadSelectedReminder();
    if (info && gate_.MayOpenReminder(*info)) {
        emit copyReminderRequested(*info);
    }
}

void ReminderListPage::TestReminder()
{
    if (const std::optional<TScheduleInfo> info = ReadSelectedReminder()) {
        emit testReminderRequested(*info);
    }
}

void ReminderListPage::DeleteSelected()
{
    const std::vector<int32_t> ids = SelectedReminderIds();
    if (ids.empty()) {
        return;
    }
    const bool inBin = currentGroupId_ == kRecycleBinGroupId;
    const bool one = ids.size() == 1;
    const QString text =
        inBin ? (one ? QStringLiteral("确认要彻底删除此提醒？") : QStringLiteral("确认要彻底删除这些提醒？"))
              : (one ? QStringLiteral("确认要删除此提醒！") : QStringLiteral("确认要删除这些提醒！"));
    if (!Confirm(text, false)) {
        return;
    }
    // The reminders go to the bin only when the setting is on and another group is shown. With the
    // setting off, or from within the bin, they are deleted for good.
    DeleteReminders(ids, settings_.DeleteToRecycleOnFinished && !inBin);
}

void ReminderListPage::DeleteSelectedThorough()
{
    const std::vector<int32_t> ids = SelectedReminderIds();
    if (ids.empty()) {
        return;
    }
    if (!Confirm(ids.size() == 1 ? QStringLiteral("确认要彻底删除此提醒？")
                                 : QStringLiteral("确认要彻底删除这些提醒？"),
                 false)) {
        return;
    }
    DeleteReminders(ids, false);
}

void ReminderListPage::DeleteReminders(const std::vector<int32_t>& ids, bool toRecycleBin)
{
    try {
        commands_.DeleteReminders(ids, toRecycleBin);
    } catch (const std::exception& error) {
        // Nothing was deleted: the store wrote all of the batch or none of it.
        MsnMsgError(QString::fromUtf8(error.what()));
        return;
    }
    // For listeners outside the page; the rows here follow the database's own notification.
    emit remindersChanged();
}

void ReminderListPage::EmptyRecycleBin()
{
    // The true makes No the default answer, since the emptied reminders cannot be brought back.
    if (!Confirm(QStringLiteral("确认要清空垃圾箱（清空后提醒记录将不能恢复）？"), true)) {
        return;
    }
    try {
        commands_.EmptyRecycleBin();
    } catch (const std::exception& error) {
        MsnMsgError(QString::fromUtf8(error.what()));
    }
    // Sent after an error too, so the listeners look at the store again in either case.
    emit remindersChanged();
}

void ReminderListPage::SetSelectedEnabled(bool enabled)
{
    const std::vector<int32_t> ids = SelectedReminderIds();
    if (ids.empty()) {
        return;
    }
    try {
        // The action is enabled only while a single reminder is selected, so the first ID is the
        // whole selection.
        commands_.SetEnabled(ids.front(), enabled);
        emit remindersChanged();
    } catch (const std::exception&) {
        MsnMsgError(QString::fromUtf8(kSaveFailed));
    }
}

void ReminderListPage::SetSelectedShowInCalendar(bool show)
{
    const std::vector<int32_t> ids = SelectedReminderIds();
    if (ids.empty()) {
        return;
    }
    try {
        commands_.SetShowInCalendar(ids.front(), show);
    } catch (const std::exception&) {
        MsnMsgError(QString::fromUtf8(kSaveFailed));
    }
}

bool ReminderListPage::SetReminderFinished(int32_t id, int percent)
{
    try {
        commands_.SetFinished(id, percent);
        emit remindersChanged();
        return true;
    } catch (const std::exception&) {
        MsnMsgError(QString::fromUtf8(kSaveFailed));
        return false;
    }
}

bool ReminderListPage::FindNext(const QString& text, FindOptions options, bool down)
{
    // Returns false, so that both ways of finding nothing can report and leave in one statement.
    const auto done = [this] {
        MessageRequest request;
        request.owner = this;
        request.text = QStringLiteral("查找完毕！");
        request.icon = QMessageBox::Information;
        MessageBoxes().show(request);
        return false;
    };
    if (model_->rowCount() == 0) {
        return done();
    }
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    // The search starts next to this row. With nothing selected in a list of 10 rows, -1 makes row
    // 0 the first candidate downwards, and 10 makes row 9 the first upwards.
    const int start = !selected.isEmpty() ? selected.front().row() : (down ? -1 : model_->rowCount());
    // Cleared only after the start row was read. When nothing is found the selection stays empty,
    // so the next search begins again from the end of the list it runs from.
    list_->clearSelection();
    const std::optional<int> found = model_->Rows().FindNext(text.toStdString(), options, start, down);
    if (!found) {
        return done();
    }
    SelectReminders({model_->Rows().Row(*found).ID});
    list_->scrollTo(model_->index(*found, 0));
    return true;
}

void ReminderListPage::SelectAll()
{
    list_->selectAll();
}

void ReminderListPage::QuickRemind(const QString& caption)
{
    const std::string text = caption.toStdString();
    int count = 0;
    // Only checks that the caption can be parsed before the user is asked for a note. The count is
    // not used further, as AddQuickReminder parses the caption again.
    const bool known =
        std::any_of(QuickRemindUnits().begin(), QuickRemindUnits().end(), [&](const QuickRemindUnit& unit) {
            return ParseQuickRemindCaption(text, unit.Word, count);
        });
    if (!known) {
        return;
    }
    const std::optional<QString> note = noteAsker_();
    // No note at all ends the command, while an empty text is an answer and still creates the
    // reminder.
    if (!note) {
        return;
    }
    if (commands_.AddQuickReminder(text, note->toStdString())) {
        emit remindersChanged();
    }
}

// --- groups ---

void ReminderListPage::AddGroup()
{
    if (NewGroup(db_, groups_, tree_->CurrentGroupId(), groupImages_, this)) {
        // Reads the tree from the store again and keeps the same group current, so the new group
        // appears without changing the list shown.
        ReloadTree(tree_->CurrentGroupId());
    }
}

void ReminderListPage::EditGroup()
{
    const int32_t id = tree_->CurrentGroupId();
    if (groups_.Contains(id) && EditGroupDialog(db_, groups_, id, groupImages_, this)) {
        ReloadTree(id);
    }
}

void ReminderListPage::DeleteSelectedGroup()
{
    const int32_t id = tree_->CurrentGroupId();
    if (!groups_.Contains(id) || groups_.Level(id) == 0) {
        return;
    }
    // The question mentions subgroups only when there are some, since the deletion takes the whole
    // subtree.
    const QString text = groups_.Find(id)->Children.empty()
                             ? QStringLiteral("确认要删除此群组及其下的所有提醒？")
                             : QStringLiteral("确认要删除此群组及子群组，包括它们下面的所有提醒？");
    if (!Confirm(text, true)) {
        return;
    }
    // Read before the deletion and the reload, because ReloadTree replaces the nodes. The parent
    // becomes the current group in place of the deleted one.
    const int32_t parent = groups_.Find(id)->Parent;
    commands_.DeleteGroupSubtree(groups_, id);
    ReloadTree(parent);
    emit remindersChanged();
}

void ReminderListPage::StoreGroupPlacements(const std::vector<GroupPlacement>& placements, int32_t select)
{
    // No placements means there is nothing to move, so neither the store nor the tree is touched.
    if (placements.empty()) {
        return;
    }
    SaveGroupPlacements(db_, placements);
    // Reads the order back from the store, so the tree shows what was saved. The rebuilt items are
    // new, and the group is found again by its ID.
    ReloadTree(select);
}

void ReminderListPage::MoveGroupUp()
{
    const int32_t id = tree_->CurrentGroupId();
    StoreGroupPlacements(groups_.MoveUp(id), id);
}

void ReminderListPage::MoveGroupDown()
{
    const int32_t id = tree_->CurrentGroupId();
    StoreGroupPlacements(groups_.MoveDown(id), id);
}

bool ReminderListPage::CanDropReminders(int32_t target) const
{
    // The tree's current group counts as the source, since its list is where the reminders are
    // dragged from.
    return groups_.CanDropReminders(tree_->CurrentGroupId(), target);
}

bool ReminderListPage::CanDropGroup(int32_t target) const
{
    // The tree allows one selected node, so the dragged group is taken to be the current one.
    return groups_.CanDropGroup(tree_->CurrentGroupId(), target);
}

void ReminderListPage::DropReminders(const std::vector<int32_t>& ids, int32_t target)
{
    // The drop handler has passed this test already; it is repeated for other callers.
    if (!CanDropReminders(target)) {
        return;
    }
    try {
        commands_.MoveReminders(ids, target);
    } catch (const std::exception&) {
        MsnMsgWarning(QStringLiteral("移动提醒失败！"));
    }
    // Sent after a failure as well, because the reminders moved before it stay in their new group.
    emit remindersChanged();
}

void ReminderListPage::DropGroup(int32_t target)
{
    const int32_t id = tree_->CurrentGroupId();
    // The ID serves twice: as the group to move and as the one to make current again after the
    // reload.
    StoreGroupPlacements(groups_.MoveInto(id, target), id);
}

} // namespace almanest
