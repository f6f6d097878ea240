// The one-line text form of a reminder used by the text export, the text import and the dump of all
// reminders: every field of the record in record order, joined by the byte 0x05.
#include "foundation/reminders/ReminderExportLine.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/crypto/TextCipher.h"
#include "foundation/reminders/ImportedReminderCheck.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <optional>

namespace almanest {
namespace {

// The number of record fields in a line, and also the 0-based index at which the mark of the
// escaped form stands when there is one.
constexpr std::size_t kFieldCount = 36;
// Written twice at the start of each escape, followed by one code byte.
constexpr char kEscapeByte = '\x0B';
// CR LF as older programs wrote it inside the notes and the actions.
constexpr std::string_view kOldLineBreak = "\x0B\x0B\x09";
// Its length matters too: ChangeSmtpPasswords compares it with the position of "=" to tell the
// full name from a longer one.
constexpr std::string_view kActionSmtpPassword = "SMTPPwd";
constexpr char SExportLineTooShort[] = "提醒导出行的字段不足36个";
constexpr char SExportLineNoDateTime[] = "提醒导出行的日期时间不是数字：";

// The position of a name is the number stored in the record: NameOf indexes by it and ReadKind
// casts it back. The order must therefore match the enumeration, and the spelling must match lines
// already written.
constexpr std::array<std::string_view, 7> kRecurringKindNames = {
    "srkNone", "srkMinute", "srkHourly", "srkDaily", "srkWeekly", "srkMonthly", "srkYearly"};
// Not one of the names above, so reading it back leaves the field at the value the caller gave it.
constexpr std::string_view kUnknownRecurringKindName = "srNone";
constexpr std::array<std::string_view, 2> kScheduleKindNames = {"skRemind", "skPlan"};
constexpr std::array<std::string_view, 3> kEndKindNames = {"sekNone", "sekDate", "sekTriggerCount"};

// Each escaped character: 0x0B 0x0B and a code byte. CR LF keeps the form older programs wrote.
struct TEscape {
    // The characters replaced: two for CR LF, one for the others.
    std::string_view plain;
    char code;
};
// CR LF must come before CR, because the search takes the first entry that fits; otherwise a line
// break would be written as two escapes instead of the form older programs wrote. The escape byte
// has an entry of its own, so that a text which happens to hold it twice is not read back as an
// escape.
constexpr std::array<TEscape, 5> kEscapes = {
    {{"\r\n", '\x09'}, {"\r", 'r'}, {"\n", 'n'}, {"\x05", 'e'}, {"\x0B", 'v'}}};

// Works in one pass over the original text, so the escape bytes it writes are not escaped again.
// "a", CR, LF, "b" becomes "a", 0x0B, 0x0B, 0x09, "b".
std::string EscapeField(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto escape = std::find_if(kEscapes.begin(), kEscapes.end(), [&](const TEscape& e) {
            return text.substr(i).starts_with(e.plain);
        });
        if (escape == kEscapes.end()) {
            escaped += text[i++];
            continue;
        }
        escaped += {kEscapeByte, kEscapeByte, escape->code};
        i += escape->plain.size();
    }
    return escaped;
}

// Reverses EscapeField; an escape byte that starts no escape is kept as it stands.
std::string UnescapeField(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test comes before text[i + 2] is read, so two escape bytes at the very end of
        // the text start no escape and are kept.
        const auto escape = text.substr(i, 2) == std::string_view("\x0B\x0B") && i + 2 < text.size()
                                ? std::find_if(kEscapes.begin(), kEscapes.end(),
                                               [&](const TEscape& e) { return e.code == text[i + 2]; })
                                : kEscapes.end();
        if (escape == kEscapes.end()) {
            // Only one byte is copied, and the search goes on at the next. In 0x0B 0x0B 0x0B "v"
            // the first byte is kept and the other three are read as an escape, giving 0x0B 0x0B.
            plain += text[i];
            continue;
        }
        plain += escape->plain;
        // With the loop's own step this passes over the three bytes of the escape.
        i += 2;
    }
    return plain;
}

// For lines without the mark, where the line break is the one sequence to turn back; a single 0x0B
// is left as it is.
std::string ReadOldMultiLineField(std::string_view text)
{
    return DbcsReplaceAll(text, kOldLineBreak, "\r\n", true);
}

