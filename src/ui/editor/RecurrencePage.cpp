// The reminder editor's recurrence page: its controls and the values they hold.
#include "ui/editor/RecurrencePage.h"

#include "ui/monthcalendar/DatePicker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace almanest {
namespace {

// Builds the controls for a repeating reminder and converts between them and a plain
// TRecurrenceValues. The constructor creates the kind row, the stacked week, month and year pages
// and the range group, then connects signals, so that a change of choice runs ShowKind or
// EnableChoices to adapt what is visible and enabled. Values reads the controls and SetValues
// writes them back by position: a combo index or a button id is the number handed over, so the
// order of the word lists is part of the data. The start date and time have pickers here but are
// not among those values.
const QStringList kOrdinalWords{"第一个", "第二个", "第三个", "第四个", "最后一个"};
const QStringList kWeekdayWords{"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期天"};
const QStringList kMonthWords{"一月", "二月", "三月", "四月", "五月",   "六月",
                              "七月", "八月", "九月", "十月", "十一月", "十二月"};

// These numbers follow the order in which the constructor adds the pages to jvplRepeat_. ShowKind
// selects a page by them, so the two orders have to change together.
enum RepeatPage { kWeekPage = 0, kMonthPage = 1, kYearPage = 2 };

template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The range starts at 1, so a count or day of 0 cannot be entered. A value set later outside 1 to
// maximum is pulled to the nearer end, for example 0 to 1.
QSpinBox* MakeSpin(QWidget* parent, const char* name, int maximum, int value)
{
    auto* spin = Named(new QSpinBox(parent), name);
    spin->setRange(1, maximum);
    spin->setValue(value);
    return spin;
}

// Adding items to an empty combo box makes the first one current, so the index starts at 0 and not
// at -1.
QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = Named(new QComboBox(parent), name);
    combo->addItems(items);
    return combo;
}

QTimeEdit* MakeTimeEdit(QWidget* parent, const char* name, QTime time)
{
    auto* edit = Named(new QTimeEdit(parent), name);
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    edit->setTime(time);
    return edit;
}

// The trailing stretch takes the spare width and keeps the widgets packed at the left. The row has
// no parent yet; the outer layout it is added to takes ownership.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addStretch();
    return row;
}

} // namespace

// Milliseconds are passed as 0, so the result has whole seconds, like the HH:mm:ss display.
TDateTime TimeEditValue(const QTimeEdit& edit)
{
    const QTime time = edit.time();
    return EncodeTime(time.hour(), time.minute(), time.second(), 0);
}

// The decoded milliseconds are dropped. QTimeEdit emits timeChanged only if the new time differs
// from the one it holds, which lets two linked time controls settle instead of calling each other
// endlessly.
void SetTimeEditValue(QTimeEdit& edit, TDateTime timeOfDay)
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    DecodeTime(timeOfDay, hour, minute, second, millisecond);
    edit.setTime(QTime(hour, minute, second));
}

