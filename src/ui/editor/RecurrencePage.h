// The reminder editor's second page "循环设置": recurrence kind and step, the weekday, month and year
// patterns, the start of the series and its end. Its controls carry the names the tests look them up by.
#pragma once

#include "ui/editor/RecurrenceControls.h"

#include <QWidget>
#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;

namespace almanest {

class TlkDatePicker;

class TRecurrencePage : public QWidget {
    Q_OBJECT

public:
    explicit TRecurrencePage(QWidget* parent = nullptr);

    TRecurrenceValues Values() const;
    // Shows the values; the start date and time are set apart (they follow the first page).
    void SetValues(const TRecurrenceValues& values);

    TlkDatePicker* StartDatePicker() const { return lkdpkStartDate_; }
    QTimeEdit* StartTimeEdit() const { return dtpStartTime_; }
    TlkDatePicker* EndDatePicker() const { return lkdpkEndDate_; }
    QTimeEdit* EndTimeEdit() const { return dtpEndTime_; }
    QPushButton* SelectMonthButton() const { return btnSelectMonth_; }

signals:
    // A kind radio was clicked (not set by the program).
    void kindClicked(int kind);
    void recurringToggled();

private:
    QWidget* MakeKindRow();
    QWidget* MakeWeekPage();
    QWidget* MakeMonthPage();
    QWidget* MakeYearPage();
    QWidget* MakeRangeGroup();
    // Page list, unit label, lunar display of the pickers and time pickers by the current kind.
    void ShowKind();
    void EnableChoices();

    QCheckBox* chkIsRecurring_;
    QWidget* pnlRecurring_;
    QButtonGroup* kinds_;
    QSpinBox* seRecurringCount_;
    QLabel* lblRepeat2_;
    QStackedWidget* jvplRepeat_;
    std::array<QCheckBox*, 7> chkWeek_{};
    QRadioButton* rbMonthDay_;
    QSpinBox* seMonthDay_;
    QRadioButton* rbMonthWeek_;
    QComboBox* cbbMonthTimes_;
    QComboBox* cbbMonthWeek_;
    QRadioButton* rbMonthLunarDate_;
    QRadioButton* rbMonthSolarDate_;
    QPushButton* btnSelectMonth_;
    QRadioButton* rbYearDay_;
    QComboBox* cbbYearDay_;
    QSpinBox* seYearDay_;
    QRadioButton* rbYearWeek_;
    QComboBox* cbbYearWeekMonth_;
    QComboBox* cbbYearWeekTimes_;
    QComboBox* cbbYearWeek_;
    QRadioButton* rbYearLunarDate_;
    QRadioButton* rbYearSolarDate_;
    TlkDatePicker* lkdpkStartDate_;
    QTimeEdit* dtpStartTime_;
    QRadioButton* rbEndKind_None_;
    QRadioButton* rbEndKind_TriggerCount_;
    QSpinBox* seEndCount_;
    QRadioButton* rbEndKind_Date_;
    TlkDatePicker* lkdpkEndDate_;
    QTimeEdit* dtpEndTime_;
};

// A time picker's value as the time of day of a TDateTime, and back.
TDateTime TimeEditValue(const QTimeEdit& edit);
void SetTimeEditValue(QTimeEdit& edit, TDateTime timeOfDay);

} // namespace almanest
