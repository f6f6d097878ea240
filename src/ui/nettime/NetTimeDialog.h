// The network time dialog "网络对时": asks a time server for the time, shows how far the local clock is off
// and, on OK, sets the clock by that offset through the installed clock setter.
#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace almanest {

// The time servers offered, the configured default ([Network] NetTimeServer) first.
QStringList NetTimeServerChoices();

class TFrmAdjustNetTime : public QDialog {
    Q_OBJECT

public:
    // `settingFile` is the user's Setting.ini, which remembers the server of the last successful check
    // ([system] AdjustNetTimeServer); empty: nothing is remembered.
    explicit TFrmAdjustNetTime(std::string settingFile, QWidget* parent = nullptr);

    // Local time minus server time of the last successful check, in milliseconds; 0 before any.
    int64_t OffsetMSecs() const { return offsetMSecs_; }

    QComboBox* cbbServer() const { return cbbServer_; }
    QPushButton* btnAdjust() const { return btnAdjust_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }
    QLabel* lblNowTime() const { return lblNowTime_; }
    QLabel* lblNetTime() const { return lblNetTime_; }
    QLabel* lblInterval() const { return lblInterval_; }

    // "校对": asks the server in the field and shows the result.
    void CheckServer();

private:
    void Confirm();

    std::string settingFile_;
    int64_t offsetMSecs_ = 0;
    QComboBox* cbbServer_;
    QPushButton* btnAdjust_;
    QLabel* lblNowTime_;
    QLabel* lblNetTime_;
    QLabel* lblInterval_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

// The menu command "网络对时": shows the dialog modally for the logged-in user.
void ShowAdjustNetTimeDialog(QWidget* parent);

} // namespace almanest