// Order matters: kinds_ must exist before MakeKindRow fills it, and jvplRepeat_ before the page
// builders use it as parent. Signals are connected after the building because ShowKind and
// EnableChoices touch controls from several pages.
TRecurrencePage::TRecurrencePage(QWidget* parent)
    : QWidget(parent),
      chkIsRecurring_(
          Named(new QCheckBox(QStringLiteral("此提醒会按规律重复发生(循环提醒)"), this), "chkIsRecurring")),
      pnlRecurring_(Named(new QWidget(this), "pnlRecurring")), kinds_(new QButtonGroup(this))
{
    auto* panel = new QVBoxLayout(pnlRecurring_);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(MakeKindRow());
    jvplRepeat_ = Named(new QStackedWidget(pnlRecurring_), "jvplRepeat");
    jvplRepeat_->addWidget(MakeWeekPage());
    jvplRepeat_->addWidget(MakeMonthPage());
    jvplRepeat_->addWidget(MakeYearPage());
    panel->addWidget(jvplRepeat_);
    panel->addWidget(MakeRangeGroup());
    panel->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkIsRecurring_);
    layout->addWidget(pnlRecurring_);
    // Matches the unchecked box at the start; from then on the toggled handler keeps box and panel
    // in step.
    pnlRecurring_->setVisible(false);

    connect(chkIsRecurring_, &QCheckBox::toggled, this, [this](bool on) {
        pnlRecurring_->setVisible(on);
        emit recurringToggled();
    });
    // idClicked comes from a user's click and not from setChecked. SetValues can therefore change
    // the kind without sending kindClicked, whose handler in the editor calls SetValues itself.
    connect(kinds_, &QButtonGroup::idClicked, this, [this](int kind) {
        ShowKind();
        emit kindClicked(kind);
    });
    // Unlike idClicked, toggled also fires when SetValues changes a button, so a loaded lunar
    // choice reaches the date pickers as well.
    for (QRadioButton* calendar : {rbMonthLunarDate_, rbMonthSolarDate_, rbYearLunarDate_, rbYearSolarDate_})
        connect(calendar, &QRadioButton::toggled, this, [this] { ShowKind(); });
    for (QRadioButton* choice : {rbMonthDay_, rbMonthWeek_, rbYearDay_, rbYearWeek_, rbEndKind_None_,
                                 rbEndKind_TriggerCount_, rbEndKind_Date_})
        connect(choice, &QRadioButton::toggled, this, [this] { EnableChoices(); });
    // This raises no idClicked, which is why ShowKind is called by hand below. It also gives
    // checkedId a real kind before ShowKind first reads it.
    kinds_->button(srkYearly)->setChecked(true);
    ShowKind();
    EnableChoices();
}

// The kind is the button's id in kinds_, and kind - 1 picks its name, text and column. This needs
// the kinds to run from 1 without gaps in the order minute, hour, day, week, month, year.
QWidget* TRecurrencePage::MakeKindRow()
{
    auto* box = new QWidget(pnlRecurring_);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    static const char* const kNames[] = {"rbTypeMinute", "rbTypeHour",  "rbTypeDay",
                                         "rbTypeWeek",   "rbTypeMonth", "rbTypeYear"};
    static const char* const kTexts[] = {"分(&M)", "小时(&H)", "天(&D)", "周(&W)", "月(&M)", "年(&Y)"};
    for (int kind = srkMinute; kind <= srkYearly; ++kind) {
        auto* radio = Named(new QRadioButton(QString::fromUtf8(kTexts[kind - 1]), box), kNames[kind - 1]);
        kinds_->addButton(radio, kind);
        grid->addWidget(radio, 0, kind - 1);
    }
    seRecurringCount_ = MakeSpin(box, "seRecurringCount", 9999, 1);
    // The text stays empty here; ShowKind writes the unit of the chosen kind, so that with a count
    // of 2 the row reads 每 2 周提醒.
    lblRepeat2_ = Named(new QLabel(box), "lblRepeat2");
    auto* every = new QLabel(QStringLiteral("每(&A)"), box);
    // The buddy makes the label's Alt+A move the focus to the spin box.
    every->setBuddy(seRecurringCount_);
    auto* repeat = Row({every, seRecurringCount_, lblRepeat2_});
    grid->addLayout(repeat, 1, 0, 1, 6);
    return box;
}

// Index 0 is Monday and 6 is Sunday, while the object names count from 1: chkWeek1 is chkWeek_[0].
// Values and SetValues use the same index for Weekdays.
QWidget* TRecurrencePage::MakeWeekPage()
{
    auto* group = new QGroupBox(QStringLiteral("提醒于此周的："), jvplRepeat_);
    auto* grid = new QGridLayout(group);
    static const char* const kNames[] = {"chkWeek1", "chkWeek2", "chkWeek3", "chkWeek4",
                                         "chkWeek5", "chkWeek6", "chkWeek7"};
    static const char* const kTexts[] = {"星期一", "星期二", "星期三", "星期四",
                                         "星期五", "星期六", "星期日"};
    for (int day = 0; day < 7; ++day) {
        chkWeek_[day] = Named(new QCheckBox(QString::fromUtf8(kTexts[day]), group), kNames[day]);
        // Four boxes fill a row: day 3 goes to row 0, column 3, and day 4 to row 1, column 0.
        grid->addWidget(chkWeek_[day], day / 4, day % 4);
    }
    // With Monday checked, a new weekly series passes the check at OK that asks for at least one
    // weekday.
    chkWeek_[0]->setChecked(true);
    return group;
}

