// Power requests through systemd-logind over D-Bus (PowerOff, Reboot, Suspend, TerminateSession).
#pragma once

#include "platform/power/PowerControl.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace almanest {

class LogindPowerControl : public PowerControl {
public:
    // The system bus and logind's well-known name; tests pass a peer connection and an empty service.
    explicit LogindPowerControl(QDBusConnection connection = QDBusConnection::systemBus(),
                                QString service = QStringLiteral("org.freedesktop.login1"));

    // The call goes out without waiting; logind's reply, an error reply, a timeout or a missing bus becomes
    // the answer.
    void request(PowerAction action, bool force, AnswerHandler answered) override;

private:
    QDBusConnection connection_;
    QString service_;
    QObject pendingCalls_; // parent of the watchers of calls not yet answered
};

} // namespace almanest
