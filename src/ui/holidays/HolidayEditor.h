// The holiday editor "新建节日": the holiday's name, its kind of date (a day of a month, a week or a weekday
// of a month, or the month), solar or lunar, the first year, whether it is on, and its picture. It reads and
// writes one holiday line and refuses an empty name or the name of another holiday.
#pragma once

#include "foundation/reminders/HolidayLine.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace almanest {

class ImageList;

class TFrmNewHoliday : public QDialog {
    Q_OBJECT

public:
    // `images`: the holiday pictures offered after "无" (may be null).
    explicit TFrmNewHoliday(QWidget* owner = nullptr, const ImageList* images = nullptr);

    // Fills the fields from a line; raises ElkError "invalid holiday define" when it has no "=". The caption
    // read becomes the holiday's own name, which saving unchanged is allowed.
    void LoadFromLine(const std::string& line);
    void SetFields(const HolidayDefinition& holiday);
    HolidayDefinition Fields() const;
    // The line of the fields as the editor writes it.
    std::string HolidayLine() const { return HolidayLineText(Fields()); }

    QLineEdit* CaptionEdit() const { return caption_; }
    QComboBox* KindCombo() const { return kind_; }
    QCheckBox* LunarBox() const { return lunar_; }
    QComboBox* MonthCombo() const { return month_; }
    QSpinBox* DaySpin() const { return day_; }
    QComboBox* WeekCombo() const { return week_; }
    QComboBox* WeekDayCombo() const { return weekDay_; }
    QRadioButton* NoYearButton() const { return noYear_; }
    QRadioButton* YearButton() const { return withYear_; }
    QSpinBox* YearSpin() const { return year_; }
    QCheckBox* EnabledBox() const { return enabled_; }
    QComboBox* IconCombo() const { return icon_; }

public slots:
    // Closes with OK unless the name is empty or taken by another holiday (a message says which).
    void accept() override;

private:
    QWidget* MakeDateGroup();
    QWidget* MakeYearGroup();
    void ShowKindControls();
    bool NameRefused(const QString& message);

    QLineEdit* caption_;
    QComboBox* kind_;
    QCheckBox* lunar_;
    QComboBox* month_ = nullptr;
    QSpinBox* day_ = nullptr;
    QLabel* dayLabel_ = nullptr;
    QComboBox* week_ = nullptr;
    QLabel* weekLabel_ = nullptr;
    QComboBox* weekDay_ = nullptr;
    QRadioButton* noYear_ = nullptr;
    QRadioButton* withYear_ = nullptr;
    QSpinBox* year_ = nullptr;
    QCheckBox* enabled_;
    QComboBox* icon_;
    std::string ownCaption_;
};

// The editor for a new holiday, modal to its owner; on OK the new line and its state line, else false.
bool NewHoliday(QWidget* owner, const ImageList* images, std::string& line, std::string& stateLine);
// The editor filled from a line with "是否有效" set from `enabled`; on OK the changed line and its state line
// (the caption followed by "=1" or "=0"), else false. Raises ElkError for a line without "=".
bool EditHoliday(std::string& line, bool enabled, QWidget* owner, const ImageList* images,
                 std::string& stateLine);

} // namespace almanest
