// The reminder editor window: its first page and button bar, the keeping in step of its controls, the action
// choice, the password box, OK with its checks and the save.
#include "ui/editor/ReminderEditor.h"

#include "actions/ActionManager.h"
#include "actions/ActionTexts.h"
#include "store/reminders/RemindDB.h"
#include "ui/editor/ActionChoiceCombo.h"
#include "ui/editor/ActionListPage.h"
#include "ui/editor/MonthSelectionPopup.h"
#include "ui/editor/RecurrencePage.h"
#include "ui/editor/ReminderPasswordDialog.h"
#include "ui/groups/GroupCombo.h"
#include "ui/groups/GroupPasswordGate.h"
#include "ui/monthcalendar/DatePicker.h"
#include "ui/richtext/NoteFormatBar.h"
#include "ui/richtext/RtfReader.h"
#include "ui/richtext/RtfWriter.h"
#include "ui/services/DialogOwner.h"
#include "ui/services/MessageBoxService.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/ToolBarImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <map>

namespace almanest {
namespace {

// Runs the reminder editor from opening to saving. The constructor builds three pages and connects
// their signals, and an Init method then puts a record into model_ and the controls. After that
// the controls lead: RefreshSummary rebuilds the model's record from them and shows the result,
// while loading_ holds this back during a load. ExecuteOK checks the input, rebuilds the record
// once more and saves it, leaving the window open if a step fails. The functions at the end create
// editors, either run modally or handed to the caller as a modeless window.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A string_view need not end in a zero byte, so the length is passed along.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The password box: whichever way it is checked (mouse or keyboard), it asks the owner first, which opens the
// password dialog and sets the box from its answer. Unchecking clears it at once.
class TSecurityCheckBox : public QCheckBox {
public:
    TSecurityCheckBox(const QString& text, QWidget* parent, std::function<void()> turnOn)
        : QCheckBox(text, parent), turnOn_(std::move(turnOn))
    {
    }

protected:
    // Qt calls this for a click or key press, but not for setChecked. The callback can therefore
    // set the box itself without being asked again, and until it does the box stays unchecked.
    void nextCheckState() override
    {
        if (isChecked())
            setChecked(false);
        else
            turnOn_();
    }

private:
    std::function<void()> turnOn_;
};

// Fills the group combo box from the stored group tree, through a tree model as the main window's tree has.
void FillGroupComboFromStore(TGroupRows& groups, QComboBox& combo)
{
    // The model and the tree live for this call alone. The tree is declared later and so is
    // destroyed first, while its model still exists.
    QStandardItemModel model;
    std::map<int32_t, QStandardItem*> nodes;
    for (const TGroupTreeItem& group : groups.ReadGroupTree()) {
        auto* node = new QStandardItem(Text(group.Caption));
        node->setData(group.ID, kGroupIdRole);
        // A parent is found only if its row came earlier; a group whose parent is unknown so far
        // is placed at the top level.
        const auto parent = nodes.find(group.Parent);
        (parent != nodes.end() ? parent->second : model.invisibleRootItem())->appendRow(node);
        nodes[group.ID] = node;
    }
    QTreeView tree;
    tree.setModel(&model);
    FillGroupCombo(tree, combo);
}

} // namespace

// The data directory is noted at opening so that Save can tell whether the database has since
// moved to another one. The defaults are set before ConnectControls, so they run no handlers;
// chkSpecifyTime_ is checked after it on purpose, because its handler enables the time, fills the
// advance units and builds the first record.
TFrmNewRemind::TFrmNewRemind(TRemindDB& db, TActionManager& actions, QWidget* owner)
    : QDialog(owner), db_(db), dataDir_(db.DataDir()), actions_(actions), actionItems_(ActionComboItems())
{
    setWindowTitle(QStringLiteral("新建提醒"));
    setWindowModality(Qt::WindowModal);
    resize(480, 392);
    pages_ = Named(new QTabWidget(this), "pgcNewRemind");
    pages_->addTab(MakeReminderPage(), QStringLiteral("提醒"));
    recurrencePage_ = new TRecurrencePage(pages_);
    pages_->addTab(recurrencePage_, QStringLiteral("循环设置"));
    // The page gets a function instead of a copy, so it sees the record as the latest rebuild left
    // it.
    actionPage_ = new TActionListPage(
        actions_, [this]() -> const TScheduleInfo& { return model_.Record(); }, pages_);
    pages_->addTab(actionPage_, QStringLiteral("高级动作设置"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(MakeButtonBar());

    // Creation defaults: today, the current hour and minute, a specified time.
    lkdtpDate_->SetDate(Today());
    recurrencePage_->StartDatePicker()->SetDate(Today());
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    DecodeTime(Now(), hour, minute, second, millisecond);
    // The seconds are cut off: opened at 14:37:52, the editor proposes 14:37:00.
    SetTimeEditValue(*dtpTime_, EncodeTime(hour, minute, 0, 0));
    recurrencePage_->EndDatePicker()->SetDate(0);
    // The combo box takes its images from actionPage_, so that page has to exist by now.
    FillActionChoice();
    FillGroups();
    ConnectControls();
    chkSpecifyTime_->setChecked(true);
    SetTimeEditValue(*recurrencePage_->StartTimeEdit(), TimeEditValue(*dtpTime_));
    FillAdvanceUnits();
}

// Creates the first page without connecting it. The group, action and advance unit lists stay
// empty here, since the constructor fills them once the other pages exist.
QWidget* TFrmNewRemind::MakeReminderPage()
{
    auto* page = new QWidget(pages_);
    edtCaption_ = Named(new QLineEdit(page), "edtCaption");
    cbbParentGroup_ = Named(new QComboBox(page), "cbbParentGroup");
    cbbParentGroup_->setMaxVisibleItems(15);
    redtNote_ = Named(new QTextEdit(page), "redtNote");
    redtNote_->setLineWrapMode(QTextEdit::NoWrap);
    redtNote_->setFont(QFont(QStringLiteral("宋体"), 12));
    lkdtpDate_ = Named(new TlkDatePicker(page), "lkdtpDate");
    lkdtpDate_->SetShowLunarCalendar(true);
    chkSpecifyTime_ = Named(new QCheckBox(QStringLiteral("指定提醒时间"), page), "chkSpecifyTime");
    chkSpecifyTime_->setToolTip(QStringLiteral("不选择提醒时间表示提醒在启动时显示"));
    dtpTime_ = Named(new QTimeEdit(page), "dtpTime");
    dtpTime_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    cbbActions_ = Named(new QComboBox(page), "cbbActions");
    cbbActions_->setMaxVisibleItems(15);
    chkIsAdvance_ = Named(new QCheckBox(QStringLiteral("提前："), page), "chkIsAdvance");
    seAdvanceCount_ = Named(new QSpinBox(page), "seAdvanceCount");
    seAdvanceCount_->setRange(1, 9999);
    seAdvanceCount_->setValue(5);
    cbbAdvanceKind_ = Named(new QComboBox(page), "cbbAdvanceKind");
    lblAdvance_ = Named(new QLabel(QStringLiteral("提醒"), page), "lblAdvance");
    chkShowInCalendar_ = Named(new QCheckBox(QStringLiteral("在万年历中显示"), page), "chkShowInCalendar");
    chkShowInCalendar_->setChecked(true);
    // The lambda runs when the user checks the box, long after the page is complete, so it may use
    // members created later.
    chkIsSecurity_ =
        Named(new TSecurityCheckBox(QStringLiteral("密码保护"), page, [this] { TurnSecurityOn(); }),
              "chkIsSecurity");
    cbbFinished_ = Named(new QComboBox(page), "cbbFinished");
    cbbFinished_->setEditable(true);
    cbbFinished_->addItems({"0", "25", "50", "75", "100"});
    auto* summary = new QWidget(page);
    // A child widget does not paint its own background by default; without this the palette colour
    // below would not show.
    summary->setAutoFillBackground(true);
    QPalette info = summary->palette();
    info.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    summary->setPalette(info);
    lblRecurring_ = Named(new QLabel(summary), "lblRecurring");
    lblActions_ = Named(new QLabel(summary), "lblActions");
    auto* summaryLayout = new QVBoxLayout(summary);
    summaryLayout->addWidget(lblRecurring_);
    summaryLayout->addWidget(lblActions_);

    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("名称："), page), 0, 0);
    grid->addWidget(edtCaption_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("父群组："), page), 0, 2);
    grid->addWidget(cbbParentGroup_, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("内容："), page), 1, 0);
    grid->addWidget(new TNoteFormatBar(*redtNote_, page), 1, 1, 1, 3);
    grid->addWidget(redtNote_, 2, 0, 1, 4);
    auto* when = new QHBoxLayout;
    when->addWidget(new QLabel(QStringLiteral("提醒日期："), page));
    when->addWidget(lkdtpDate_);
    when->addWidget(chkSpecifyTime_);
    when->addWidget(dtpTime_);
    when->addStretch();
    grid->addLayout(when, 3, 0, 1, 4);
    auto* action = new QHBoxLayout;
    action->addWidget(new QLabel(QStringLiteral("提醒动作："), page));
    action->addWidget(cbbActions_, 1);
    action->addWidget(chkIsAdvance_);
    action->addWidget(seAdvanceCount_);
    action->addWidget(cbbAdvanceKind_);
    action->addWidget(lblAdvance_);
    grid->addLayout(action, 4, 0, 1, 4);
    auto* flags = new QHBoxLayout;
    flags->addWidget(chkShowInCalendar_);
    flags->addWidget(chkIsSecurity_);
    flags->addWidget(new QLabel(QStringLiteral("完成："), page));
    flags->addWidget(cbbFinished_);
    flags->addWidget(new QLabel(QStringLiteral("%"), page));
    flags->addStretch();
    grid->addLayout(flags, 5, 0, 1, 4);
    grid->addWidget(summary, 6, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QWidget* TFrmNewRemind::MakeButtonBar()
{
    auto* bar = new QWidget(this);
    chkIsEnabled_ = Named(new QCheckBox(QStringLiteral("提醒有效"), bar), "chkIsEnabled");
    chkIsEnabled_->setChecked(true);
    chkNeedConfirm_ =
        Named(new QCheckBox(QStringLiteral("提醒需要确认(过期提醒中显示)"), bar), "chkNeedConfirm");
    btnOK_ = Named(new QPushButton(QStringLiteral("确定"), bar), "btnOK");
    btnCancel_ = Named(new QPushButton(QStringLiteral("取消"), bar), "btnCancel");
    // Push buttons in a QDialog are auto-default, so Enter in a text field could press one of
    // them. Switching this off keeps Enter in the caption from saving or closing.
    btnOK_->setAutoDefault(false);
    btnCancel_->setAutoDefault(false);
    SetOkCancelGlyphs(btnOK_, btnCancel_);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chkIsEnabled_);
    layout->addWidget(chkNeedConfirm_);
    layout->addStretch();
    layout->addWidget(btnOK_);
    layout->addWidget(btnCancel_);
    return bar;
}

