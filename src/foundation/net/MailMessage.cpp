// Composing a plain-text mail: address parsing, encoded header words, the date header and the base64 body.
#include "foundation/net/MailMessage.h"

#include "foundation/text/TextEncoding.h"

#include <chrono>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <cstdint>
#include <fmt/format.h>
#include <random>

namespace almanest {
namespace {

// Source bytes per encoded word: 45 bytes make 60 base64 characters, and with "=?GB18030?B?" and "?=" the
// word stays within the 75 characters RFC 2047 allows.
constexpr std::size_t kEncodedWordBytes = 45;
// A multiple of 4, so a line of the body ends between two base64 groups.
constexpr std::size_t kBodyLineLength = 76;

std::string Base64(std::string_view bytes)
{
    std::string encoded;
    // The source pumps all its bytes while it is constructed, so `encoded` is complete on the next
    // line. Each filter owns the one passed to it, which is why nothing is deleted here. The final
    // false turns off the encoder's own line breaks; callers add theirs.
    CryptoPP::StringSource source(reinterpret_cast<const CryptoPP::byte*>(bytes.data()), bytes.size(), true,
                                  new CryptoPP::Base64Encoder(new CryptoPP::StringSink(encoded), false));
    return encoded;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Tabs, CR and LF count as not printable, so a header text holding a line break is encoded and
// cannot start a new header line. The cast matters where char is signed: bytes from 0x80 up would
// be negative there.
bool IsPrintableAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) {
            return false;
        }
    }
    return true;
}

// Refuses blanks, bytes outside ASCII and the characters that have a meaning of their own in an
// address header or list, since FormatMailAddress writes the address without quoting.
bool IsAddressChar(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F && c != '<' && c != '>' && c != '"' && c != ',' && c != ';' &&
           c != '(' && c != ')' && c != '\\';
}

// The length of the GB18030 character starting at `pos`: one byte for ASCII, four when the second byte is
// a digit, otherwise two.
std::size_t Gb18030CharLength(std::string_view bytes, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    // A lead byte at the very end counts as one, so the second byte is not read past the end.
    if (lead < 0x80 || pos + 1 >= bytes.size()) {
        return 1;
    }
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    return (second >= 0x30 && second <= 0x39) ? 4 : 2;
}

// Gives each bare LF a CR and leaves existing CR LF pairs alone: "a\nb\r\n" becomes "a\r\nb\r\n".
// This has to happen before base64, which hides the line ends from the mail transport.
std::string WithCrLf(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            result += '\r';
        }
        result += text[i];
    }
    return result;
}

// Cuts the encoding into lines that each end in CR LF: 100 bytes make 136 characters, a line of 76
// and one of 60. An empty body gives no line.
std::string WrappedBase64(std::string_view bytes)
{
    const std::string encoded = Base64(bytes);
    std::string lines;
    for (std::size_t i = 0; i < encoded.size(); i += kBodyLineLength) {
        lines += encoded.substr(i, kBodyLineLength) + "\r\n";
    }
    return lines;
}

// Minutes east of UTC of the local time zone at that moment.
int UtcOffsetMinutes(TDateTime localTime)
{
    using namespace std::chrono;
    const auto utcSeconds =
        duration_cast<seconds>(DateTimeToSystemTime(localTime).time_since_epoch()).count();
    // Counts the wall clock reading as if it were UTC, so its distance from the true UTC seconds
    // is the zone offset: 19:10 local against 11:10 UTC differs by 28800 seconds, or 480 minutes.
    const long long localSeconds =
        (DateTimeToMSecs(localTime) - DateTimeToMSecs(EncodeDate(1970, 1, 1))) / 1000;
    return static_cast<int>((localSeconds - utcSeconds) / 60);
}

// "<time.random@domain>" with the domain of the sender's address, or "almanest.localhost" when it has none.
std::string MessageId(const MailAddress& from, TDateTime date)
{
    const std::size_t at = from.address.rfind('@');
    const std::string domain = at == std::string::npos ? "almanest.localhost" : from.address.substr(at + 1);
    std::random_device random;
    // Two 32-bit draws fill the 16 hexadecimal digits, so mails composed in the same millisecond
    // still get different ids.
    const auto unique = (static_cast<std::uint64_t>(random()) << 32) | random();
    return fmt::format("<{}.{:016x}@{}>", DateTimeToMSecs(date), unique, domain);
}

} // namespace

std::optional<MailAddress> ParseMailAddress(std::string_view text)
{
    text = Trimmed(text);
    MailAddress result;
    std::string_view address = text;
    // The last "<" opens the address, so an earlier one stays part of the display name.
    const std::size_t open = text.rfind('<');
    if (open != std::string_view::npos) {
        if (text.back() != '>') {
            return std::nullopt;
        }
        // Takes what lies between the brackets: "Ann <a@b>" has 9 characters with "<" at 4, so 3
        // characters from position 5 give "a@b". Blanks inside the brackets are not trimmed and
        // fail the check below.
        address = text.substr(open + 1, text.size() - open - 2);
        std::string_view name = Trimmed(text.substr(0, open));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
            name = name.substr(1, name.size() - 2);
        }
        // A line break in the name would split the header it is written to.
        if (!IsValidUtf8(name) || name.find_first_of("\r\n") != std::string_view::npos) {
            return std::nullopt;
        }
        result.name = std::string(name);
    }
    if (address.empty()) {
        return std::nullopt;
    }
    for (const char c : address) {
        if (!IsAddressChar(c)) {
            return std::nullopt;
        }
    }
    result.address = std::string(address);
    return result;
}

