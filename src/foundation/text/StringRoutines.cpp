// Text routines used all over the program: search and replace that never match inside a multi-byte
// character, separated lists, key=value strings, text around markers and small conversions.
#include "foundation/text/StringRoutines.h"

#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"
#include "foundation/threads/WorkBudget.h"

#include <algorithm>
#include <limits>

namespace almanest {
namespace {

// How many bytes a search compares between two checks of the thread's work budget.
constexpr std::size_t kBytesBetweenBudgetChecks = std::size_t{1} << 16;

// Changes a to z and leaves other bytes alone, so the bytes of multi-byte characters still have to
// match exactly.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Does not check the length: the caller must make sure that the pattern fits into the text at
// `pos`, as Search does through its last candidate.
template <bool FoldCase> bool MatchesAt(std::string_view text, std::size_t pos, std::string_view pattern)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char a = text[pos + i];
        const char b = pattern[i];
        if (FoldCase ? AsciiUpper(a) != AsciiUpper(b) : a != b) {
            return false;
        }
    }
    return true;
}

using CharLengthAt = std::size_t (*)(std::string_view text, std::size_t pos);

// Candidate positions start at `start` and step over whole characters of the text's encoding, so that a match
// is never looked for inside a multi-byte character. Long searches check the thread's work budget.
template <bool FoldCase>
int Search(std::string_view text, std::string_view pattern, int start, CharLengthAt charLength)
{
    // Refusing a pattern longer than the text also keeps the unsigned subtraction below from
    // wrapping.
    if (pattern.empty() || pattern.size() > text.size()) {
        return 0;
    }
    const std::size_t lastCandidate = text.size() - pattern.size();
    std::size_t sinceCheck = 0;
    // `start` counts from 1, and lower values begin at the first byte. It should lie on a
    // character boundary, since the steps are counted from there. A start beyond the last
    // candidate finds nothing.
    for (std::size_t pos = start < 1 ? 0 : static_cast<std::size_t>(start) - 1; pos <= lastCandidate;
         pos += charLength(text, pos)) {
        // Counts the full pattern length for each candidate, an upper bound of the bytes compared:
        // a pattern of 64 bytes leads to a check every 1024 candidates.
        sinceCheck += pattern.size();
        if (sinceCheck >= kBytesBetweenBudgetChecks) {
            sinceCheck = 0;
            CheckWorkBudget();
        }
        if (MatchesAt<FoldCase>(text, pos, pattern)) {
            // Positions count from 1 so that 0 can mean "not found"; callers subtract 1 to get a
            // byte offset.
            return static_cast<int>(pos) + 1;
        }
    }
    return 0;
}

int SearchFrom(std::string_view text, std::string_view pattern, int start, bool caseSensitive,
               CharLengthAt charLength)
{
    // The case rule becomes a template argument, so it is chosen once here and not again for each
    // byte compared.
    return caseSensitive ? Search<false>(text, pattern, start, charLength)
                         : Search<true>(text, pattern, start, charLength);
}

// The position of the `count`-th occurrence, or 0 when there are fewer or `count` is below 1.
int NthPos(std::string_view text, std::string_view pattern, int count, bool caseSensitive,
           CharLengthAt charLength)
{
    int found = 0;
    for (int start = 1; count > 0; --count) {
        found = SearchFrom(text, pattern, start, caseSensitive, charLength);
        if (found == 0) {
            return 0;
        }
        // Goes on one character after the start of the match, not after its end, so overlapping
        // matches count: the second "aa" in "aaa" is at 2.
        start = found + static_cast<int>(charLength(text, static_cast<std::size_t>(found) - 1));
    }
    return found;
}