// Must run after the three pages and the button bar are built, because it takes the address of
// controls on all of them. Linked controls call each other's handlers, so those handlers block
// signals or rely on unchanged values sending none.
void TFrmNewRemind::ConnectControls()
{
    connect(btnOK_, &QPushButton::clicked, this, &TFrmNewRemind::ExecuteOK);
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this), &QShortcut::activated, this,
            &TFrmNewRemind::ExecuteOK);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Most edits on the recurrence page do not refresh the summary themselves; returning to the
    // first page catches up with them.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0)
            RefreshSummary();
    });
    // The time control is switched before the loading_ test, so it also follows the box while a
    // record is loaded. WriteControls fills the units itself.
    connect(chkSpecifyTime_, &QCheckBox::toggled, this, [this](bool on) {
        dtpTime_->setEnabled(on);
        if (loading_)
            return;
        FillAdvanceUnits();
        RefreshSummary();
    });
    connect(dtpTime_, &QTimeEdit::timeChanged, this, &TFrmNewRemind::TimeChanged);
    connect(lkdtpDate_, &TlkDatePicker::dateChanged, this, &TFrmNewRemind::ReminderDateChanged);
    connect(recurrencePage_->StartDatePicker(), &TlkDatePicker::dateChanged, this,
            &TFrmNewRemind::StartDateChanged);
    connect(recurrencePage_->EndDatePicker(), &TlkDatePicker::dateChanged, this,
            &TFrmNewRemind::EndDateChanged);
    connect(recurrencePage_->StartTimeEdit(), &QTimeEdit::timeChanged, this,
            &TFrmNewRemind::StartOrEndTimeChanged);
    connect(recurrencePage_->EndTimeEdit(), &QTimeEdit::timeChanged, this,
            &TFrmNewRemind::StartOrEndTimeChanged);
    connect(recurrencePage_, &TRecurrencePage::kindClicked, this, &TFrmNewRemind::KindClicked);
    connect(recurrencePage_, &TRecurrencePage::recurringToggled, this, [this] {
        if (!loading_)
            FillAdvanceUnits();
    });
    // The popup answers through the callback, and the mask goes to the model; it enters the record
    // at the next rebuild.
    connect(recurrencePage_->SelectMonthButton(), &QPushButton::clicked, this, [this] {
        ShowSelectMonth(recurrencePage_->SelectMonthButton(), model_.MonthMask(),
                        [this](const std::string& mask) { model_.SetMonthMask(mask); });
    });
    connect(chkIsAdvance_, &QCheckBox::toggled, this, [this] {
        EnableAdvance();
        RefreshSummary();
    });
    connect(seAdvanceCount_, &QSpinBox::valueChanged, this, &TFrmNewRemind::RefreshSummary);
    connect(cbbAdvanceKind_, &QComboBox::currentIndexChanged, this, &TFrmNewRemind::RefreshSummary);
    // activated reports a user's choice alone. SelectActionChoice can move the index without
    // opening an action's dialog, which currentIndexChanged would cause.
    connect(cbbActions_, &QComboBox::activated, this, &TFrmNewRemind::ChooseAction);
    connect(chkNeedConfirm_, &QCheckBox::toggled, this, &TFrmNewRemind::NeedConfirmToggled);
    connect(cbbFinished_->lineEdit(), &QLineEdit::editingFinished, this, &TFrmNewRemind::CheckCompletion);
    connect(actionPage_, &TActionListPage::actionsChanged, this, [this] {
        SelectActionChoice(actionPage_->Actions());
        RefreshSummary();
    });
}

