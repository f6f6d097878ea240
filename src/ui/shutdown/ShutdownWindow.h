// The warning before a power action logs off, shuts down, restarts or suspends the machine: a modal countdown
// of 15 seconds that the user can cancel or confirm at once.
#pragma once

#include "platform/power/PowerControl.h"
#include "ui/shutdown/ShutdownCountdown.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace almanest {

class TFrmAct_Sys_Shutdown : public QDialog {
    Q_OBJECT

public:
    // `exitFlag` as for ShutdownSystem: 0 log off, 1 shut down, 2 restart, 3 stand-by. The countdown starts
    // at once.
    TFrmAct_Sys_Shutdown(PowerControl& power, int exitFlag, bool force, QWidget* parent = nullptr);

    // Whether the power request was made and accepted.
    bool exitAccepted() const { return exitAccepted_; }
    bool isCountingDown() const { return tmr_.isActive(); }

    QLabel* lblWarning() const { return lblWarning_; }
    QProgressBar* pb() const { return pb_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }

    // The countdown timer's handler, public so that tests drive the window without waiting.
    void tmrTimer();

    // Cancel, Esc: stops the countdown; nothing happens.
    void reject() override;

private:
    void btnOKClick();

    PowerControl& power_;
    int exitFlag_;
    bool force_;
    ShutdownCountdown countdown_;
    bool exitAccepted_ = false;
    QTimer tmr_;
    QLabel* lblWarning_;
    QProgressBar* pb_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

// Shows the countdown modally. True when it ended with the exit: OK, Enter or the end of the countdown, and
// the system accepted the power request. Cancel or Esc give false and nothing happens.
bool ConfirmSystemExit(PowerControl& power, int exitFlag, bool force);

} // namespace almanest
