// A plain-text mail as an Internet message: the sender and recipient texts parsed into addresses, the
// headers with MIME encoded words for texts that are not plain ASCII, and the body in base64. Peers read
// GBK, so every text travels as GB18030 bytes (byte for byte GBK wherever GBK has the character).
#pragma once

#include "foundation/calendar/DateTime.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

// The charset every text of a mail is written in.
inline constexpr std::string_view kMailCharset = "GB18030";

struct MailAddress {
    std::string name;    // the display name, UTF-8; may be empty
    std::string address; // "user@host" (a bare local name is allowed too)
    bool operator==(const MailAddress&) const = default;
};

// One address written as "addr", "<addr>", "Name <addr>" or "\"Name\" <addr>". Nullopt when there is no
// address, or when it holds blanks, control characters, quotes or angle brackets.
std::optional<MailAddress> ParseMailAddress(std::string_view text);
// Addresses separated by "," or ";" (not inside quotes or angle brackets); empty items are skipped.
// Nullopt when an item is no address.
std::optional<std::vector<MailAddress>> ParseMailAddressList(std::string_view text);

// A header value: the text as it is when it is printable ASCII, otherwise RFC 2047 encoded words
// ("=?GB18030?B?...?=") of at most 75 characters each, folded onto continuation lines.
std::string EncodeHeaderText(std::string_view utf8);
// An address as a header writes it: "Name" <addr>, an encoded name, or the bare address.
std::string FormatMailAddress(const MailAddress& address);
// An RFC 5322 date in the local time zone, e.g. "Thu, 17 Dec 2026 19:10:00 +0800".
std::string MailDateText(TDateTime localTime);

struct PlainTextMail {
    MailAddress from;
    std::vector<MailAddress> to;
    std::string subject; // UTF-8
    std::string body;    // UTF-8; line breaks may be LF or CR LF
};

// The whole message with CR LF line ends: Date, From, To, Subject, a unique Message-ID, MIME headers, a blank
// line and the body in base64 (lines of 76 characters), so it passes any server whatever its characters and
// line lengths.
std::string ComposeMail(const PlainTextMail& mail, TDateTime date);

} // namespace almanest