// With no open database the group list stays empty.
void TFrmNewRemind::FillGroups()
{
    if (!db_.IsOpen())
        return;
    FillGroupComboFromStore(db_.Groups(), *cbbParentGroup_);
}

void TFrmNewRemind::FillActionChoice()
{
    FillActionCombo(*cbbActions_, actionPage_->Images(), actionItems_);
}

// The group and caption are put into the controls before RefreshSummary, because that call
// rebuilds the record from the controls and would lose them otherwise. The remaining controls keep
// the constructor's defaults.
void TFrmNewRemind::InitNewInGroup(int groupId)
{
    model_.InitNewInGroup(groupId);
    SelectGroupCombo(*cbbParentGroup_, groupId);
    edtCaption_->setText(Text(model_.Record().Caption));
    RefreshSummary();
}

// The group selected beforehand wins over the one in the record: it is remembered, replaced by
// RecordToControls and then selected again.
void TFrmNewRemind::InitNewFromRecord(const TScheduleInfo& info)
{
    model_.InitNewFromRecord(info);
    const int group = SelectedGroupId(*cbbParentGroup_);
    RecordToControls();
    SelectGroupCombo(*cbbParentGroup_, group);
    RefreshSummary();
}

void TFrmNewRemind::InitForEdit(const TScheduleInfo& info)
{
    setWindowTitle(QStringLiteral("修改提醒") + QStringLiteral(" - ") + Text(info.Caption));
    model_.InitForEdit(info);
    RecordToControls();
    RefreshSummary();
}

