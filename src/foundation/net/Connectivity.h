// Connectivity and the feedback mail: whether the machine is online, and opening a prepared mail in the
// user's mail program ("mailto:" address) for the help menu's error report and suggestion commands.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace almanest {

// Opens an address with the desktop's program for it; true when it was handed over.
using UrlOpener = std::function<bool(const std::string& url)>;

// The support address the feedback goes to when none is given: [Network] SupportMail of the program-wide
// settings.
inline constexpr std::string_view kSupportMailSection = "Network";
inline constexpr std::string_view kSupportMailKey = "SupportMail";
inline constexpr std::string_view kDefaultSupportMail = "support@almanest.example";

// Whether the machine has a network connection that is up; sends nothing.
bool IsInternetConnected();

// The text with every byte other than ASCII letters, digits and "-._~" (with `isAddress` also "@") written
// as "%XX".
std::string PercentEncoded(std::string_view text, bool isAddress = false);

// "mailto:<recipient>?Subject=<subject>&Body=<body>" with every text percent-encoded as UTF-8, so that
// characters such as "&", "#" or "?" in a text stay part of it.
std::string MailToUrl(std::string_view recipient, std::string_view subject, std::string_view body);
// Opens that address; true when the opener took it.
bool MailTo(const UrlOpener& open, std::string_view recipient, std::string_view subject,
            std::string_view body);

// A readable description of the operating system and its version, e.g.
// "Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64 x86_64".
std::string OperatingSystemDescription();
// The feedback subject: title, product name and version joined by blanks, then " OS:" and the operating
// system's description when asked for.
std::string FeedbackSubject(std::string_view title, std::string_view productName, std::string_view version,
                            bool includeOs, std::string_view osDescription);
// Opens the feedback mail to `recipient` (blank: the support address) with an empty body.
bool SendFeedback(const UrlOpener& open, std::string_view title, std::string_view productName,
                  std::string_view version, bool includeOs, std::string_view recipient = "");

} // namespace almanest
