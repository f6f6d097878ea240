// Connectivity and the feedback mail.
#include "foundation/net/Connectivity.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"

#include <fmt/format.h>
#include <fstream>
#include <sys/utsname.h>

namespace almanest {
namespace {

// Decides which bytes may stand unescaped in a mail address link, the base on which the feedback
// mail is built. SendFeedback picks the recipient, gathers the system description and composes the
// subject; MailTo then has MailToUrl encode each part and hands the result to the caller's opener,
// whose answer is returned unchanged.
bool IsUnreserved(unsigned char c, bool isAddress)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || (isAddress && c == '@');
}

// PRETTY_NAME of /etc/os-release without its quotes; empty when there is none.
std::string DistributionName()
{
    std::ifstream file("/etc/os-release");
    std::string line;
    while (std::getline(file, line)) {
        // A match at position 0 only, so the name must begin the line; the 12 below is the length
        // of this prefix.
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string value = line.substr(12);
            // The size check keeps a value that is one lone quote from counting as both its
            // opening and closing quote.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

} // namespace

std::string PercentEncoded(std::string_view text, bool isAddress)
{
    std::string encoded;
    for (const char c : text) {
        // Without the unsigned conversion, a byte above 0x7F could be formatted as a negative
        // number.
        const auto byte = static_cast<unsigned char>(c);
        // The text "a b&" becomes "a%20b%26"; a multi-byte UTF-8 character gives one escape for
        // each of its bytes.
        encoded += IsUnreserved(byte, isAddress) ? std::string(1, c) : fmt::format("%{:02X}", byte);
    }
    return encoded;
}

bool IsInternetConnected()
{
    return IsInternetOnline();
}

std::string MailToUrl(std::string_view recipient, std::string_view subject, std::string_view body)
{
    // Only the recipient keeps its "@" readable; the fixed "?" and "&" stay the sole separators
    // because those inside the texts are escaped.
    return fmt::format("mailto:{}?Subject={}&Body={}", PercentEncoded(recipient, true),
                       PercentEncoded(subject, false), PercentEncoded(body, false));
}

bool MailTo(const UrlOpener& open, std::string_view recipient, std::string_view subject,
            std::string_view body)
{
    return open(MailToUrl(recipient, subject, body));
}

std::string OperatingSystemDescription()
{
    utsname system{};
    // When the kernel gives no answer, the plain word "Linux" takes its place, so the description
    // is never empty.
    const std::string kernel = ::uname(&system) == 0
                                   ? fmt::format("{} {} {}", system.sysname, system.release, system.machine)
                                   : "Linux";
    const std::string distribution = DistributionName();
    return distribution.empty() ? kernel : distribution + ", " + kernel;
}

std::string FeedbackSubject(std::string_view title, std::string_view productName, std::string_view version,
                            bool includeOs, std::string_view osDescription)
{
    std::string subject = fmt::format("{} {} {}", title, productName, version);
    if (includeOs) {
        subject += " OS:" + std::string(osDescription);
    }
    return subject;
}

bool SendFeedback(const UrlOpener& open, std::string_view title, std::string_view productName,
                  std::string_view version, bool includeOs, std::string_view recipient)
{
    const std::string address = IsBlank(recipient)
                                    ? IniReadString(kSupportMailSection, kSupportMailKey, kDefaultSupportMail)
                                    : std::string(recipient);
    // The system is queried only when its description is wanted; FeedbackSubject ignores the empty
    // text otherwise.
    const std::string osDescription = includeOs ? OperatingSystemDescription() : std::string();
    return MailTo(open, address, FeedbackSubject(title, productName, version, includeOs, osDescription), "");
}

} // namespace almanest