// Goes on behind each match, so matches do not overlap and the inserted text is not searched
// again: "aa" replaced by "b" turns "aaa" into "ba". The `charLength` function fixes the encoding
// of the text.
std::string ReplaceAll(std::string_view text, std::string_view findStr, std::string_view replaceStr,
                       bool caseSensitive, CharLengthAt charLength)
{
    // An empty search text matches nowhere, so the text comes back as it is.
    if (findStr.empty() || text.empty()) {
        return std::string(text);
    }
    std::string result;
    result.reserve(text.size());
    std::size_t done = 0; // bytes of the text already handled
    // `done` is an offset from 0 and the search position counts from 1, hence the added 1.
    for (int found = SearchFrom(text, findStr, 1, caseSensitive, charLength); found != 0;
         found = SearchFrom(text, findStr, static_cast<int>(done) + 1, caseSensitive, charLength)) {
        const auto at = static_cast<std::size_t>(found) - 1;
        // Copies the stretch between the previous match and this one before the replacement goes
        // in.
        result.append(text.substr(done, at - done));
        result.append(replaceStr);
        done = at + findStr.size();
    }
    result.append(text.substr(done));
    return result;
}

std::size_t OneByte(std::string_view, std::size_t)
{
    return 1;
}

// The byte position of the first occurrence of a non-empty pattern, as std::string_view::find gives it, found
// by a search that checks the thread's work budget (a long pattern in a long text takes long).
std::size_t FindBytes(std::string_view text, std::string_view pattern)
{
    // Steps by single bytes, so any byte position can match, regardless of character boundaries.
    const int found = Search<false>(text, pattern, 1, OneByte);
    return found == 0 ? std::string_view::npos : static_cast<std::size_t>(found) - 1;
}

// Adds to the list without clearing it. Empty pieces between separators are kept, but a separator
// at the end adds no empty last piece: "a,,b," gives "a", "" and "b".
void AppendPieces(std::string_view text, std::string_view separator, StringList& list)
{
    for (std::size_t at = FindBytes(text, separator); at != std::string_view::npos;
         at = FindBytes(text, separator)) {
        list.Add(std::string(text.substr(0, at)));
        // Cuts off the handled piece and its separator, so each search starts at the front of what
        // is left.
        text.remove_prefix(at + separator.size());
    }
    if (!text.empty()) {
        list.Add(std::string(text));
    }
}

bool SameNameNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters from `b` as `a`
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// The first occurrence of a marker; an empty marker occurs nowhere.
std::size_t FindMarker(std::string_view text, std::string_view marker)
{
    return marker.empty() ? std::string_view::npos : FindBytes(text, marker);
}

int DigitValue(char c, int base)
{
    // Starts with the invalid value `base`, so a character that is no digit at all fails the last
    // test just as one too large for the base does: "a" is 10 in base 16 and -1 in base 10.
    int value = base;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

} // namespace

