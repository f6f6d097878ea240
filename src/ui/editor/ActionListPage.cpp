// The reminder editor's action page: kinds tree, the reminder's action rows and their commands.
#include "ui/editor/ActionListPage.h"

#include "actions/ActionChoices.h"
#include "actions/ActionManager.h"
#include "actions/ActionTexts.h"
#include "ui/editor/ActionChoiceCombo.h"
#include "ui/services/DialogOwner.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>

namespace almanest {
namespace {

// Lets the user put together a reminder's actions from a tree of kinds. A list row stores the
// action's params text, and its caption, description and picture are derived from the name in that
// text. SetActions and SetSingleAction fill the rows, and Actions joins them again. Adding and
// editing go through Configure to the action manager, and user changes end in actionsChanged,
// while filling the rows from code does not emit it.
constexpr int kKindRole = Qt::UserRole;   // tree nodes: the kind's name
constexpr int kActionRole = Qt::UserRole; // list rows: the action's params text

QString Text(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string RowAction(const QTreeWidgetItem& row)
{
    return row.data(0, kActionRole).toString().toStdString();
}

} // namespace

TActionListPage::TActionListPage(TActionManager& actions, std::function<const TScheduleInfo&()> record,
                                 QWidget* parent)
    : QWidget(parent), actions_(actions), record_(std::move(record)), tvActions_(new QTreeWidget(this)),
      lvActions_(new QTreeWidget(this)), lblActionInfo_(new QLabel(this)),
      actAdd_(new QAction(QStringLiteral("添加动作"), this)),
      actDel_(new QAction(QStringLiteral("删除"), this)),
      actProperty_(new QAction(QStringLiteral("属性"), this)),
      actUp_(new QAction(QStringLiteral("向上移动"), this)),
      actDown_(new QAction(QStringLiteral("向下移动"), this)),
      actTest_(new QAction(QStringLiteral("测试"), this))
{
    // The pictures have to be loaded before FillActionTree below takes its icons from them.
    LoadActionImages(images_);
    tvActions_->setObjectName(QStringLiteral("tvActions"));
    lvActions_->setObjectName(QStringLiteral("lvActions"));
    lblActionInfo_->setObjectName(QStringLiteral("lblActionInfo"));
    lblActionInfo_->setWordWrap(true);
    tvActions_->setHeaderHidden(true);
    lvActions_->setRootIsDecorated(false);
    lvActions_->setColumnCount(2);
    lvActions_->setHeaderLabels({QStringLiteral("选择的动作："), QStringLiteral("描述")});
    lvActions_->header()->resizeSection(0, 120);
    lvActions_->header()->resizeSection(1, 160);
    lvActions_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With this policy the list's context menu shows the actions added to it below. They are the
    // same objects as in the tool bar, so both are enabled and disabled together.
    lvActions_->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* bar = new QToolBar(this);
    const std::pair<QAction*, const char*> commands[] = {
        {actAdd_, "添加提醒动作"},    {actDel_, "删除提醒动作"},      {actProperty_, "提醒动作属性"},
        {actUp_, "向上移动提醒动作"}, {actDown_, "向下移动提醒动作"}, {actTest_, "测试提醒动作"}};
    for (const auto& [action, hint] : commands) {
        action->setToolTip(QString::fromUtf8(hint));
        bar->addAction(action);
        lvActions_->addAction(action);
    }
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("所有动作列表："), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("提醒动作："), this), 0, 1);
    layout->addWidget(tvActions_, 1, 0, 2, 1);
    layout->addWidget(bar, 1, 1);
    layout->addWidget(lvActions_, 2, 1);
    layout->addWidget(lblActionInfo_, 3, 0, 1, 2);