// Takes a snapshot without checking it; the completion is passed on as typed text, and
// CheckReminderInput judges the rest at OK.
TReminderEditorValues TFrmNewRemind::ReadControls() const
{
    TReminderEditorValues values;
    values.Caption = edtCaption_->text().toStdString();
    values.ParentGroup = SelectedGroupId(*cbbParentGroup_);
    values.NoteText = redtNote_->toPlainText().toStdString();
    // An empty document would still produce RTF markup, so an empty note is passed on as an empty
    // string.
    values.NoteRich = redtNote_->document()->isEmpty() ? std::string() : WriteRtf(*redtNote_->document());
    values.Date = DateOf(lkdtpDate_->Date());
    values.SpecifyTime = chkSpecifyTime_->isChecked();
    values.TimeOfDay = TimeEditValue(*dtpTime_);
    values.Enabled = chkIsEnabled_->isChecked();
    values.NeedConfirm = chkNeedConfirm_->isChecked();
    values.ShowInCalendar = chkShowInCalendar_->isChecked();
    values.Security = chkIsSecurity_->isChecked();
    values.Finished = cbbFinished_->currentText().toStdString();
    values.Actions = actionPage_->Actions();
    values.Advance.Checked = chkIsAdvance_->isChecked();
    values.Advance.Count = seAdvanceCount_->value();
    // Without a selected unit the index is -1, and 0 is passed instead of asking for the data of a
    // missing item.
    values.Advance.Unit = cbbAdvanceKind_->currentIndex() < 0 ? 0 : cbbAdvanceKind_->currentData().toInt();
    values.Recurrence = recurrencePage_->Values();
    return values;
}