// Counts the space and the control characters below it as blank; an empty text is blank too.
bool IsBlank(std::string_view text)
{
    // The unsigned cast matters where char is signed: bytes of multi-byte characters would be
    // negative there and pass for blanks.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

// Returns a part of the caller's text without copying, so it is valid no longer than that text.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The text is stepped through as UTF-8, and both `start` and the result count bytes from 1, not
// characters.
int DbcsPos(std::string_view text, std::string_view pattern, int start)
{
    return Search<false>(text, pattern, start, Utf8CharLengthAt);
}

int DbcsPosNoCase(std::string_view text, std::string_view pattern, int start)
{
    return Search<true>(text, pattern, start, Utf8CharLengthAt);
}

int DbcsNthPos(std::string_view text, std::string_view pattern, int count, bool caseSensitive)
{
    return NthPos(text, pattern, count, caseSensitive, Utf8CharLengthAt);
}

std::string DbcsReplaceAll(std::string_view text, std::string_view findStr, std::string_view replaceStr,
                           bool caseSensitive)
{
    return ReplaceAll(text, findStr, replaceStr, caseSensitive, Utf8CharLengthAt);
}

// As DbcsPos, for GBK text. There the second byte of a character can equal an ASCII letter, so
// stepping by whole characters prevents false matches.
int GbkPos(std::string_view text, std::string_view pattern, int start, bool caseSensitive)
{
    return SearchFrom(text, pattern, start, caseSensitive, GbkCharLengthAt);
}

int GbkNthPos(std::string_view text, std::string_view pattern, int count, bool caseSensitive)
{
    return NthPos(text, pattern, count, caseSensitive, GbkCharLengthAt);
}

std::string GbkReplaceAll(std::string_view text, std::string_view findStr, std::string_view replaceStr,
                          bool caseSensitive)
{
    return ReplaceAll(text, findStr, replaceStr, caseSensitive, GbkCharLengthAt);
}

// `index` is the number of the occurrence, not a start position, and the text to find comes first,
// the other way round than in DbcsNthPos.
int lkPos(std::string_view subStr, std::string_view s, int index, bool caseSensitive)
{
    return DbcsNthPos(s, subStr, index, caseSensitive);
}

std::string lkReplace(std::string_view s, std::string_view findStr, std::string_view replaceStr,
                      bool caseSensitive)
{
    return DbcsReplaceAll(s, findStr, replaceStr, caseSensitive);
}

void CheckSeparator(std::string_view separator)
{
    if (separator.empty()) {
        throw ElkError(SIntervalCharIsNull);
    }
}

// Replaces the list's content. Blank text leaves it empty and returns before the separator is
// checked, so an empty separator raises an error only with text to split. `text` must not point
// into `list`, which is cleared first.
void StrToStringList(std::string_view text, std::string_view separator, StringList& list)
{
    list.Clear();
    if (IsBlank(text)) {
        return;
    }
    CheckSeparator(separator);
    AppendPieces(text, separator, list);
}

// Differs from StrToStringList in two ways: the separator is checked even for blank text, and
// blank text leaves the list as it was.
void StrToStrings(std::string_view s, StringList& list, std::string_view separator)
{
    CheckSeparator(separator);
    if (IsBlank(s)) {
        return;
    }
    list.Clear();
    AppendPieces(s, separator, list);
}

// Puts separators between the lines and none at the end; an empty list gives an empty string.
std::string StringsToStr(const StringList& strings, std::string_view separator)
{
    CheckSeparator(separator);
    std::string result;
    for (std::size_t i = 0; i < strings.Count(); ++i) {
        if (i > 0) {
            result.append(separator);
        }
        result.append(strings.Text(i));
    }
    return result;
}

// Finds the first line whose part before "=" equals the name without regard to ASCII case. Lines
// without "=" are passed over, and blanks around the name count as part of it.
std::optional<std::size_t> IndexOfName(const StringList& list, std::string_view name)
{
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const std::string_view line = list.Text(i);
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && SameNameNoCase(line.substr(0, equals), name)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string GetStrValue(std::string_view text, std::string_view name, std::string_view separator)
{
    // Checked here as well because StrToStringList skips the check for blank text.
    CheckSeparator(separator);
    StringList items;
    StrToStringList(text, separator, items);
    const auto index = IndexOfName(items, name);
    // A missing name and a name with an empty value both give an empty string.
    return index ? GetPairValue(items.Text(*index)) : std::string();
}

// Splits the text, changes one item and joins it again. The first item with the name is replaced
// as a whole, so it takes the spelling of the new name; otherwise the item goes to the end. With
// ";" as separator, setting "B" to 5 in "a=1;b=2" gives "a=1;B=5".
std::string SetStrValueSep(std::string_view text, std::string_view name, std::string_view value,
                           std::string_view separator)
{
    CheckSeparator(separator);
    StringList items;
    StrToStringList(text, separator, items);
    std::string item = std::string(name) + "=" + std::string(value);
    if (const auto index = IndexOfName(items, name)) {
        // Assigns the text alone, which keeps the item's place in the order.
        items[*index].Text = std::move(item);
    } else {
        items.Add(std::move(item));
    }
    return StringsToStr(items, separator);
}

std::string SetStrValue(std::string_view text, std::string_view name, std::string_view value)
{
    return SetStrValueSep(text, name, value, kActionParamsSeparator);
}

std::string SetStrIntValue(std::string_view text, std::string_view name, int value)
{
    return SetStrValue(text, name, std::to_string(value));
}

// Cuts at the first "=", so a value may itself hold one: "k=a=b" gives "a=b". A line without "="
// is returned whole.
std::string GetPairValue(std::string_view line)
{
    const std::size_t equals = line.find('=');
    return std::string(equals == std::string_view::npos ? line : line.substr(equals + 1));
}

// Takes `source` by value so that its lines, with the objects they own, can be moved into the
// target.
void MergeNameValues(StringList& target, StringList source, bool replace)
{
    for (StringList::Line& line : source) {
        const std::size_t equals = line.Text.find('=');
        // The search covers lines added earlier in this loop too, so with `replace` a name
        // repeated in the source ends up once, with its last value. Without `replace`, or for
        // lines without "=", the line is appended.
        const auto index = replace && equals != std::string::npos
                               ? IndexOfName(target, std::string_view(line.Text).substr(0, equals))
                               : std::nullopt;
        if (index) {
            // The move also replaces the attached object, so the one the target line owned is
            // destroyed.
            target[*index] = std::move(line);
        } else {
            target.Add(std::move(line.Text), std::move(line.Object));
        }
    }
}

// A marker that is missing or empty gives the whole text here, whereas StrAfter then gives an
// empty one.
std::string StrBefore(std::string_view marker, std::string_view text)
{
    const std::size_t at = FindMarker(text, marker);
    return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

std::string StrAfter(std::string_view marker, std::string_view text)
{
    const std::size_t at = FindMarker(text, marker);
    return at == std::string_view::npos ? std::string() : std::string(text.substr(at + marker.size()));
}

// The end marker is looked for only behind the start marker: "a]b[c]d" with "[" and "]" gives "c".
// Without the start marker the result is empty; without the end marker it runs to the end.
std::string StrBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker)
{
    return StrBefore(endMarker, StrAfter(startMarker, text));
}

std::string PadZeroLeft(std::string_view text, std::size_t width)
{
    // Text already as long as `width` is left uncut, and the test keeps the unsigned difference
    // from wrapping.
    const std::size_t missing = width > text.size() ? width - text.size() : 0;
    return std::string(missing, '0') + std::string(text);
}

std::string IntToStrZero(int value, std::size_t width)
{
    return PadZeroLeft(std::to_string(value), width);
}

// Reads leading spaces, an optional sign, an optional hexadecimal prefix ("$", "x" or "0x") and
// digits up to the end: "-$10" gives -16. Anything else, trailing spaces included, gives the
// default.
int32_t StrToIntSafe(std::string_view text, int32_t defaultValue)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return defaultValue;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') {
        ++i;
    }
    int base = 10;
    if (text.substr(i, 1) == "$" || text.substr(i, 1) == "x" || text.substr(i, 1) == "X") {
        base = 16, i += 1;
    } else if (text.substr(i, 2) == "0x" || text.substr(i, 2) == "0X") {
        base = 16, i += 2;
    }
    // A sign or prefix with no digits behind it is not a number.
    if (i >= text.size()) {
        return defaultValue;
    }
    // The limit is 2147483648, one above the largest int32_t, because the magnitude of the
    // smallest one must pass.
    constexpr long long kLimit = -static_cast<long long>(std::numeric_limits<int32_t>::min());
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        magnitude = magnitude * base + digit;
        // Testing after each digit keeps the magnitude small enough that the next multiplication
        // cannot overflow long long, however long the text is.
        if (digit < 0 || magnitude > kLimit) {
            return defaultValue;
        }
    }
    const long long value = negative ? -magnitude : magnitude;
    // The extra value allowed by the limit is valid only with a minus sign: "-2147483648" is
    // accepted, "2147483648" gives the default.
    return value > std::numeric_limits<int32_t>::max() ? defaultValue : static_cast<int32_t>(value);
}

std::string BoolToStr01(bool value)
{
    return value ? "1" : "0";
}

std::string AsciiLowerCase(std::string_view text)
{
    std::string lower(text);
    // Converts byte by byte, so the length stays the same and offsets in the result fit the
    // original; HtmlBodyText and its reader depend on that.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; });
    return lower;
}

} // namespace almanest
