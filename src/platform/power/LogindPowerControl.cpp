// Power requests through systemd-logind over D-Bus (PowerOff, Reboot, Suspend, TerminateSession).
#include "platform/power/LogindPowerControl.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QVariantList>

namespace almanest {

namespace {

const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
// Long enough for the user to answer the authorisation prompt.
constexpr int kCallTimeoutMSecs = 120 * 1000;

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

PowerAnswer AnswerOf(const QDBusPendingCall& call)
{
    if (!call.isError())
        return {true, {}};
    const QDBusError error = call.error();
    return {false, (error.message().isEmpty() ? error.name() : error.message()).toStdString()};
}

} // namespace

LogindPowerControl::LogindPowerControl(QDBusConnection connection, QString service)
    : connection_(std::move(connection)), service_(std::move(service))
{
}

void LogindPowerControl::request(PowerAction action, bool /*force*/, AnswerHandler answered)
{
    // A connection that never reached the bus gives no pending call of its own: its failure is made one, so
    // that it is answered through the event loop as every other refusal.
    const QDBusPendingCall call = connection_.isConnected()
                                      ? connection_.asyncCall(MakeCall(service_, action), kCallTimeoutMSecs)
                                      : QDBusPendingCall::fromError(QDBusError(
                                            QDBusError::Disconnected, QStringLiteral("no D-Bus connection")));
    auto* watcher = new QDBusPendingCallWatcher(call, &pendingCalls_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, answered = std::move(answered)] {
                         watcher->deleteLater();
                         answered(AnswerOf(*watcher));
                     });
}

} // namespace almanest