// Expects loading_ to be set, since many of these calls run handlers that would otherwise rebuild
// the record from half-filled controls. The group is left to the caller.
void TFrmNewRemind::WriteControls(const TReminderEditorValues& values)
{
    edtCaption_->setText(Text(values.Caption));
    // A record without rich text hands its plain text to the same reader.
    ReadRtf(values.NoteRich.empty() ? values.NoteText : values.NoteRich, *redtNote_->document());
    lkdtpDate_->SetDate(values.Date);
    recurrencePage_->StartDatePicker()->SetDate(values.Date);
    chkSpecifyTime_->setChecked(values.SpecifyTime);
    // toggled does not fire when the box already has this state, so the time control is set
    // directly as well.
    dtpTime_->setEnabled(values.SpecifyTime);
    SetTimeEditValue(*dtpTime_, values.TimeOfDay);
    SetTimeEditValue(*recurrencePage_->StartTimeEdit(), values.TimeOfDay);
    recurrencePage_->SetValues(values.Recurrence);
    SelectActionChoice(values.Actions);
    chkIsEnabled_->setChecked(values.Enabled);
    chkShowInCalendar_->setChecked(values.ShowInCalendar);
    cbbFinished_->setEditText(Text(values.Finished));
    chkIsSecurity_->setChecked(values.Security);
    chkNeedConfirm_->setChecked(values.NeedConfirm);
    // The units depend on the recurrence and on the specified time, so both have to be written
    // first. The fill also empties the list and selects its first unit, so the stored unit can be
    // looked up only afterwards.
    FillAdvanceUnits();
    chkIsAdvance_->setChecked(values.Advance.Checked);
    if (values.Advance.Checked) {
        seAdvanceCount_->setValue(values.Advance.Count);
        const int unit = cbbAdvanceKind_->findData(values.Advance.Unit);
        // A stored unit that this kind does not offer is not found, and the first one stays
        // selected.
        if (unit >= 0)
            cbbAdvanceKind_->setCurrentIndex(unit);
    }
    EnableAdvance();
    actionPage_->SetActions(values.Actions);
}

// The controls are read first because RecordToValues leaves some values untouched: a reminder at
// midnight, for instance, keeps the time now shown. loading_ covers the whole exchange, so no
// handler overwrites the model's record before the controls are complete.
void TFrmNewRemind::RecordToControls()
{
    loading_ = true;
    TReminderEditorValues values = ReadControls();
    model_.RecordToValues(values);
    WriteControls(values);
    SelectGroupCombo(*cbbParentGroup_, values.ParentGroup);
    loading_ = false;
}

// During a load this answers false without touching the record.
bool TFrmNewRemind::ControlsToRecord()
{
    if (loading_)
        return false;
    return model_.ValuesToRecord(ReadControls(), 0);
}

// This does more than its name says: it replaces the model's record with one built from the
// controls. Code that reads model_.Record(), such as the action and password dialogs, sees the
// state of the last such rebuild.
void TFrmNewRemind::RefreshSummary()
{
    if (loading_)
        return;
    const bool built = ControlsToRecord();
    lblRecurring_->setText(Text(RecurrenceSummary(model_.Record(), built)));
    lblActions_->setText(Text(ActionsSummaryLine(model_.Record().Actions)));
}

// Replaces the unit list for the current kind and loses the earlier selection, so a caller that
// needs a certain unit selects it afterwards. The unit number is stored as item data, since the
// list positions differ with the recurrence.
void TFrmNewRemind::FillAdvanceUnits()
{
    const TRecurrenceValues recurrence = recurrencePage_->Values();
    const bool specifyTime = chkSpecifyTime_->isChecked();
    // Clearing and refilling would otherwise send currentIndexChanged and rebuild the record with
    // a half-filled list.
    const QSignalBlocker blocker(cbbAdvanceKind_);
    cbbAdvanceKind_->clear();
    for (const int unit : AdvanceUnits(recurrence.Recurring, recurrence.Kind, specifyTime))
        cbbAdvanceKind_->addItem(Text(AdvanceUnitWord(unit)), unit);
    const bool allowed = AdvanceAllowed(recurrence.Recurring, recurrence.Kind, specifyTime);
    chkIsAdvance_->setEnabled(allowed);
    if (allowed)
        cbbAdvanceKind_->setCurrentIndex(0);
    EnableAdvance();
}

// A disabled box can still be checked, so both states are tested before the count and unit are
// opened for input.
void TFrmNewRemind::EnableAdvance()
{
    const bool on = chkIsAdvance_->isEnabled() && chkIsAdvance_->isChecked();
    seAdvanceCount_->setEnabled(on);
    cbbAdvanceKind_->setEnabled(on);
    lblAdvance_->setEnabled(on);
}

// The current index is passed along with the actions as an input to the choice of the new one.
// This moves the selection alone and leaves the action list unchanged.
void TFrmNewRemind::SelectActionChoice(const std::string& actions)
{
    cbbActions_->setCurrentIndex(ActionComboIndexFor(actionItems_, actions, cbbActions_->currentIndex()));
}

