// The holiday editor.
#include "ui/holidays/HolidayEditor.h"

#include "foundation/text/StringRoutines.h"
#include "store/holidays/Holidays.h"
#include "ui/services/MessageBoxService.h"
#include "ui/widgets/ImageList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace almanest {

namespace {

// Builds the form for one holiday and converts between its widgets and a HolidayDefinition. A
// holiday line passes through LoadFromLine and SetFields into the widgets; Fields gathers them
// again for the text that is handed back. The combo boxes carry meaning by position, so the order
// of their entries is part of the data: the kind index is cast to and from HolidayKind, while
// month, week and weekday are the index plus one. NewHoliday and EditHoliday run the form modally
// and change the caller's strings only after accept has let the name through.
constexpr int kDefaultStartYear = 1978;

QComboBox* ComboOf(QWidget* parent, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->addItems(items);
    return combo;
}

} // namespace

// The entries of kind_ must stand in the order of the HolidayKind values, because the index is
// cast straight to the enum.
TFrmNewHoliday::TFrmNewHoliday(QWidget* owner, const ImageList* images)
    : QDialog(owner), caption_(new QLineEdit(this)),
      kind_(ComboOf(this, {"几月几日", "几月的第几周", "几月", "几月的第几个星期几"})),
      lunar_(new QCheckBox("农历节日", this)), enabled_(new QCheckBox("是否有效", this)),
      icon_(new QComboBox(this))
{
    setWindowTitle("新建节日");
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel("节日名称：", this));
    nameRow->addWidget(caption_);
    layout->addLayout(nameRow);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel("节日类型：", this));
    kindRow->addWidget(kind_);
    kindRow->addWidget(lunar_);
    layout->addLayout(kindRow);
    layout->addWidget(MakeDateGroup());
    layout->addWidget(MakeYearGroup());
    enabled_->setChecked(true);
    layout->addWidget(enabled_);
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(new QLabel("显示图标：", this));
    icon_->addItem("无");
    // Picture i lands at index i + 1, since "无" holds index 0; SetFields and Fields rely on that
    // shift. With null images "无" stays the only entry.
    for (int i = 0; images != nullptr && i < images->count(); ++i) {
        icon_->addItem(images->Icon(i), QString::number(i));
    }
    iconRow->addWidget(icon_);
    iconRow->addStretch();
    layout->addLayout(iconRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("确定");
    buttons->button(QDialogButtonBox::Cancel)->setText("取消");
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmNewHoliday::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFrmNewHoliday::reject);
    layout->addWidget(buttons);
    connect(kind_, &QComboBox::currentIndexChanged, this, &TFrmNewHoliday::ShowKindControls);
    // The first kind was selected before the connection existed, so no signal has set the
    // visibility yet. Both groups must be built by now, because ShowKindControls uses their
    // widgets.
    ShowKindControls();
}

