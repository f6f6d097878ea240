// The dialog "选择日期" of "创建日记": a month calendar set to today, OK and Cancel.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace almanest {

class TlkMonthCalendar;

class TFrmSelectDayBookTime : public QDialog {
    Q_OBJECT

public:
    explicit TFrmSelectDayBookTime(QWidget* parent = nullptr);

    TlkMonthCalendar* lkdtpDate() const { return lkdtpDate_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }

private:
    TlkMonthCalendar* lkdtpDate_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

// Asks for the day of a new diary page: its day key ("YYYYMMDD"), or empty when the user cancels.
QString SelectDaybookDate(QWidget* owner);

} // namespace almanest