// Entry 1 stands for the list on the third page: it leads there and changes no action. The other
// entries go on to ApplyActionChoice.
void TFrmNewRemind::ChooseAction(int index)
{
    if (index == 1) {
        pages_->setCurrentWidget(actionPage_);
        actionPage_->ActionList()->setFocus();
        return;
    }
    ApplyActionChoice(index);
}

void TFrmNewRemind::ApplyActionChoice(int index)
{
    // A copy is needed because the signals sent below can rebuild the record while the old actions
    // may still have to be restored.
    const std::string current = model_.Record().Actions;
    // A choice replaces the whole list, so the user is asked when more than one action would be
    // lost. On refusal the combo box returns to the entry that fits the kept list.
    if (GetActionCount(current) > 1 &&
        !ConfirmWarning(this, QStringLiteral("当前提醒中包含多个动作，你确定要覆盖？"))) {
        SelectActionChoice(current);
        RefreshSummary();
        return;
    }
    if (index == 0) {
        actionPage_->Clear();
    } else if (index > 0 && index < static_cast<int>(actionItems_.size())) {
        const std::string_view kind = actionItems_[static_cast<std::size_t>(index)].KindName;
        std::string params = current;
        // DoAction may open a dialog, and the parent window can destroy this editor in the
        // meantime. The pointer then becomes null, and no member may be used after that.
        const QPointer<TFrmNewRemind> open(this);
        const DialogOwnerScope owner(*this);
        const bool accepted = !kind.empty() && actions_.DoAction(kind, model_.Record(), amConfig, params);
        if (open.isNull())
            return; // the editor was closed while the dialog was open, and took the dialog along
        // A cancelled dialog, or an entry without a kind name, puts the earlier list back.
        if (accepted)
            actionPage_->SetSingleAction(params);
        else
            actionPage_->SetActions(current);
    }
    RefreshSummary();
}

// Confirmation goes with the default reminder window. For a new reminder the action is applied at
// once; for an existing one, or during a load, only the selection moves, and ExecuteOK later
// checks the actions themselves.
void TFrmNewRemind::NeedConfirmToggled(bool checked)
{
    if (!checked)
        return;
    cbbActions_->setCurrentIndex(kDefaultWindowChoice);
    if (model_.IsNew() && !loading_)
        ApplyActionChoice(kDefaultWindowChoice);
}

// Called by the password box while it is still unchecked. When the dialog is cancelled the
// protection falls back to the state in the record, and without a password the box stays off in
// either case.
void TFrmNewRemind::TurnSecurityOn()
{
    bool security = model_.Record().isSecurity;
    std::string password = model_.Record().Password;
    if (EditReminderPassword(this, security, password))
        model_.SetPassword(password);
    else
        security = model_.Record().isSecurity;
    chkIsSecurity_->setChecked(security && !password.empty());
}

void TFrmNewRemind::CheckCompletion()
{
    // editingFinished also comes when the field loses the focus, which the warning box causes. The
    // flag stops that second call from opening another warning.
    if (checkingCompletion_)
        return;
    checkingCompletion_ = true;
    if (const std::optional<int> percent = NormalizeCompletion(cbbFinished_->currentText().toStdString())) {
        cbbFinished_->setEditText(QString::number(*percent));
    } else {
        ShowWarning(this, QStringLiteral("无效的数据，请输入0-100的数字"));
        cbbFinished_->setFocus();
    }
    checkingCompletion_ = false;
}

// Fills the patterns from the reminder date, so that the new kind starts with settings that suit
// the day. SetValues checks buttons by program and so does not bring kindClicked back here. The
// units are filled last because they depend on the new kind.
void TFrmNewRemind::KindClicked(int kind)
{
    TRecurrenceValues values = recurrencePage_->Values();
    values.Kind = kind;
    PresetRecurrenceFromDate(values, lkdtpDate_->Date());
    recurrencePage_->SetValues(values);
    FillAdvanceUnits();
}

void TFrmNewRemind::ReminderDateChanged()
{
    // The series starts on the reminder date.
    recurrencePage_->StartDatePicker()->SetDate(DateOf(lkdtpDate_->Date()));
    // The start picker is set first, so that StartDateChanged has moved a too early end date
    // before the record is built.
    RefreshSummary();
}