    connect(actAdd_, &QAction::triggered, this, &TActionListPage::AddSelectedKind);
    connect(actDel_, &QAction::triggered, this, &TActionListPage::DeleteSelectedRow);
    connect(actProperty_, &QAction::triggered, this, &TActionListPage::EditSelectedRow);
    connect(actUp_, &QAction::triggered, this, [this] { MoveSelectedRow(-1); });
    connect(actDown_, &QAction::triggered, this, [this] { MoveSelectedRow(1); });
    connect(actTest_, &QAction::triggered, this, &TActionListPage::TestSelectedRow);
    connect(tvActions_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { ShowKindOf(node); });
    connect(tvActions_, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double click on a group heading also arrives here, but ShowKindOf has disabled the add
        // action for it.
        if (actAdd_->isEnabled())
            AddSelectedKind();
    });
    connect(lvActions_, &QTreeWidget::itemDoubleClicked, this, &TActionListPage::EditSelectedRow);
    connect(lvActions_, &QTreeWidget::currentItemChanged, this, &TActionListPage::EnableRowActions);
    FillActionTree();
    // Puts the page in its starting state, with no kind chosen: the add action is off and the
    // description empty.
    ShowKindOf(nullptr);
    EnableRowActions();
}

void TActionListPage::FillActionTree()
{
    for (const TActionTreeGroup& group : ActionTreeGroups()) {
        auto* heading = new QTreeWidgetItem(tvActions_, {Text(group.Heading)});
        heading->setIcon(0, images_.Icon(group.ImageIndex));
        for (const TActionKind* kind : group.Kinds) {
            auto* node = new QTreeWidgetItem(heading, {Text(kind->Caption)});
            // Only kind nodes carry a name. Headings are told apart by having no parent, which
            // SelectedKind and ShowKindOf check.
            node->setData(0, kKindRole, Text(kind->Name));
            node->setIcon(0, images_.Icon(kind->ImageIndex));
        }
    }
    tvActions_->expandAll();
    if (tvActions_->topLevelItemCount() > 0)
        tvActions_->scrollToItem(tvActions_->topLevelItem(0));
}

std::string TActionListPage::Actions() const
{
    std::vector<TActionListRow> rows;
    // Rows are read from top to bottom, so the order set by moving them is the order handed on for
    // joining.
    for (int i = 0; i < lvActions_->topLevelItemCount(); ++i)
        rows.push_back({{}, -1, RowAction(*lvActions_->topLevelItem(i))});
    return JoinActionRows(rows);
}

void TActionListPage::SetActions(const std::string& list)
{
    Clear();
    // AddRow makes each new row the current one, so the last action of the list ends up selected.
    for (const TActionListRow& row : ActionListRows(list))
        AddRow(row.Action);
    EnableRowActions();
}

void TActionListPage::SetSingleAction(const std::string& action)
{
    Clear();
    AddRow(action);
    EnableRowActions();
}

void TActionListPage::Clear()
{
    lvActions_->clear();
    EnableRowActions();
}

int TActionListPage::RowCount() const
{
    return lvActions_->topLevelItemCount();
}

void TActionListPage::SelectRow(int row)
{
    lvActions_->setCurrentItem(lvActions_->topLevelItem(row));
}

void TActionListPage::AddRow(const std::string& action)
{
    // The name is taken from the params text and gives the caption, description and picture. The
    // whole text is kept in the row, as Actions and the commands read it from there.
    const std::string name = GetActionName(action);
    auto* row = new QTreeWidgetItem(lvActions_, {Text(GetActionCaption(name)), Text(GetActionHint(name))});
    row->setData(0, kActionRole, Text(action));
    row->setIcon(0, images_.Icon(GetActionImageIndex(name)));
    lvActions_->setCurrentItem(row);
}

std::string TActionListPage::SelectedKind() const
{
    const QTreeWidgetItem* node = tvActions_->currentItem();
    return node != nullptr && node->parent() != nullptr ? node->data(0, kKindRole).toString().toStdString()
                                                        : std::string();
}

