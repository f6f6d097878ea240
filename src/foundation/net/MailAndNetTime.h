// Mail and network time for the reminder actions and their dialogs: sending a plain-text mail by SMTP,
// testing an SMTP account, asking a time server for the time and setting the computer's clock from it.
// Every routine blocks its caller while it runs.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <chrono>
#include <string>
#include <string_view>

namespace almanest {

inline constexpr char SGetSntpTimeFailed[] = "Get SNTP Time failed!";
inline constexpr char SSetSystemTimeFailed[] = "Set system time failed!";

// The built-in time server, used when none is named: [Network] NetTimeServer of the program-wide settings.
inline constexpr std::string_view kNetTimeSection = "Network";
inline constexpr std::string_view kNetTimeServerKey = "NetTimeServer";
inline constexpr std::string_view kDefaultNetTimeServer = "pool.ntp.org";
// How long the time server is waited for.
inline constexpr std::chrono::milliseconds kSntpTimeLimit{3000};

// Sends a plain-text mail from `from` to the recipients of `to` (one or more addresses separated by "," or
// ";") through the SMTP server `host` (port 25 unless "host:port" names another), authenticating with user
// name and password when `useLogin` is set. True when the server accepted the mail; any failure gives false
// and a log entry that never contains the password.
bool SendMail(const std::string& to, const std::string& from, const std::string& subject,
              const std::string& body, const std::string& host, bool useLogin, const std::string& userName,
              const std::string& password);
// True when the SMTP server `host` accepts a connection and, with `useLogin`, the login.
bool TestSMTP(const std::string& host, bool useLogin, const std::string& userName,
              const std::string& password);

// The time server a name stands for: the name itself, or the built-in server when it is blank.
std::string NetTimeServerName(const std::string& server);
// The time of the server (port 123 unless "host:port" names another) as a local date-time. Raises ElkError
// SGetSntpTimeFailed when it gives no usable answer within 3 seconds.
TDateTime GetNetTime(const std::string& server);
// Sets the clock to the server's time through the installed clock setter and returns the offset applied
// (local time minus server time, in days). Raises ElkError, leaving the clock unchanged, when the server
// gives no usable answer or the clock cannot be set.
double AdjustTime(const std::string& server);

} // namespace almanest