// Keeps three dates in step. Each is set with its signals blocked: the reminder date would
// otherwise call back through ReminderDateChanged, and the end date would go through
// EndDateChanged.
void TFrmNewRemind::StartDateChanged()
{
    const TDateTime start = recurrencePage_->StartDatePicker()->Date();
    if (DateOf(lkdtpDate_->Date()) != DateOf(start)) {
        const QSignalBlocker blocker(lkdtpDate_);
        lkdtpDate_->SetDate(DateOf(start));
    }
    TlkDatePicker& end = *recurrencePage_->EndDatePicker();
    if (DateOf(end.Date()) < DateOf(start)) {
        const QSignalBlocker blocker(&end);
        // An end before the start moves to one year after it: with a start of 2024-05-10, an end
        // of 2024-05-01 becomes 2025-05-10. An end on the start day is left alone.
        end.SetDate(IncYear(DateOf(start), 1));
    }
}

// This warns but corrects nothing; the date stays as chosen, and ExecuteOK refuses it if it is
// still too early.
void TFrmNewRemind::EndDateChanged()
{
    const TRecurrenceValues values = recurrencePage_->Values();
    if (!loading_ && values.EndKind == sekDate && DateOf(values.EndDate) < DateOf(lkdtpDate_->Date()))
        MsnMsgWarning(QStringLiteral("结束日期不能小于开始日期！"));
}

// Serves both time controls of the recurrence page. If the series ends on its first day and the
// start is not before the end, as with 09:00 and 08:00, it warns and leaves the first page's time
// alone. Otherwise the start is copied there, and TimeChanged refreshes the summary if that time
// really changed.
void TFrmNewRemind::StartOrEndTimeChanged()
{
    if (loading_)
        return;
    const TRecurrenceValues values = recurrencePage_->Values();
    const TDateTime start = TimeEditValue(*recurrencePage_->StartTimeEdit());
    if (values.EndKind == sekDate && DateOf(values.EndDate) == DateOf(lkdtpDate_->Date()) &&
        DateTimeToMSecs(start) >= DateTimeToMSecs(TimeOf(values.EndTimeOfDay))) {
        MsnMsgWarning(QStringLiteral("结束时间不能小于开始时间！"));
        return;
    }
    SetTimeEditValue(*dtpTime_, start);
}

// The blocked signal keeps this copy from running StartOrEndTimeChanged, which would write back to
// dtpTime_ and could show its warning.
void TFrmNewRemind::TimeChanged()
{
    const QSignalBlocker blocker(recurrencePage_->StartTimeEdit());
    SetTimeEditValue(*recurrencePage_->StartTimeEdit(), TimeEditValue(*dtpTime_));
    RefreshSummary();
}

// The page is switched before the focus is set, because a control on a hidden page cannot take the
// focus yet. The flag chooses between a message box and the notification window.
void TFrmNewRemind::ShowProblem(const std::string& text, int page, QWidget* focus, bool messageBox)
{
    if (messageBox)
        ShowWarning(this, Text(text));
    else
        MsnMsgWarning(Text(text));
    pages_->setCurrentIndex(page);
    focus->setFocus();
}

// Returns true only after the record is saved and the dialog accepted; each earlier exit leaves
// the editor open with the input in place.
bool TFrmNewRemind::ExecuteOK()
{
    const TReminderEditorValues values = ReadControls();
    const TReminderInputProblem problem = CheckReminderInput(values);
    const std::string problemText = ReminderInputProblemText(problem);
    switch (problem) {
    case TReminderInputProblem::BlankCaption:
        ShowProblem(problemText, 0, edtCaption_, true);
        return false;
    case TReminderInputProblem::EndDateBeforeStart:
        ShowProblem(problemText, 1, recurrencePage_->EndDatePicker(), false);
        return false;
    case TReminderInputProblem::EndTimeNotAfterStart:
        ShowProblem(problemText, 1, recurrencePage_->EndTimeEdit(), false);
        return false;
    case TReminderInputProblem::NoWeekday:
        ShowProblem(problemText, 1, recurrencePage_, true);
        // Checks Monday, so that a second OK gets past this problem. The box is found by the
        // object name that the week page gives it.
        recurrencePage_->findChild<QCheckBox*>(QStringLiteral("chkWeek1"))->setChecked(true);
        return false;
    case TReminderInputProblem::None:
        break;
    }
    // The record is built again here because edits on the recurrence page may not have reached it.
    // A false answer or a missing next trigger means no firing lies ahead, and saving then needs
    // the user's consent.
    const bool built = ControlsToRecord();
    if ((!built || model_.Record().NextTrigger <= 0) &&
        !ConfirmWarning(this, QStringLiteral("提醒已经过期，是否继续？")))
        return false;
    // The default window is applied for the user, but OK stops here, so the replaced action can be
    // seen before it is saved.
    if (values.NeedConfirm && !HasDefaultReminderWindow(model_.Record().Actions)) {
        MsnMsgWarning(QStringLiteral("选择了提醒需要确认功能，提醒动作中必须包含默认提醒窗口！"));
        cbbActions_->setCurrentIndex(kDefaultWindowChoice);
        ApplyActionChoice(kDefaultWindowChoice);
        return false;
    }
    if (!Save())
        return false;
    accept();
    return true;
}

