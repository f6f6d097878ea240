// The string and ordinal routines of the standard library: Length, Copy, Pos, Delete, Insert, case, trimming,
// StringReplace, QuotedStr, CompareText, Chr, Ord, SetLength, Inc, Dec, High, Low and the set routines.
#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptOperators.h"
#include "foundation/script/ScriptStandardLibrary.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"

namespace almanest::script {
namespace {

// The text with the ASCII letters changed in case; the bytes of GBK characters stay as they are, even where a
// trail byte is a letter.
std::string ChangeCase(std::string text, bool upper)
{
    // Moves by whole characters, so only single bytes and lead bytes are tested. Lead bytes lie
    // above the ASCII range and match neither case.
    for (std::size_t pos = 0; pos < text.size(); pos += GbkCharLengthAt(text, pos)) {
        char& c = text[pos];
        if (upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z')) {
            // Upper and lower case ASCII letters differ in this one bit: 'a' is 0x61 and 'A' is
            // 0x41.
            c = static_cast<char>(c ^ 0x20);
        }
    }
    return text;
}

std::string UpperCase(std::string text)
{
    return ChangeCase(std::move(text), true);
}

std::string LowerCase(std::string text)
{
    return ChangeCase(std::move(text), false);
}

std::string TrimLeft(const std::string& text)
{
    std::size_t start = 0;
    // Control characters count as blanks too. The unsigned cast keeps GBK bytes, which may be
    // negative as char, from being trimmed.
    while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ') {
        ++start;
    }
    return text.substr(start);
}

std::string TrimRight(const std::string& text)
{
    std::size_t end = text.size();
    // Working back byte by byte cannot split a GBK character, as its trail byte is 0x40 or higher
    // and stops the loop.
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ') {
        --end;
    }
    return text.substr(0, end);
}