std::optional<std::vector<MailAddress>> ParseMailAddressList(std::string_view text)
{
    std::vector<MailAddress> addresses;
    bool inQuotes = false;
    bool inAngles = false;
    std::size_t itemStart = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The extra pass past the end sees a comma, which ends the last item without code after
        // the loop: "a@b; c@d" closes items at positions 3 and 8.
        const char c = i < text.size() ? text[i] : ',';
        inQuotes = c == '"' ? !inQuotes : inQuotes;
        // Relies on inQuotes being updated first, so that a "<" inside a quoted name opens no
        // address.
        inAngles = (c == '<' && !inQuotes) || (inAngles && c != '>');
        if ((c != ',' && c != ';') || inQuotes || inAngles) {
            continue;
        }
        const std::string_view item = text.substr(itemStart, i - itemStart);
        itemStart = i + 1;
        if (Trimmed(item).empty()) {
            continue;
        }
        std::optional<MailAddress> address = ParseMailAddress(item);
        if (!address) {
            return std::nullopt;
        }
        addresses.push_back(std::move(*address));
    }
    return addresses;
}

std::string EncodeHeaderText(std::string_view utf8)
{
    if (IsPrintableAscii(utf8)) {
        return std::string(utf8);
    }
    const std::string bytes = Utf8ToGb18030(utf8);
    std::string words;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        // Adds whole characters only, because each encoded word is decoded on its own and must not
        // end inside a character. Thirty two-byte characters make 60 bytes: 22 of them (44 bytes)
        // fill the first word and 8 the second.
        while (end < bytes.size() && end - start + Gb18030CharLength(bytes, end) <= kEncodedWordBytes) {
            end += Gb18030CharLength(bytes, end);
        }
        // Readers drop the line break and blank between adjacent encoded words, so the fold adds
        // no space to the text.
        words += fmt::format("{}=?{}?B?{}?=", words.empty() ? "" : "\r\n ", kMailCharset,
                             Base64(std::string_view(bytes).substr(start, end - start)));
        start = end;
    }
    return words;
}

std::string FormatMailAddress(const MailAddress& address)
{
    if (address.name.empty()) {
        return address.address;
    }
    // An encoded name stays outside quotes, since encoded words are not decoded within a quoted
    // string.
    if (!IsPrintableAscii(address.name)) {
        return EncodeHeaderText(address.name) + " <" + address.address + ">";
    }
    std::string quoted = "\"";
    for (const char c : address.name) {
        // Escaped so that a quote in the name does not end the quoted string early: A "B" is
        // written as "A \"B\"".
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\" <" + address.address + ">";
}

std::string MailDateText(TDateTime localTime)
{
    // The names are spelled out because mail dates are English whatever the locale; the order has
    // to match a day number that is 1 for Monday.
    static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const DateParts parts = DecodeDateTime(localTime);
    const int offset = UtcOffsetMinutes(localTime);
    // The sign is written separately, as division and remainder of a negative offset would both be
    // negative: -210 minutes gives "-", 03 and 30.
    const int absOffset = offset < 0 ? -offset : offset;
    return fmt::format("{}, {} {} {:04} {:02}:{:02}:{:02} {}{:02}{:02}", kDays[DayOfTheWeek(localTime) - 1],
                       parts.day, kMonths[parts.month - 1], parts.year, parts.hour, parts.minute,
                       parts.second, offset < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
}

std::string ComposeMail(const PlainTextMail& mail, TDateTime date)
{
    std::string recipients;
    for (const MailAddress& address : mail.to) {
        // One recipient per line; the blank after the line break marks a continuation of the To
        // header.
        recipients += (recipients.empty() ? "" : ",\r\n ") + FormatMailAddress(address);
    }
    std::string message;
    message += "Date: " + MailDateText(date) + "\r\n";
    message += "From: " + FormatMailAddress(mail.from) + "\r\n";
    message += "To: " + recipients + "\r\n";
    message += "Subject: " + EncodeHeaderText(mail.subject) + "\r\n";
    message += "Message-ID: " + MessageId(mail.from, date) + "\r\n";
    message += "MIME-Version: 1.0\r\n";
    message += fmt::format("Content-Type: text/plain; charset=\"{}\"\r\n", kMailCharset);
    // The second CR LF is the blank line that ends the headers, so new headers belong above it.
    message += "Content-Transfer-Encoding: base64\r\n\r\n";
    // The conversion must match the charset named in Content-Type above.
    message += WrappedBase64(Utf8ToGb18030(WithCrLf(mail.body)));
    return message;
}

} // namespace almanest