bool TFrmNewRemind::Save()
{
    // Another data directory means that another user's data is open, and saving would put this
    // reminder among it.
    if (db_.IsOpen() && db_.DataDir() != dataDir_) {
        MsnMsgWarning(QStringLiteral("打开此提醒的用户已经注销，提醒没有保存。"));
        return false;
    }
    // Saving works on a copy, so a failed attempt leaves the model's record as it was.
    TScheduleInfo record = model_.Record();
    try {
        // An answer of false is turned into an exception, so that it is reported in the same way
        // as an error from the store.
        if (!db_.Reminders().SaveReminder(model_.IsNew(), record))
            throw std::runtime_error("没有找到指定的记录！");
        // This comes before RefreshTodaySpecial: if that call throws, the model already knows that
        // the row exists.
        model_.MarkSaved(record);
        db_.Today().RefreshTodaySpecial(record, 0);
    } catch (const std::exception& error) {
        MsnMsgWarning(QStringLiteral("保存提醒数据出错：") + QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

namespace {

// Runs the editor modally. It belongs to its parent window, which may go while it runs (a page taken down as
// the session ends from the tray), so it lives on the heap and is let go only when it is still there.
bool RunEditor(TFrmNewRemind* created)
{
    const QPointer<TFrmNewRemind> editor(created);
    const bool accepted = editor->exec() == QDialog::Accepted;
    // If the parent has already destroyed the editor the pointer is null, and deleting null does
    // nothing.
    delete editor.data();
    return accepted;
}

} // namespace

// The editor is filled before it is run, because exec returns only when it closes. The result is
// true if the user saved.
bool NewReminder(QWidget* parent, TRemindDB& db, TActionManager& actions, int groupId)
{
    auto* editor = new TFrmNewRemind(db, actions, parent);
    editor->InitNewInGroup(groupId);
    return RunEditor(editor);
}

bool NewReminderFrom(QWidget* parent, TRemindDB& db, TActionManager& actions, const TScheduleInfo& info)
{
    auto* editor = new TFrmNewRemind(db, actions, parent);
    editor->InitNewFromRecord(info);
    return RunEditor(editor);
}

// The reminder is read from the store by its id. If that fails the error is shown and no editor is
// created.
bool EditReminder(QWidget* parent, TRemindDB& db, TActionManager& actions, int32_t id)
{
    TScheduleInfo info;
    try {
        db.Reminders().ReadReminderById(id, info);
    } catch (const std::exception& error) {
        MsnMsgWarning(QString::fromUtf8(error.what()));
        return false;
    }
    auto* editor = new TFrmNewRemind(db, actions, parent);
    editor->InitForEdit(info);
    return RunEditor(editor);
}

// The returned function holds references, so the database and the action manager must outlive it.
// It gives nullptr after a failed or refused opening, and the caller has to expect that.
RemindEditorFactory ReminderEditorFactory(TRemindDB& db, TActionManager& actions)
{
    return [&db, &actions](const TScheduleInfo& shown) -> QWidget* {
        // The pop-up shows the reminder as it was before it fired; the editor starts from the reminder as it
        // is now, so that OK keeps the firing.
        std::optional<TScheduleInfo> current;
        try {
            current = db.IsOpen() ? db.Today().CurrentRecord(shown.ID) : std::nullopt;
        } catch (const std::exception& error) {
            MsnMsgWarning(QString::fromUtf8(error.what()));
            return nullptr;
        }
        if (!current) {
            MsnMsgWarning(QStringLiteral("没有找到指定的记录！"));
            return nullptr;
        }
        // The password question comes before the editor exists, so a refusal leaves nothing to
        // take down.
        if (!GroupPasswordGate(db, PasswordPromptAsker(nullptr)).MayOpen(*current)) {
            return nullptr;
        }
        // This editor has no parent and is returned without being shown, so showing and deleting
        // it is up to the receiver. The non-modal setting replaces the window modality chosen in
        // the constructor.
        auto* editor = new TFrmNewRemind(db, actions);
        editor->setWindowModality(Qt::NonModal);
        editor->InitForEdit(*current);
        return editor;
    };
}

} // namespace almanest
