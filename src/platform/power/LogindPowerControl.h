// Power requests through systemd-logind over D-Bus (PowerOff, Reboot, Suspend, TerminateSession).
#pragma once

#include "platform/power/PowerControl.h"

#include <QDBusConnection>
#include <QString>

namespace almanest {

class LogindPowerControl : public PowerControl {
public:
    // The system bus and logind's well-known name; tests pass a peer connection and an empty service.
    explicit LogindPowerControl(QDBusConnection connection = QDBusConnection::systemBus(),
                                QString service = QStringLiteral("org.freedesktop.login1"));

    bool request(PowerAction action, bool force) override;

private:
    QDBusConnection connection_;
    QString service_;
};

} // namespace almanest
