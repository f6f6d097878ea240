// The holiday manager.
#include "ui/holidays/HolidayManagerDialog.h"

#include "foundation/calendar/CalendarDayLine.h"
#include "foundation/reminders/HolidayLine.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"
#include "store/holidays/Holidays.h"
#include "ui/holidays/HolidayEditor.h"
#include "ui/services/MessageBoxService.h"
#include "ui/widgets/ImageList.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>
#include <memory>

namespace almanest {

namespace {

// Shows the loaded holidays as checkable rows and carries the user's changes back into g_Holidays
// and g_HolidayStates. The two lists run in parallel: one index means the same holiday in both, so
// lines are added, replaced and removed in pairs. Rows can be sorted freely, so a row's position
// says nothing about its index; each command finds it by looking up the row's caption in the state
// list. Ticks live only in the rows until accept compares them with the states, writes the
// differences and saves.
enum Column { kNameColumn = 0, kTimeColumn, kStartYearColumn, kLunarColumn };
constexpr int kCaptionRole = Qt::UserRole;

// A list line that sorts by the text of the sort column without regard to letter case.
class HolidayItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // Used by sortItems for whichever column was clicked. Texts differing only in case, such as
    // "ABC" and "abc", count as equal, because neither is less than the other.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

// The caption in the item's data is the row's only link to the lists, so ShowLine must have run on
// the item before it is looked up.
QString CaptionOf(const QTreeWidgetItem* item)
{
    return item->data(kNameColumn, kCaptionRole).toString();
}

// Empty when no state line carries the caption. The index comes from g_HolidayStates, so callers
// check it against g_Holidays.Count() before reading a line there.
std::optional<std::size_t> HolidayIndex(const QTreeWidgetItem* item)
{
    return HolidayStateIndex(g_HolidayStates, CaptionOf(item).toStdString());
}

// Anything but "0" counts as on. The index must lie within g_HolidayStates.
bool StateIsOn(std::size_t index)
{
    return GetPairValue(g_HolidayStates.Text(index)) != "0";
}

// The list without its line at `index`.
void RemoveAt(StringList& list, std::size_t index)
{
    // Rebuilds the list by moving each kept line together with its object, so later lines shift
    // down by one and indexes found earlier no longer fit them.
    StringList kept;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        if (i != index) {
            kept.Add(std::move(list[i].Text), std::move(list[i].Object));
        }
    }
    list = std::move(kept);
}

void ShowMessage(QWidget* owner, const QString& text)
{
    MessageBoxes().show({owner, "节日管理", text, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace

TFrmHolidayManage::TFrmHolidayManage(HolidayManagerContext context, QWidget* owner)
    : QDialog(owner), context_(std::move(context)), list_(new QTreeWidget(this))
{
    setWindowTitle("节日管理");
    resize(560, 420);
    auto* layout = new QVBoxLayout(this);
    auto* toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction("新建", this, &TFrmHolidayManage::NewHoliday);
    toolBar->addAction("修改", this, &TFrmHolidayManage::EditSelected);
    toolBar->addAction("删除", this, &TFrmHolidayManage::DeleteSelected);
    auto* filterMenu = new QMenu("节日过滤", this);
    auto* filterGroup = new QActionGroup(this);
    const std::array<std::pair<const char*, HolidayFilter>, 3> filters = {
        std::pair{"全部节日", HolidayFilter::All}, std::pair{"阳历节日", HolidayFilter::Solar},
        std::pair{"农历节日", HolidayFilter::Lunar}};
    for (const auto& [text, filter] : filters) {
        // The filter is copied into the capture because the loop variable is gone by the time the
        // action is triggered.
        QAction* action = filterMenu->addAction(text, this, [this, filter = filter] { SetFilter(filter); });
        action->setCheckable(true);
        action->setChecked(filter == HolidayFilter::All);
        // The action group is exclusive by default, so choosing one filter unchecks the previous
        // one.
        filterGroup->addAction(action);
    }
    toolBar->addAction(filterMenu->menuAction());
    QAction* addToReminders =
        toolBar->addAction("加入提醒列表", this, &TFrmHolidayManage::AddSelectedToReminders);
    // Without a callback the command stays visible but cannot be triggered.
    addToReminders->setEnabled(static_cast<bool>(context_.addToReminders));
    toolBar->addAction("确认", this, &TFrmHolidayManage::accept);
    toolBar->addAction("取消", this, &TFrmHolidayManage::reject);
    layout->addWidget(toolBar);

    list_->setHeaderLabels({"名称", "时间", "开始年份", "农历节日"});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setColumnWidth(kNameColumn, 200);
    list_->setColumnWidth(kTimeColumn, 120);
    list_->setColumnWidth(kStartYearColumn, 80);
    list_->setColumnWidth(kLunarColumn, 80);
    list_->header()->setSectionsClickable(true);
    connect(list_->header(), &QHeaderView::sectionClicked, this, &TFrmHolidayManage::SortBy);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &TFrmHolidayManage::EditSelected);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    list_->addAction(new QAction("全选", list_));
    // back() is the action added just before, so each connection has to be made before the next
    // action is added.
    connect(list_->actions().back(), &QAction::triggered, this, &TFrmHolidayManage::CheckAll);
    list_->addAction(new QAction("反选", list_));
    connect(list_->actions().back(), &QAction::triggered, this, &TFrmHolidayManage::InvertChecks);
    layout->addWidget(list_);
    FillList();
}

void TFrmHolidayManage::FillList()
{
    list_->clear();
    for (std::size_t i = 0; i < g_Holidays.Count(); ++i) {
        auto* item = new HolidayItem(list_);
        // A holiday without a matching state line is shown as on.
        const bool on = i < g_HolidayStates.Count() ? StateIsOn(i) : true;
        ShowLine(item, g_Holidays.Text(i), on);
    }
    SetFilter(filter_);
}

void TFrmHolidayManage::ShowLine(QTreeWidgetItem* item, const std::string& line, bool checked) const
{
    const QString caption = QString::fromStdString(HolidayCaption(line));
    item->setData(kNameColumn, kCaptionRole, caption);
    item->setText(kNameColumn, caption);
    item->setText(kTimeColumn, QString::fromStdString(HolidayTimeText(line)));
    item->setText(kStartYearColumn, QString::fromStdString(DayLineValue(line, "StartYear")));
    // SetFilter tells lunar from solar rows by whether this text is empty, so it must stay empty
    // for solar holidays.
    item->setText(kLunarColumn, IsLunarHoliday(line) ? "农历" : "");
    item->setCheckState(kNameColumn, checked ? Qt::Checked : Qt::Unchecked);
    // A missing or unreadable number becomes -1.
    const int32_t icon = StrToIntSafe(DayLineValue(line, "Icon"), -1);
    item->setIcon(kNameColumn, context_.images != nullptr ? context_.images->Icon(icon) : QIcon());
}

// Rows are hidden, not removed, so CheckAll, InvertChecks and accept still reach them. New or
// edited rows do not follow the filter by themselves, which is why the commands that add or change
// rows call this again with filter_.
void TFrmHolidayManage::SetFilter(HolidayFilter filter)
{
    filter_ = filter;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const bool lunar = !item->text(kLunarColumn).isEmpty();
        item->setHidden((filter == HolidayFilter::Solar && lunar) ||
                        (filter == HolidayFilter::Lunar && !lunar));
    }
}

void TFrmHolidayManage::CheckAll()
{
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        list_->topLevelItem(i)->setCheckState(kNameColumn, Qt::Checked);
    }
}

void TFrmHolidayManage::InvertChecks()
{
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        item->setCheckState(kNameColumn,
                            item->checkState(kNameColumn) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

std::vector<QTreeWidgetItem*> TFrmHolidayManage::SelectedItems() const
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return {selected.begin(), selected.end()};
}

void TFrmHolidayManage::NewHoliday()
{
    std::string line;
    std::string stateLine;
    // The qualifier is needed because the member function of the same name hides the free one.
    if (!almanest::NewHoliday(this, context_.images, line, stateLine)) {
        return;
    }
    g_Holidays.Add(line);
    g_HolidayStates.Add(stateLine);
    // The row is appended at the end even after a sort, since sorting happens only on a header
    // click.
    ShowLine(new HolidayItem(list_), line, GetPairValue(stateLine) == "1");
    SetFilter(filter_);
}

void TFrmHolidayManage::EditSelected()
{
    const std::vector<QTreeWidgetItem*> selected = SelectedItems();
    if (selected.size() != 1) {
        return;
    }
    QTreeWidgetItem* item = selected.front();
    // Looked up before the editor opens, while the row still carries the old caption; a rename
    // would make the later lookup fail.
    const std::optional<std::size_t> index = HolidayIndex(item);
    if (!index || *index >= g_Holidays.Count()) {
        return;
    }
    std::string line = g_Holidays.Text(*index);
    std::string stateLine;
    try {
        // The row's tick is passed instead of the on/off state in the line, so a change made in
        // the list but not yet confirmed with OK is kept. The editor works on a copy, so a cancel
        // or an error leaves the lists untouched.
        if (!EditHoliday(line, item->checkState(kNameColumn) == Qt::Checked, this, context_.images,
                         stateLine)) {
            return;
        }
    } catch (const ElkError& error) {
        ShowMessage(this, QString::fromStdString(error.what()));
        return;
    }
    // Both lists and the row change together, so that a new caption is found again by the next
    // lookup.
    g_Holidays[*index].Text = line;
    g_HolidayStates[*index].Text = stateLine;
    ShowLine(item, line, GetPairValue(stateLine) == "1");
    SetFilter(filter_);
}

void TFrmHolidayManage::DeleteSelected()
{
    const std::vector<QTreeWidgetItem*> selected = SelectedItems();
    if (selected.empty()) {
        return;
    }
    const QString question = selected.size() == 1 ? "你确认要删除此节日？" : "你确认要删除这些节日？";
    if (MessageBoxes().show({this, "警告", question, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No}) != QMessageBox::Yes) {
        return;
    }
    for (QTreeWidgetItem* item : selected) {
        // The index is looked up afresh for each row because every removal shifts the lines behind
        // it. With holidays 2 and 5 selected, removing 2 moves the other to 4, and its own lookup
        // then returns 4. A row without a state line is only taken out of the view.
        if (const std::optional<std::size_t> index = HolidayIndex(item)) {
            RemoveAt(g_Holidays, *index);
            if (*index < g_HolidayStates.Count()) {
                RemoveAt(g_HolidayStates, *index);
            }
        }
        // Taking the line out of the list hands it over; it is freed here.
        const std::unique_ptr<QTreeWidgetItem> removed(
            list_->takeTopLevelItem(list_->indexOfTopLevelItem(item)));
    }
}

void TFrmHolidayManage::AddSelectedToReminders()
{
    std::vector<std::string> lines;
    for (QTreeWidgetItem* item : SelectedItems()) {
        if (const std::optional<std::size_t> index = HolidayIndex(item);
            index && *index < g_Holidays.Count()) {
            lines.push_back(g_Holidays.Text(*index));
        }
    }
    // Nothing is passed on for an empty selection. The callback is tested again because this
    // public method can be called without the disabled action.
    if (!lines.empty() && context_.addToReminders) {
        context_.addToReminders(lines);
    }
}

void TFrmHolidayManage::SortBy(int column)
{
    // Worked out before sortColumn_ changes, because it needs the previous column. Clicking column
    // 0 three times gives ascending, descending, ascending; a click on another column starts at
    // ascending again.
    sortOrder_ =
        column == sortColumn_ && sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sortColumn_ = column;
    list_->sortItems(column, sortOrder_);
    list_->header()->setSortIndicatorShown(true);
    list_->header()->setSortIndicator(column, sortOrder_);
}

void TFrmHolidayManage::accept()
{
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        const std::optional<std::size_t> index = HolidayIndex(item);
        if (!index || *index >= g_Holidays.Count()) {
            continue;
        }
        const bool checked = item->checkState(kNameColumn) == Qt::Checked;
        // Only rows whose tick differs from the stored state are rewritten. The state line and the
        // holiday line both record on or off, so they are changed as a pair.
        if (checked != StateIsOn(*index)) {
            g_HolidayStates[*index].Text = HolidayStateText(CaptionOf(item).toStdString(), checked);
            g_Holidays[*index].Text = SetHolidayEnabled(g_Holidays.Text(*index), checked);
        }
    }
    // The lists already hold the new states here. After a failed save a second OK finds no
    // differences for them and simply tries to save again.
    if (!SaveHolidays(context_.userFolder)) {
        ShowMessage(this,
                    QStringLiteral("无法保存节日文件 %1！")
                        .arg(QString::fromStdString((context_.userFolder / kHolidaysFileName).string())));
        return;
    }
    if (context_.holidaysSaved) {
        context_.holidaysSaved();
    }
    QDialog::accept();
}

void ShowHolidayManager(const HolidayManagerContext& context, QWidget* owner)
{
    // The manager keeps its own copy of the context, but images is only a pointer and must outlive
    // the dialog.
    TFrmHolidayManage manager(context, owner);
    manager.setWindowModality(Qt::WindowModal);
    manager.exec();
}

} // namespace almanest