// The action list with the value of every item named SMTPPwd changed; items are separated by the action
// separator 0x02 or the settings separator 0x01, and every other byte stays as it was.
std::string ChangeSmtpPasswords(std::string_view actions,
                                const std::function<std::string(std::string_view)>& change)
{
    std::string result;
    std::size_t start = 0;
    // The bound is inclusive, so an empty item after a last separator is still visited. When no
    // separator is left, end equals the size, start becomes one more and the loop ends.
    while (start <= actions.size()) {
        const std::size_t end = std::min(actions.find_first_of("\x01\x02", start), actions.size());
        const std::string_view item = actions.substr(start, end - start);
        const std::size_t equals = item.find('=');
        // With "=" at index 7, a match at position 1 covers the whole name, so "SMTPPwd2=" is
        // passed over. An item without "=" fails the first test.
        const bool isPassword = equals == kActionSmtpPassword.size() &&
                                DbcsPosNoCase(item.substr(0, equals), kActionSmtpPassword, 1) == 1;
        if (isPassword) {
            // The value runs from the first "=" to the end of the item, so any further "=" belongs
            // to the password.
            result.append(item.substr(0, equals + 1)).append(change(item.substr(equals + 1)));
        } else {
            result.append(item);
        }
        // The last item has no separator after it, and none may be added.
        if (end < actions.size()) {
            result += actions[end];
        }
        start = end + 1;
    }
    return result;
}

// Uses the same pass phrase as DecipherPassword; changing it in one of them alone would make
// written lines unreadable.
std::string EncipherPassword(std::string_view password)
{
    return EncryptString(password, CipherPassPhrases().Text);
}

std::string DecipherPassword(std::string_view enciphered)
{
    return DecryptString(enciphered, CipherPassPhrases().Text);
}

// The parameter is unsigned, so a negative number arrives as a large one and also gets the unknown
// name instead of indexing outside the table.
template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, unsigned value,
                        std::string_view unknownName)
{
    return value < N ? names[value] : unknownName;
}

// Sets `field` to the index of its name; an unknown name leaves it as it was.
template <typename Kind, std::size_t N>
void ReadKind(const std::array<std::string_view, N>& names, std::string_view text, Kind& field)
{
    const auto found = std::find(names.begin(), names.end(), text);
    if (found != names.end()) {
        field = static_cast<Kind>(found - names.begin());
    }
}

// Tries the full unsigned range first, so 4294967295 is read as it stands. Other text goes through
// the signed reader, whose result is converted: a -1 becomes 4294967295, and text that is no
// number becomes 0.
uint32_t ReadUnsigned(std::string_view text)
{
    uint32_t value = 0;
    // std::from_chars does not skip spaces itself. For blank text the search finds nothing, and
    // the minimum turns that into the end of the text, keeping the pointer in bounds.
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && start < text.size()) {
        return value;
    }
    return static_cast<uint32_t>(StrToIntSafe(text, 0));
}

// Tests only that the text is a number; the range of years is checked at the end of
// LineToScheduleInfo. There is no fallback value, unlike for the integers.
TDateTime ReadDateTime(std::string_view text)
{
    const std::optional<double> value = TextToFloat(text);
    if (!value) {
        throw ElkError(SExportLineNoDateTime + std::string(text));
    }
    return *value;
}

} // namespace

std::string ScheduleInfoToLine(const TScheduleInfo& Info)
{
    // The position here is the format: entry i is read back as field i + 1 by LineToScheduleInfo,
    // so both must change together. Passwords are enciphered before escaping, so that a separator
    // or line break in the enciphered text cannot split the line.
    const std::string fields[] = {
        std::to_string(Info.ID),
        EscapeField(Info.Caption),
        EscapeField(Info.Descript),
        EscapeField(Info.DescriptRich),
        std::string(NameOf(kScheduleKindNames, Info.Kind, kScheduleKindNames[skRemind])),
        std::to_string(Info.Parent),
        FloatToText(Info.StartTime),
        FloatToText(Info.EndTime),
        std::string(NameOf(kEndKindNames, Info.EndKind, kEndKindNames[sekNone])),
        std::to_string(Info.EndCount),
        std::to_string(Info.TriggerCount),
        FloatToText(Info.LastTriggeredBase),
        FloatToText(Info.LastTriggered),
        FloatToText(Info.NextTrigger),
        FloatToText(Info.NextAdvanceTrigger),
        BoolToStr01(Info.isOverdueRemind),
        BoolToStr01(Info.isUseTime),
        BoolToStr01(Info.isLunar),
        BoolToStr01(Info.ShowInCalendar),
        std::to_string(Info.Finished),
        BoolToStr01(Info.isAdvance),
        std::string(NameOf(kRecurringKindNames, Info.AdvanceKind, kUnknownRecurringKindName)),
        std::to_string(Info.AdvanceCount),
        std::string(NameOf(kRecurringKindNames, Info.DurationKind, kUnknownRecurringKindName)),
        std::to_string(Info.DurationCount),
        EscapeField(ChangeSmtpPasswords(Info.Actions, EncipherPassword)),
        BoolToStr01(Info.isSecurity),
        EscapeField(EncipherPassword(Info.Password)),
        BoolToStr01(Info.Enabled),
        std::string(NameOf(kRecurringKindNames, Info.RecurringKind, kUnknownRecurringKindName)),
        std::to_string(Info.RecurringCount),
        std::to_string(Info.RecurringItemKind),
        EscapeField(Info.RecurringConfig),
        BoolToStr01(Info.isSnooze),
        std::string(NameOf(kRecurringKindNames, Info.SnoozeKind, kUnknownRecurringKindName)),
        std::to_string(Info.SnoozeCount),
        std::string(kEscapedLineMark),
    };
    std::string line = fields[0];
    for (std::size_t i = 1; i < std::size(fields); ++i) {
        line += kExportFieldSeparator;
        line += fields[i];
    }
    return line;
}

