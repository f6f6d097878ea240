// The warning before a power action logs off, shuts down, restarts or suspends the machine: a modal countdown
// of 15 seconds that the user can cancel or confirm at once.
#pragma once

#include "platform/power/PowerControl.h"
#include "ui/shutdown/ShutdownCountdown.h"

#include <QDialog>
#include <QTimer>
#include <optional>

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

    // The system's answer to the power request; empty until it came.
    const std::optional<PowerAnswer>& answer() const { return answer_; }
    // Whether the power request was made and accepted.
    bool exitAccepted() const { return answer_ && answer_->accepted; }
    bool isCountingDown() const { return tmr_.isActive(); }
    // The request is out and the window waits, with its buttons off, for the system's answer.
    bool isAwaitingAnswer() const { return requestSent_ && !answer_; }

    QLabel* lblWarning() const { return lblWarning_; }
    QProgressBar* pb() const { return pb_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }

    // The countdown timer's handler, public so that tests drive the window without waiting.
    void tmrTimer();

    // Cancel, Esc: stops the countdown; nothing happens. Once the request is out it cannot be taken back, and
    // Esc does nothing.
    void reject() override;

private:
    // OK or the end of the countdown: sends the power request; the window closes with OK when the answer
    // comes.
    void btnOKClick();
    void takeAnswer(const PowerAnswer& answer);

    PowerControl& power_;
    int exitFlag_;
    bool force_;
    ShutdownCountdown countdown_;
    bool requestSent_ = false;
    std::optional<PowerAnswer> answer_;
    QTimer tmr_;
    QLabel* lblWarning_;
    QProgressBar* pb_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
};

// Shows the countdown modally. When it ends with the exit (OK, Enter or the end of the countdown) the power
// request goes out and the window stays, its loop running, until the system answers: the result is that
// answer. Cancel or Esc give no answer and nothing happens.
std::optional<PowerAnswer> ConfirmSystemExit(PowerControl& power, int exitFlag, bool force);

} // namespace almanest
