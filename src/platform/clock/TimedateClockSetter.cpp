// Sets the computer's clock through systemd's time service: org.freedesktop.timedate1.SetTime over D-Bus.
#include "platform/clock/TimedateClockSetter.h"

#include <QDBusMessage>
#include <chrono>

namespace almanest {
namespace {

// Turns a local moment into one D-Bus call and its reply into a bool and lastError_. The bus
// connection is either given at construction or opened at the first call, and is then kept for
// later ones.
const QString kService = QStringLiteral("org.freedesktop.timedate1");
const QString kPath = QStringLiteral("/org/freedesktop/timedate1");
const QString kInterface = QStringLiteral("org.freedesktop.timedate1");
// Long enough for the user to answer the authorisation prompt.
constexpr int kCallTimeoutMSecs = 120 * 1000;

} // namespace

TimedateClockSetter::TimedateClockSetter(QDBusConnection connection) : connection_(std::move(connection)) {}

bool TimedateClockSetter::SetLocalDateTime(TDateTime value)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("SetTime"));
    // False makes the number an absolute time; true would make it an offset to the present clock.
    const bool relative = false;
    const bool interactive = true;
    call << TimedateMicroseconds(value) << relative << interactive;
    call.setInteractiveAuthorizationAllowed(true);
    if (!connection_) {
        connection_ = QDBusConnection::systemBus();
    }
    // Blocks the calling thread until the service replies or the timeout runs out, which also
    // comes back as an error reply.
    const QDBusMessage reply = connection_->call(call, QDBus::Block, kCallTimeoutMSecs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // An error may carry no text, but its name still tells the kind.
        lastError_ = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return false;
    }
    lastError_.clear();
    return true;
}

qint64 TimedateMicroseconds(TDateTime localValue)
{
    using namespace std::chrono;
    return duration_cast<microseconds>(DateTimeToSystemTime(localValue).time_since_epoch()).count();
}

} // namespace almanest