// Writes into Info field by field, so an exception leaves it partly filled and the caller must
// then discard it: a bad date-time in field 14 comes after the first 13 have been read.
void LineToScheduleInfo(std::string_view Line, TScheduleInfo& Info)
{
    StringList fields;
    // Splitting comes before unescaping, since a 0x05 inside an escaped text is no longer a raw
    // separator.
    StrToStringList(Line, std::string_view(&kExportFieldSeparator, 1), fields);
    if (fields.Count() < kFieldCount) {
        throw ElkError(SExportLineTooShort);
    }
    // The count is tested first because field 37 need not exist. The mark counts only in that
    // place.
    const bool escaped = fields.Count() > kFieldCount && fields.Text(kFieldCount) == kEscapedLineMark;
    // Numbers fields from 1, as the calls below do.
    const auto field = [&](std::size_t number) -> const std::string& { return fields.Text(number - 1); };
    // Without the mark the text is taken as it stands, since a 0x0B in it was not written as an
    // escape.
    const auto text = [&](std::size_t number) {
        return escaped ? UnescapeField(field(number)) : field(number);
    };
    const auto multiLineText = [&](std::size_t number) {
        return escaped ? UnescapeField(field(number)) : ReadOldMultiLineField(field(number));
    };
    const auto integer = [&](std::size_t number) { return StrToIntSafe(field(number), 0); };
    const auto boolean = [&](std::size_t number) { return field(number) == "1"; };

    Info.ID = integer(1);
    Info.Caption = text(2);
    Info.Descript = multiLineText(3);
    Info.DescriptRich = multiLineText(4);
    // Relies on the value the caller set beforehand when the name is not in the table.
    ReadKind(kScheduleKindNames, field(5), Info.Kind);
    Info.Parent = ReadUnsigned(field(6));
    Info.StartTime = ReadDateTime(field(7));
    Info.EndTime = ReadDateTime(field(8));
    ReadKind(kEndKindNames, field(9), Info.EndKind);
    Info.EndCount = ReadUnsigned(field(10));
    Info.TriggerCount = ReadUnsigned(field(11));
    Info.LastTriggeredBase = ReadDateTime(field(12));
    Info.LastTriggered = ReadDateTime(field(13));
    Info.NextTrigger = ReadDateTime(field(14));
    Info.NextAdvanceTrigger = ReadDateTime(field(15));
    Info.isOverdueRemind = boolean(16);
    Info.isUseTime = boolean(17);
    Info.isLunar = boolean(18);
    Info.ShowInCalendar = boolean(19);
    Info.Finished = integer(20);
    Info.isAdvance = boolean(21);
    ReadKind(kRecurringKindNames, field(22), Info.AdvanceKind);
    Info.AdvanceCount = integer(23);
    ReadKind(kRecurringKindNames, field(24), Info.DurationKind);
    Info.DurationCount = integer(25);
    // Undoes the writing in reverse order: unescape first, then decipher. Lines without the mark
    // hold their passwords unenciphered, so these must not go through the cipher.
    Info.Actions = escaped ? ChangeSmtpPasswords(multiLineText(26), DecipherPassword) : multiLineText(26);
    Info.isSecurity = boolean(27);
    Info.Password = escaped ? DecipherPassword(text(28)) : text(28);
    Info.Enabled = boolean(29);
    ReadKind(kRecurringKindNames, field(30), Info.RecurringKind);
    Info.RecurringCount = integer(31);
    Info.RecurringItemKind = integer(32);
    Info.RecurringConfig = text(33);
    Info.isSnooze = boolean(34);
    ReadKind(kRecurringKindNames, field(35), Info.SnoozeKind);
    Info.SnoozeCount = integer(36);
    // Comes last, when every field it looks at has been filled from the line.
    CheckImportedReminder(Info);
}

} // namespace almanest