QWidget* TRecurrencePage::MakeMonthPage()
{
    auto* group = new QGroupBox(QStringLiteral("提醒于此月的："), jvplRepeat_);
    rbMonthDay_ = Named(new QRadioButton(QStringLiteral("第"), group), "rbMonthDay");
    seMonthDay_ = MakeSpin(group, "seMonthDay", 31, 1);
    rbMonthWeek_ = Named(new QRadioButton(QStringLiteral("第 "), group), "rbMonthWeek");
    cbbMonthTimes_ = MakeList(group, "cbbMonthTimes", kOrdinalWords);
    cbbMonthWeek_ = MakeList(group, "cbbMonthWeek", kWeekdayWords);
    rbMonthLunarDate_ = Named(new QRadioButton(QStringLiteral("农历(&L)"), group), "rbMonthLunarDate");
    rbMonthSolarDate_ = Named(new QRadioButton(QStringLiteral("公历(&I)"), group), "rbMonthSolarDate");
    // The page does not handle this button's click. The editor connects to it through
    // SelectMonthButton and keeps the chosen months in its model.
    btnSelectMonth_ = Named(new QPushButton(QStringLiteral("月份选择"), group), "btnSelectMonth");
    // The four radio buttons share one parent, so on their own Qt would let just one of them be
    // checked. Two groups keep the day choice and the calendar choice independent.
    auto* dayChoice = new QButtonGroup(group);
    dayChoice->addButton(rbMonthDay_);
    dayChoice->addButton(rbMonthWeek_);
    auto* calendar = new QButtonGroup(group);
    calendar->addButton(rbMonthLunarDate_);
    calendar->addButton(rbMonthSolarDate_);
    rbMonthDay_->setChecked(true);
    rbMonthSolarDate_->setChecked(true);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(Row({rbMonthDay_, seMonthDay_, new QLabel(QStringLiteral("天"), group)}));
    layout->addLayout(Row({rbMonthWeek_, cbbMonthTimes_, cbbMonthWeek_}));
    layout->addLayout(Row({rbMonthLunarDate_, rbMonthSolarDate_, btnSelectMonth_}));
    return group;
}

// The two month lists belong to different choices: cbbYearDay_ goes with a numbered day,
// cbbYearWeekMonth_ with an ordinal weekday, and their indexes travel in separate fields. Index 0
// is January in both.
QWidget* TRecurrencePage::MakeYearPage()
{
    auto* group = new QGroupBox(QStringLiteral("提醒于此年的："), jvplRepeat_);
    rbYearDay_ = Named(new QRadioButton(group), "rbYearDay");
    cbbYearDay_ = MakeList(group, "cbbYearDay", kMonthWords);
    seYearDay_ = MakeSpin(group, "seYearDay", 31, 1);
    rbYearWeek_ = Named(new QRadioButton(group), "rbYearWeek");
    cbbYearWeekMonth_ = MakeList(group, "cbbYearWeekMonth", kMonthWords);
    cbbYearWeekTimes_ = MakeList(group, "cbbYearWeekTimes", kOrdinalWords);
    cbbYearWeek_ = MakeList(group, "cbbYearWeek", kWeekdayWords);
    rbYearLunarDate_ = Named(new QRadioButton(QStringLiteral("农历(&L)"), group), "rbYearLunarDate");
    rbYearSolarDate_ = Named(new QRadioButton(QStringLiteral("公历(&I)"), group), "rbYearSolarDate");
    auto* dayChoice = new QButtonGroup(group);
    dayChoice->addButton(rbYearDay_);
    dayChoice->addButton(rbYearWeek_);
    auto* calendar = new QButtonGroup(group);
    calendar->addButton(rbYearLunarDate_);
    calendar->addButton(rbYearSolarDate_);
    rbYearDay_->setChecked(true);
    rbYearSolarDate_->setChecked(true);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(Row({rbYearDay_, cbbYearDay_, seYearDay_, new QLabel(QStringLiteral("日"), group)}));
    layout->addLayout(Row({rbYearWeek_, cbbYearWeekMonth_, cbbYearWeekTimes_, cbbYearWeek_}));
    layout->addLayout(Row({rbYearLunarDate_, rbYearSolarDate_}));
    return group;
}