// Delphi's Copy: a start before 1 counts from 1, a negative count copies nothing.
std::string Copy(const std::string& text, std::int64_t index, std::int64_t count)
{
    index = std::max<std::int64_t>(index, 1);
    // The start must be checked here because substr throws when it lies beyond the end.
    if (count <= 0 || index > static_cast<std::int64_t>(text.size())) {
        return std::string();
    }
    // substr shortens a count that runs past the end, so Copy('abc', 2, 10) gives 'bc'. Index and
    // count are in bytes, not characters.
    return text.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

// Negative, zero or positive by the first differing byte, or by length when one text begins the
// other: "abc" against "ABD" gives -1, "ab" against "abcd" gives -2.
int CompareText(const std::string& a, const std::string& b)
{
    const std::string upperA = UpperCase(a);
    const std::string upperB = UpperCase(b);
    const std::size_t common = std::min(upperA.size(), upperB.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (upperA[i] != upperB[i]) {
            // Compared as unsigned so that GBK bytes sort after ASCII ones whether or not char is
            // signed.
            return static_cast<unsigned char>(upperA[i]) - static_cast<unsigned char>(upperB[i]);
        }
    }
    return static_cast<int>(upperA.size()) - static_cast<int>(upperB.size());
}

// The length of the text with every occurrence replaced, counted before building it so that a huge result is
// refused rather than built.
std::size_t ReplacedLength(const std::string& text, const std::string& oldPattern,
                           const std::string& newPattern, bool ignoreCase)
{
    // A replacement no longer than the pattern cannot make the text grow, so the text's own size
    // serves as the bound without a search. An empty pattern must leave here too, since the loop
    // below would never move forward.
    if (oldPattern.empty() || newPattern.size() <= oldPattern.size()) {
        return text.size();
    }
    std::size_t occurrences = 0;
    // Positions count from 1 and 0 means not found. Each match is stepped over whole, so matches
    // do not overlap. Replacing "X" by "--" in "aXbX" finds two, giving 4 + 2 * (2 - 1) = 6.
    for (int position = 1;;) {
        position = GbkPos(text, oldPattern, position, !ignoreCase);
        if (position == 0) {
            break;
        }
        ++occurrences;
        position += static_cast<int>(oldPattern.size());
    }
    return text.size() + occurrences * (newPattern.size() - oldPattern.size());
}

// TReplaceFlags: rfReplaceAll (ordinal 0), rfIgnoreCase (1).
std::string StringReplace(const std::string& text, const std::string& oldPattern,
                          const std::string& newPattern, const ScriptSet& flags)
{
    // GbkPos and GbkReplaceAll take a flag for case-sensitive matching, so this one is negated
    // when passed on.
    const bool ignoreCase = flags.test(1);
    if (flags.test(0)) {
        CheckStringLength(ReplacedLength(text, oldPattern, newPattern, ignoreCase));
        return GbkReplaceAll(text, oldPattern, newPattern, !ignoreCase);
    }
    const int position = GbkPos(text, oldPattern, 1, !ignoreCase);
    if (position == 0) {
        return text;
    }
    // The position counts from 1, the substrings from 0. Replacing "-" by "+" in "a-b" finds
    // position 2: one byte before it, then the new text, then the rest from offset 2.
    return text.substr(0, position - 1) + newPattern + text.substr(position - 1 + oldPattern.size());
}

Value Length(const Value& value)
{
    if (value.IsArray()) {
        return Value(static_cast<std::int64_t>(value.ToArray()->elements.size()));
    }
    // Counts bytes, so a two-byte GBK character adds 2. Values that are not arrays are measured by
    // their text form.
    return Value(static_cast<std::int64_t>(value.ToString().size()));
}

void SetLength(Value& value, std::int64_t length)
{
    // Raised to zero before the casts below, which would turn a negative length into a huge
    // unsigned one.
    if (length < 0) {
        length = 0;
    }
    if (value.IsArray()) {
        const Value::Array& array = value.ToArray();
        // Allows up to 4,194,304 elements. ScriptLimits::maxArrayElements has the same default,
        // but the two are separate numbers.
        if (static_cast<std::uint64_t>(length) > (std::uint64_t{1} << 22)) {
            ThrowScriptError("Array too large", "EOutOfMemory");
        }
        const std::size_t oldSize = array->elements.size();
        if (static_cast<std::size_t>(length) > oldSize) {
            // Only the added elements are charged, and before the resize, so a refusal leaves the
            // array at its old size.
            CheckArrayGrowth(static_cast<std::size_t>(length) - oldSize);
        }
        array->elements.resize(static_cast<std::size_t>(length));
        // Runs only when the array grew. New elements get the default of the element type, or stay
        // unassigned when the array has none.
        for (std::size_t i = oldSize; i < array->elements.size(); ++i) {
            array->elements[i] =
                array->elementType ? DefaultValue(array->elementType, std::size_t{1} << 22) : Value();
        }
        return;
    }
    CheckStringLength(static_cast<std::uint64_t>(length));
    std::string text = value.ToString();
    // Cuts a longer text and pads a shorter one with blanks. The variable holds a string
    // afterwards, whatever it held before.
    text.resize(static_cast<std::size_t>(length), ' ');
    value = Value(std::move(text));
}

void Step(Value& value, std::int64_t by)
{
    if (value.IsString()) {
        // A character stays a character: 'a' stepped by 1 becomes 'b'. The result is always a
        // string of one byte.
        value = Value(std::string(1, static_cast<char>(OrdinalOf(value) + by)));
        return;
    }
    // Goes through the interpreter's own addition, so Inc and Dec treat integers as a script's
    // plus operator does.
    value = ApplyBinary(Operator::Add, Value(value.ToInteger()), Value(by));
}

Value Bound(const Value& value, bool high)
{
    if (value.IsArray()) {
        const Value::Array& array = value.ToArray();
        // An array starting at 1 with three elements ends at 1 + 3 - 1 = 3. An empty one ends just
        // below its start, so a loop from Low to High does not run.
        return Value(high ? array->low + static_cast<std::int64_t>(array->elements.size()) - 1 : array->low);
    }
    // Strings are indexed from 1, which makes the upper bound of an empty one 0.
    return Value(high ? static_cast<std::int64_t>(value.ToString().size()) : std::int64_t{1});
}

std::size_t SetIndex(const Value& element)
{
    const std::int64_t ordinal = OrdinalOf(element);
    // Tested while still signed; cast first, a negative ordinal would become a very large index.
    if (ordinal < 0 || ordinal > 255) {
        ThrowScriptError("Set element out of range", "ERangeError");
    }
    return static_cast<std::size_t>(ordinal);
}

} // namespace

