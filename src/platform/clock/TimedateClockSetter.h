// Sets the computer's clock through systemd's time service: org.freedesktop.timedate1.SetTime over D-Bus.
#pragma once

#include "foundation/calendar/SystemClockSetter.h"

#include <QDBusConnection>
#include <QString>
#include <optional>

namespace almanest {

class TimedateClockSetter : public SystemClockSetter {
public:
    // Talks to the service on the system bus, connected at the first call (after the application object
    // exists), or over `connection` (tests pass a private one).
    TimedateClockSetter() = default;
    explicit TimedateClockSetter(QDBusConnection connection);

    // Asks the service to set the clock, letting it ask the user for authorisation; false when it refuses
    // (for instance while automatic time synchronisation is on) or cannot be reached.
    bool SetLocalDateTime(TDateTime value) override;
    // The service's error message of the last refused call; empty after a success.
    const QString& LastError() const { return lastError_; }

private:
    std::optional<QDBusConnection> connection_;
    QString lastError_;
};

// The SetTime argument for a local wall-clock moment: microseconds since 1970-01-01 00:00 UTC.
qint64 TimedateMicroseconds(TDateTime localValue);

} // namespace almanest