QWidget* TRecurrencePage::MakeRangeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("重复范围"), pnlRecurring_);
    lkdpkStartDate_ = Named(new TlkDatePicker(group), "lkdpkStartDate");
    dtpStartTime_ = MakeTimeEdit(group, "dtpStartTime", QTime(0, 0, 0));
    rbEndKind_None_ = Named(new QRadioButton(QStringLiteral("无结束日期"), group), "rbEndKind_None");
    rbEndKind_TriggerCount_ =
        Named(new QRadioButton(QStringLiteral("重复(&F)："), group), "rbEndKind_TriggerCount");
    seEndCount_ = MakeSpin(group, "seEndCount", 9999, 1);
    rbEndKind_Date_ = Named(new QRadioButton(QStringLiteral("结束日期："), group), "rbEndKind_Date");
    lkdpkEndDate_ = Named(new TlkDatePicker(group), "lkdpkEndDate");
    // Starting from the last second of the day lets the end date count as a whole day until an
    // earlier time is entered.
    dtpEndTime_ = MakeTimeEdit(group, "dtpEndTime", QTime(23, 59, 59));
    auto* endChoice = new QButtonGroup(group);
    for (QRadioButton* radio : {rbEndKind_None_, rbEndKind_TriggerCount_, rbEndKind_Date_})
        endChoice->addButton(radio);
    rbEndKind_None_->setChecked(true);
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("开始日期："), group), 0, 0);
    grid->addLayout(Row({lkdpkStartDate_, dtpStartTime_}), 0, 1);
    grid->addWidget(rbEndKind_None_, 1, 0);
    grid->addWidget(rbEndKind_TriggerCount_, 2, 0);
    grid->addLayout(Row({seEndCount_, new QLabel(QStringLiteral("次后结束"), group)}), 2, 1);
    grid->addWidget(rbEndKind_Date_, 3, 0);
    grid->addLayout(Row({lkdpkEndDate_, dtpEndTime_}), 3, 1);
    return group;
}

// Hidden and disabled controls are read too, so settings made for one kind survive a switch to
// another. The receiver has to look at Kind, EndKind and the ByWeekday flags to know which fields
// count.
TRecurrenceValues TRecurrencePage::Values() const
{
    TRecurrenceValues values;
    values.Recurring = chkIsRecurring_->isChecked();
    // checkedId is -1 when no button is checked; that becomes 0, which is none of the button ids.
    values.Kind = std::max(kinds_->checkedId(), 0);
    values.Count = seRecurringCount_->value();
    for (std::size_t day = 0; day < chkWeek_.size(); ++day)
        values.Weekdays[day] = chkWeek_[day]->isChecked();
    values.MonthByWeekday = rbMonthWeek_->isChecked();
    values.MonthDay = seMonthDay_->value();
    values.MonthTimes = cbbMonthTimes_->currentIndex();
    values.MonthWeek = cbbMonthWeek_->currentIndex();
    values.MonthLunar = rbMonthLunarDate_->isChecked();
    values.YearByWeekday = rbYearWeek_->isChecked();
    values.YearMonth = cbbYearDay_->currentIndex();
    values.YearDay = seYearDay_->value();
    values.YearWeekMonth = cbbYearWeekMonth_->currentIndex();
    values.YearWeekTimes = cbbYearWeekTimes_->currentIndex();
    values.YearWeek = cbbYearWeek_->currentIndex();
    values.YearLunar = rbYearLunarDate_->isChecked();
    values.EndKind = rbEndKind_Date_->isChecked()           ? sekDate
                     : rbEndKind_TriggerCount_->isChecked() ? sekTriggerCount
                                                            : sekNone;
    values.EndCount = seEndCount_->value();
    values.EndDate = lkdpkEndDate_->Date();
    values.EndTimeOfDay = TimeEditValue(*dtpEndTime_);
    return values;
}