QWidget* TFrmNewHoliday::MakeDateGroup()
{
    auto* group = new QGroupBox("发生于每年的", this);
    auto* row = new QHBoxLayout(group);
    month_ = ComboOf(group, {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月",
                             "十一月", "十二月"});
    day_ = new QSpinBox(group);
    day_->setRange(1, 31);
    dayLabel_ = new QLabel("日", group);
    // "最后一个" sits at index 4 and is therefore stored as week 5.
    week_ = ComboOf(group, {"第一个", "第二个", "第三个", "第四个", "最后一个"});
    weekLabel_ = new QLabel("星期", group);
    weekDay_ = ComboOf(group, {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期天"});
    for (QWidget* widget :
         std::initializer_list<QWidget*>{month_, day_, dayLabel_, week_, weekLabel_, weekDay_}) {
        row->addWidget(widget);
    }
    row->addStretch();
    return group;
}

QWidget* TFrmNewHoliday::MakeYearGroup()
{
    auto* group = new QGroupBox("开始年份：", this);
    auto* row = new QHBoxLayout(group);
    noYear_ = new QRadioButton("无", group);
    withYear_ = new QRadioButton(group);
    year_ = new QSpinBox(group);
    year_->setRange(1, 3000);
    year_->setValue(kDefaultStartYear);
    noYear_->setChecked(true);
    row->addWidget(noYear_);
    row->addWidget(withYear_);
    row->addWidget(year_);
    row->addWidget(new QLabel("年", group));
    row->addStretch();
    return group;
}

// The month stays visible for each kind. Hidden widgets keep their values, and Fields still reads
// them.
void TFrmNewHoliday::ShowKindControls()
{
    const auto kind = static_cast<HolidayKind>(kind_->currentIndex());
    day_->setVisible(kind == HolidayKind::MonthDay);
    dayLabel_->setVisible(kind == HolidayKind::MonthDay);
    week_->setVisible(kind == HolidayKind::MonthWeek || kind == HolidayKind::MonthWeekDay);
    weekLabel_->setVisible(kind == HolidayKind::MonthWeek);
    weekDay_->setVisible(kind == HolidayKind::MonthWeekDay);
}

void TFrmNewHoliday::LoadFromLine(const std::string& line)
{
    SetFields(ParseHolidayLine(line));
    // Read back from the field after SetFields has filled it, so accept compares like with like.
    // For a new holiday it stays empty.
    ownCaption_ = caption_->text().toStdString();
}

void TFrmNewHoliday::SetFields(const HolidayDefinition& holiday)
{
    caption_->setText(QString::fromStdString(holiday.Caption));
    kind_->setCurrentIndex(static_cast<int>(holiday.Kind));
    lunar_->setChecked(holiday.isLunar);
    // Stored numbers start at 1 and combo indexes at 0, so month 12 selects index 11. A 0 gives
    // index -1, which leaves the box without a selection, and Fields turns that back into 0.
    month_->setCurrentIndex(holiday.Month - 1);
    day_->setValue(holiday.Day);
    week_->setCurrentIndex(holiday.Week - 1);
    weekDay_->setCurrentIndex(holiday.WeekDay - 1);
    withYear_->setChecked(holiday.StartYear.has_value());
    // The buttons share a parent and exclude each other, so a checked withYear_ cannot be cleared
    // by itself; checking noYear_ is what clears it.
    noYear_->setChecked(!holiday.StartYear.has_value());
    year_->setValue(holiday.StartYear.value_or(kDefaultStartYear));
    enabled_->setChecked(holiday.Enabled);
    // With four pictures the box has five entries: picture 3 selects index 4, while picture 4
    // would need index 5 and falls back to "无".
    icon_->setCurrentIndex(holiday.Icon && *holiday.Icon + 1 < icon_->count() ? *holiday.Icon + 1 : 0);
}

HolidayDefinition TFrmNewHoliday::Fields() const
{
    HolidayDefinition holiday;
    holiday.Kind = static_cast<HolidayKind>(kind_->currentIndex());
    holiday.Month = month_->currentIndex() + 1;
    holiday.Day = day_->value();
    holiday.Week = week_->currentIndex() + 1;
    holiday.WeekDay = weekDay_->currentIndex() + 1;
    holiday.Caption = caption_->text().toStdString();
    holiday.isLunar = lunar_->isChecked();
    // The spin box holds a number even when "无" is chosen, so the radio button alone decides
    // whether a start year is stored.
    if (withYear_->isChecked()) {
        holiday.StartYear = year_->value();
    }
    holiday.Enabled = enabled_->isChecked();
    if (icon_->currentIndex() > 0) {
        holiday.Icon = icon_->currentIndex() - 1;
    }
    return holiday;
}

bool TFrmNewHoliday::NameRefused(const QString& message)
{
    MessageBoxes().show(
        {this, windowTitle(), message, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
    caption_->setFocus();
    return true;
}

void TFrmNewHoliday::accept()
{
    const std::string caption = caption_->text().toStdString();
    if (caption_->text().trimmed().isEmpty()) {
        NameRefused("请输入节日名称！");
        return;
    }
    // The holiday's own name is exempt, otherwise editing only its date would be refused as a
    // duplicate of itself.
    if (caption != ownCaption_ && HolidayStateIndex(g_HolidayStates, caption)) {
        NameRefused("节日名称已经存在，请输入其它名称！");
        return;
    }
    QDialog::accept();
}

bool NewHoliday(QWidget* owner, const ImageList* images, std::string& line, std::string& stateLine)
{
    TFrmNewHoliday editor(owner, images);
    editor.setWindowModality(Qt::WindowModal);
    if (editor.exec() != QDialog::Accepted) {
        return false;
    }
    line = editor.HolidayLine();
    stateLine = HolidayStateLine(line);
    return true;
}

bool EditHoliday(std::string& line, bool enabled, QWidget* owner, const ImageList* images,
                 std::string& stateLine)
{
    TFrmNewHoliday editor(owner, images);
    editor.LoadFromLine(line);
    // Must follow LoadFromLine, which sets the box from the line; the caller's value has to win,
    // as it may be a tick not yet written to the line.
    editor.EnabledBox()->setChecked(enabled);
    editor.setWindowModality(Qt::WindowModal);
    if (editor.exec() != QDialog::Accepted) {
        return false;
    }
    line = editor.HolidayLine();
    stateLine = HolidayStateLine(line);
    return true;
}

} // namespace almanest
