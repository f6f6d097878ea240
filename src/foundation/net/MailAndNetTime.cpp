// Mail and network time: the routines of the actions built on the SMTP and SNTP clients.
#include "foundation/net/MailAndNetTime.h"

#include "foundation/calendar/SystemClockSetter.h"
#include "foundation/net/HostPort.h"
#include "foundation/net/MailMessage.h"
#include "foundation/net/SmtpClient.h"
#include "foundation/net/SntpClient.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/LibraryError.h"

#include <optional>

namespace almanest {
namespace {

// Turns the login fields of a caller into an account, or nothing when `host` does not parse. The
// time limit and the certificate file keep the defaults of SmtpAccount.
std::optional<SmtpAccount> AccountOf(const std::string& host, bool useLogin, const std::string& userName,
                                     const std::string& password)
{
    const std::optional<HostPort> server = ParseHostPort(host, kSmtpPort);
    if (!server) {
        return std::nullopt;
    }
    return SmtpAccount{*server, useLogin, userName, password};
}

// Returns false so that a caller can log and fail in one expression; `what` goes to the log as it
// stands, so it must not hold a password.
bool Failed(std::string_view what)
{
    WriteLog(what, llError);
    return false;
}

} // namespace

bool SendMail(const std::string& to, const std::string& from, const std::string& subject,
              const std::string& body, const std::string& host, bool useLogin, const std::string& userName,
              const std::string& password)
{
    const std::optional<SmtpAccount> account = AccountOf(host, useLogin, userName, password);
    if (!account) {
        return Failed("Sending mail failed: no SMTP server");
    }
    const std::optional<MailAddress> sender = ParseMailAddress(from);
    const std::optional<std::vector<MailAddress>> recipients = ParseMailAddressList(to);
    // An absent list means that an item did not parse, an empty one that `to` named nobody;
    // neither may reach the server.
    if (!sender || !recipients || recipients->empty()) {
        return Failed("Sending mail failed: the sender or a recipient is no mail address");
    }
    // The server gets bare addresses for delivery, while the display names appear only in the
    // headers that ComposeMail writes.
    std::vector<std::string> envelopeRecipients;
    for (const MailAddress& recipient : *recipients) {
        envelopeRecipients.push_back(recipient.address);
    }
    const std::string message = ComposeMail({*sender, *recipients, subject, body}, Now());
    const SmtpOutcome outcome = SmtpSendMail(*account, sender->address, envelopeRecipients, message);
    // The right side runs only after a failure, so a delivered mail leaves no entry here.
    return outcome.succeeded || Failed("Sending mail through " + host + " failed: " + outcome.error);
}

bool TestSMTP(const std::string& host, bool useLogin, const std::string& userName,
              const std::string& password)
{
    const std::optional<SmtpAccount> account = AccountOf(host, useLogin, userName, password);
    if (!account) {
        return Failed("SMTP test failed: no SMTP server");
    }
    const SmtpOutcome outcome = SmtpCheckAccount(*account);
    return outcome.succeeded || Failed("SMTP test of " + host + " failed: " + outcome.error);
}

std::string NetTimeServerName(const std::string& server)
{
    if (server.find_first_not_of(" \t") != std::string::npos) {
        return server;
    }
    return IniReadString(kNetTimeSection, kNetTimeServerKey, kDefaultNetTimeServer);
}

TDateTime GetNetTime(const std::string& server)
{
    const std::string name = NetTimeServerName(server);
    const std::optional<HostPort> address = ParseHostPort(name, kSntpPort);
    // A name that does not parse becomes a failed outcome too, so both cases share the log entry
    // and the exception below.
    const SntpOutcome outcome =
        address ? QuerySntpTime(*address, kSntpTimeLimit) : SntpOutcome{false, {}, "no time server"};
    if (!outcome.succeeded) {
        WriteLog("Network time from " + name + " failed: " + outcome.error, llError);
        throw ElkError(SGetSntpTimeFailed);
    }
    return SystemTimeToDateTime(outcome.serverTime);
}

double AdjustTime(const std::string& server)
{
    const TDateTime serverTime = GetNetTime(server);
    // A positive offset means the computer runs ahead: 12:00:05 here against 12:00:00 on the
    // server gives 5 / 86400, about 0.000058 days.
    const double offset = Now() - serverTime;
    const std::shared_ptr<SystemClockSetter> setter = InstalledSystemClockSetter();
    // Now() is read again so that the time spent since the offset was taken is kept; setting
    // serverTime itself would leave the clock behind by that much.
    if (!setter || !setter->SetLocalDateTime(Now() - offset)) {
        throw ElkError(SSetSystemTimeFailed);
    }
    return offset;
}

} // namespace almanest
