// Power requests through systemd-logind over D-Bus (PowerOff, Reboot, Suspend, TerminateSession).
#include "platform/power/LogindPowerControl.h"

#include <QDBusMessage>
#include <QVariantList>

namespace almanest {

namespace {

const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");

// Logind ends the session's programs itself, so "force" has no separate form here. Interactive requests let
// polkit ask the user for authorisation where the system's policy wants that.
QDBusMessage MakeCall(const QString& service, PowerAction action)
{
    if (action == PowerAction::LogOff) {
        auto message =
            QDBusMessage::createMethodCall(service, kManagerPath, kManagerInterface, "TerminateSession");
        // The empty session name stands for the caller's own session.
        message << QString();
        return message;
    }
    const char* method = action == PowerAction::PowerOff ? "PowerOff"
                         : action == PowerAction::Reboot ? "Reboot"
                                                         : "Suspend";
    auto message = QDBusMessage::createMethodCall(service, kManagerPath, kManagerInterface, method);
    message << true; // interactive
    return message;
}

} // namespace

LogindPowerControl::LogindPowerControl(QDBusConnection connection, QString service)
    : connection_(std::move(connection)), service_(std::move(service))
{
}

bool LogindPowerControl::request(PowerAction action, bool /*force*/)
{
    if (!connection_.isConnected())
        return false;
    const QDBusMessage reply = connection_.call(MakeCall(service_, action));
    return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace almanest