void TActionListPage::ShowKindOf(QTreeWidgetItem* node)
{
    const std::string kind = node != nullptr && node->parent() != nullptr
                                 ? node->data(0, kKindRole).toString().toStdString()
                                 : std::string();
    actAdd_->setEnabled(!kind.empty());
    lblActionInfo_->setText(kind.empty() ? QString() : Text(GetActionHint(kind)));
}

void TActionListPage::AddSelectedKind()
{
    const std::string kind = SelectedKind();
    std::string params;
    // A heading or an empty selection stops before any dialog opens. After a false result nothing
    // more is touched, since the page may be gone by then.
    if (kind.empty() || !Configure(kind, params))
        return;
    AddRow(params);
    EnableRowActions();
    emit actionsChanged();
}

bool TActionListPage::Configure(std::string_view kind, std::string& params)
{
    // For the duration of the call this page's window is set as the owner of the dialogs the
    // action opens.
    const DialogOwnerScope owner(*window());
    return actions_.DoAction(kind, record_(), amConfig, params);
}

void TActionListPage::DeleteSelectedRow()
{
    delete lvActions_->currentItem();
    // Removing an item can change the current row while the old positions still count, so the
    // buttons are set again afterwards. After the first of two rows is deleted, the other is at
    // index 0 and can no longer move up.
    EnableRowActions();
    emit actionsChanged();
}

void TActionListPage::EditSelectedRow()
{
    QTreeWidgetItem* row = lvActions_->currentItem();
    if (row == nullptr)
        return;
    // The text is edited as a copy, so a cancelled dialog leaves the row as it was.
    std::string action = RowAction(*row);
    if (!Configure(GetActionName(action), action))
        return;
    // The name is read again from the returned text, so that what the row shows matches what it
    // stores.
    const std::string name = GetActionName(action);
    row->setText(0, Text(GetActionCaption(name)));
    row->setText(1, Text(GetActionHint(name)));
    row->setIcon(0, images_.Icon(GetActionImageIndex(name)));
    row->setData(0, kActionRole, Text(action));
    emit actionsChanged();
}

void TActionListPage::MoveSelectedRow(int step)
{
    QTreeWidgetItem* row = lvActions_->currentItem();
    if (row == nullptr)
        return;
    const int from = lvActions_->indexOfTopLevelItem(row);
    const int to = from + step;
    // A step past either end is ignored: with three rows, moving index 2 down would give 3.
    if (to < 0 || to >= lvActions_->topLevelItemCount())
        return;
    // Taking the item out hands it over without deleting it. The target index still fits
    // afterwards: moving index 0 of three rows to 1 inserts it between the two that remain.
    lvActions_->takeTopLevelItem(from);
    lvActions_->insertTopLevelItem(to, row);
    // Taking the row out made it lose its place as the current one, so it is selected again and
    // can be moved on repeatedly.
    lvActions_->setCurrentItem(row);
    EnableRowActions();
    emit actionsChanged();
}

void TActionListPage::TestSelectedRow()
{
    if (QTreeWidgetItem* row = lvActions_->currentItem()) {
        // The test works on a copy, so a change it makes to the text does not reach the row.
        std::string action = RowAction(*row);
        actions_.DoAction(GetActionName(action), record_(), amTest, action);
    }
}

void TActionListPage::EnableRowActions()
{
    QTreeWidgetItem* row = lvActions_->currentItem();
    const int index = row != nullptr ? lvActions_->indexOfTopLevelItem(row) : -1;
    actDel_->setEnabled(row != nullptr);
    actProperty_->setEnabled(row != nullptr);
    actTest_->setEnabled(row != nullptr);
    actUp_->setEnabled(index > 0);
    // The null check is needed here because the index -1 of a missing row would also be below the
    // last index of a filled list. For moving up, index > 0 already rules it out.
    actDown_->setEnabled(row != nullptr && index < lvActions_->topLevelItemCount() - 1);
}

} // namespace almanest