void AddStringRoutines(ScriptLibrary& library)
{
    BindRoutine(library, "function Length(const S: Variant): Integer", Length);
    BindRoutine(library, "function Copy(const S: string; Index, Count: Integer): string", Copy);
    // Works as a count meaning the whole rest of a text, since Copy and Delete stop at its end.
    library.AddConstant("MaxInt", Value(std::int64_t{2147483647}));
    library.AddConstant("sLineBreak", Value("\r\n"));
    // Scripts name the substring first, GbkPos takes the text first.
    const auto pos = [](const std::string& sub, const std::string& s) { return GbkPos(s, sub, 1, true); };
    BindRoutine(library, "function Pos(const SubStr, S: string): Integer", pos);
    BindRoutine(library, "function AnsiPos(const SubStr, S: string): Integer", pos);
    BindRoutine(library, "function PosEx(const SubStr, S: string; Offset: Integer = 1): Integer",
                [](const std::string& sub, const std::string& s, std::int64_t offset) {
                    // An offset below 1 finds nothing. A large one is capped before it is narrowed
                    // to int, where it could otherwise wrap to a small or negative position.
                    return offset < 1
                               ? 0
                               : GbkPos(s, sub, static_cast<int>(std::min<std::int64_t>(offset, INT32_MAX)),
                                        true);
                });
    BindRoutine(library, "function LeftStr(const S: string; Count: Integer): string",
                [](const std::string& s, std::int64_t count) { return Copy(s, 1, count); });
    BindRoutine(library, "function RightStr(const S: string; Count: Integer): string",
                [](const std::string& s, std::int64_t count) {
                    // The count is limited to the length to find the start: the last 2 bytes of 6
                    // begin at 6 - 2 + 1 = 5, and a count of 10 begins at 1. A negative count
                    // passes through to Copy, which returns an empty string.
                    const auto length = static_cast<std::int64_t>(s.size());
                    return Copy(s, length - std::min(std::max<std::int64_t>(count, 0), length) + 1, count);
                });
    // The host hands scripts every text in GBK already (pages are converted when they arrive), so the
    // conversions older scripts call between UTF-8 and the system code page leave it as it is.
    const auto unchanged = [](const std::string& s) { return s; };
    BindRoutine(library, "function Utf8ToAnsi(const S: string): string", unchanged);
    BindRoutine(library, "function AnsiToUtf8(const S: string): string", unchanged);
    BindRoutine(library, "procedure Delete(var S: string; Index, Count: Integer)",
                [](std::string& s, std::int64_t index, std::int64_t count) {
                    // Unlike Copy, a start outside the text does nothing at all instead of being
                    // moved to 1. A count that is too large deletes up to the end.
                    if (index >= 1 && index <= static_cast<std::int64_t>(s.size()) && count > 0) {
                        s.erase(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
                    }
                });
    BindRoutine(library, "procedure Insert(const Source: string; var S: string; Index: Integer)",
                [](const std::string& source, std::string& s, std::int64_t index) {
                    CheckStringLength(s.size() + source.size());
                    // A position before the text inserts at the front and one past it appends;
                    // size + 1 is the place after the last byte.
                    index = std::clamp<std::int64_t>(index, 1, static_cast<std::int64_t>(s.size()) + 1);
                    s.insert(static_cast<std::size_t>(index - 1), source);
                });
    BindRoutine(library, "function UpperCase(const S: string): string", UpperCase);
    BindRoutine(library, "function LowerCase(const S: string): string", LowerCase);
    // The Ansi names share the ASCII-only conversion, so GBK characters come through unchanged
    // here as well.
    BindRoutine(library, "function AnsiUpperCase(const S: string): string", UpperCase);
    BindRoutine(library, "function AnsiLowerCase(const S: string): string", LowerCase);
    BindRoutine(library, "function Trim(const S: string): string",
                [](const std::string& s) { return TrimLeft(TrimRight(s)); });
    BindRoutine(library, "function TrimLeft(const S: string): string", TrimLeft);
    BindRoutine(library, "function TrimRight(const S: string): string", TrimRight);
    // The order fixes the ordinals that StringReplace tests as bits 0 and 1, so a new flag belongs
    // at the end.
    library.AddEnum("TReplaceFlag", {"rfReplaceAll", "rfIgnoreCase"});
    library.AddSetType("TReplaceFlags", "TReplaceFlag");
    BindRoutine(
        library,
        "function StringReplace(const S, OldPattern, NewPattern: string; Flags: TReplaceFlags): string",
        StringReplace);
    // Quotes inside are doubled, as a script literal writes them: it's becomes 'it''s'.
    BindRoutine(library, "function QuotedStr(const S: string): string",
                [](const std::string& s) { return "'" + GbkReplaceAll(s, "'", "''", true) + "'"; });
    BindRoutine(library, "function CompareText(const S1, S2: string): Integer", CompareText);
    // Case counts here, in contrast to CompareText.
    BindRoutine(library, "function CompareStr(const S1, S2: string): Integer",
                [](const std::string& a, const std::string& b) { return a.compare(b); });
    BindRoutine(library, "function SameText(const S1, S2: string): Boolean",
                [](const std::string& a, const std::string& b) { return CompareText(a, b) == 0; });
    BindRoutine(library, "function StringOfChar(Ch: Char; Count: Integer): string",
                [](const std::string& ch, std::int64_t count) {
                    // A negative count becomes zero before the unsigned cast, so it yields an
                    // empty string rather than a length error.
                    CheckStringLength(static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0)));
                    return std::string(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), ch[0]);
                });
    // Keeps the low eight bits of the code: 321 gives the same character as 65.
    BindRoutine(library, "function Chr(X: Integer): Char",
                [](std::int64_t code) { return std::string(1, static_cast<char>(code)); });
    BindRoutine(library, "function Ord(const X: Variant): Integer", OrdinalOf);
    // A character gives a character; other ordinals, enumeration values included, come back as
    // plain integers.
    BindRoutine(library, "function Succ(const X: Variant): Variant", [](const Value& x) {
        return x.IsString() ? Value(std::string(1, static_cast<char>(OrdinalOf(x) + 1)))
                            : Value(OrdinalOf(x) + 1);
    });
    BindRoutine(library, "function Pred(const X: Variant): Variant", [](const Value& x) {
        return x.IsString() ? Value(std::string(1, static_cast<char>(OrdinalOf(x) - 1)))
                            : Value(OrdinalOf(x) - 1);
    });
    BindRoutine(library, "procedure SetLength(var S: Variant; NewLength: Integer)", SetLength);
    BindRoutine(library, "procedure Inc(var X: Variant; N: Integer = 1)",
                [](Value& x, std::int64_t n) { Step(x, n); });
    // Shares Step with Inc by negating the amount.
    BindRoutine(library, "procedure Dec(var X: Variant; N: Integer = 1)",
                [](Value& x, std::int64_t n) { Step(x, -n); });
    BindRoutine(library, "function High(const X: Variant): Integer",
                [](const Value& x) { return Bound(x, true); });
    BindRoutine(library, "function Low(const X: Variant): Integer",
                [](const Value& x) { return Bound(x, false); });
    BindRoutine(library, "procedure Include(var S: Variant; const E: Variant)",
                [](Value& set, const Value& element) {
                    ScriptSet bits = set.ToSet();
                    // SetIndex may throw, and since only the local copy is being changed, the
                    // script's set then stays as it was.
                    bits.set(SetIndex(element));
                    set = Value(bits);
                });
    BindRoutine(library, "procedure Exclude(var S: Variant; const E: Variant)",
                [](Value& set, const Value& element) {
                    ScriptSet bits = set.ToSet();
                    // Taking out an element that is not in the set changes nothing, but one
                    // outside 0 to 255 is still an error.
                    bits.reset(SetIndex(element));
                    set = Value(bits);
                });
}

} // namespace almanest::script