// Changing buttons here fires toggled, so ShowKind and EnableChoices can run midway while other
// controls still hold old values. The two calls at the end settle the page, also when nothing
// toggled and no signal came.
void TRecurrencePage::SetValues(const TRecurrenceValues& values)
{
    chkIsRecurring_->setChecked(values.Recurring);
    // button returns null for an id outside the six kinds, such as 0; the kind selected before
    // then stays.
    if (QAbstractButton* kind = kinds_->button(values.Kind))
        kind->setChecked(true);
    seRecurringCount_->setValue(values.Count);
    for (std::size_t day = 0; day < chkWeek_.size(); ++day)
        chkWeek_[day]->setChecked(values.Weekdays[day]);
    (values.MonthByWeekday ? rbMonthWeek_ : rbMonthDay_)->setChecked(true);
    seMonthDay_->setValue(values.MonthDay);
    cbbMonthTimes_->setCurrentIndex(values.MonthTimes);
    cbbMonthWeek_->setCurrentIndex(values.MonthWeek);
    (values.MonthLunar ? rbMonthLunarDate_ : rbMonthSolarDate_)->setChecked(true);
    (values.YearByWeekday ? rbYearWeek_ : rbYearDay_)->setChecked(true);
    cbbYearDay_->setCurrentIndex(values.YearMonth);
    seYearDay_->setValue(values.YearDay);
    cbbYearWeekMonth_->setCurrentIndex(values.YearWeekMonth);
    cbbYearWeekTimes_->setCurrentIndex(values.YearWeekTimes);
    cbbYearWeek_->setCurrentIndex(values.YearWeek);
    (values.YearLunar ? rbYearLunarDate_ : rbYearSolarDate_)->setChecked(true);
    (values.EndKind == sekDate           ? rbEndKind_Date_
     : values.EndKind == sekTriggerCount ? rbEndKind_TriggerCount_
                                         : rbEndKind_None_)
        ->setChecked(true);
    seEndCount_->setValue(values.EndCount);
    // For the other end kinds EndDate is passed over and the picker keeps the date it had.
    if (values.EndKind == sekDate)
        lkdpkEndDate_->SetDate(values.EndDate);
    SetTimeEditValue(*dtpEndTime_, values.EndTimeOfDay);
    ShowKind();
    EnableChoices();
}

void TRecurrencePage::ShowKind()
{
    static const char* const kUnitWords[] = {"分钟", "小时", "天", "周", "月", "年"};
    const int kind = kinds_->checkedId();
    // Kinds are compared by their order: minute, hour and day lie below srkWeekly and have no
    // page. The stack is then hidden, but its controls keep their values.
    const bool hasPage = kind >= srkWeekly;
    jvplRepeat_->setVisible(hasPage);
    if (hasPage)
        jvplRepeat_->setCurrentIndex(kind == srkWeekly    ? kWeekPage
                                     : kind == srkMonthly ? kMonthPage
                                                          : kYearPage);
    // With no button checked kind is -1, and this guard keeps kind - 1 from reaching in front of
    // the array.
    if (kind >= srkMinute)
        lblRepeat2_->setText(QString::fromUtf8(kUnitWords[kind - 1]) + QStringLiteral("提醒"));
    const bool lunar = IsLunarRecurrence(Values());
    lkdpkStartDate_->SetShowLunarCalendar(lunar);
    lkdpkEndDate_->SetShowLunarCalendar(lunar);
    dtpStartTime_->setVisible(KindHasTimeOfDay(kind));
    dtpEndTime_->setVisible(KindHasTimeOfDay(kind));
}

// Disabling a control blocks input but leaves its value, so switching a choice back brings the
// earlier entry up again.
void TRecurrencePage::EnableChoices()
{
    seMonthDay_->setEnabled(rbMonthDay_->isChecked());
    cbbMonthTimes_->setEnabled(rbMonthWeek_->isChecked());
    cbbMonthWeek_->setEnabled(rbMonthWeek_->isChecked());
    cbbYearDay_->setEnabled(rbYearDay_->isChecked());
    seYearDay_->setEnabled(rbYearDay_->isChecked());
    for (QComboBox* combo : {cbbYearWeekMonth_, cbbYearWeekTimes_, cbbYearWeek_})
        combo->setEnabled(rbYearWeek_->isChecked());
    seEndCount_->setEnabled(rbEndKind_TriggerCount_->isChecked());
    lkdpkEndDate_->setEnabled(rbEndKind_Date_->isChecked());
    dtpEndTime_->setEnabled(rbEndKind_Date_->isChecked());
}

} // namespace almanest
