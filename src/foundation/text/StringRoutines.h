// Text routines used all over the program: search and replace that never match inside a multi-byte
// character, separated lists, key=value strings, text around markers and small conversions.
//
// Texts are UTF-8. Positions are 1-based byte positions, 0 meaning "not found". A separator is a non-empty
// string; an empty one raises ElkError. Key=value items are lines 'Name=Value': the name is the text before
// the first "=", names are compared without regard to ASCII letter case, the first match wins, and neither
// names nor values are trimmed.
#pragma once

#include "foundation/text/StringList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

// Whether the text is blank: empty or made only of bytes 0x00..0x20 (nothing is left after trimming).
bool IsBlank(std::string_view text);
// The text without the bytes 0x00..0x20 at either end.
std::string_view TrimBlanks(std::string_view text);

// The separator of the items of an action's settings.
inline constexpr std::string_view kActionParamsSeparator = "\x01";

// The position of the first occurrence of `pattern` at or after `start`, exact byte comparison. Candidate
// positions step over whole UTF-8 characters from `start`. 0 when there is none or `pattern` is empty.
int DbcsPos(std::string_view text, std::string_view pattern, int start);
// As DbcsPos, with the ASCII letters 'a'..'z' comparing equal to 'A'..'Z' (no other byte is folded).
int DbcsPosNoCase(std::string_view text, std::string_view pattern, int start);
// The position of the count-th occurrence (occurrences may overlap); 0 when there are fewer or count < 1.
int DbcsNthPos(std::string_view text, std::string_view pattern, int count, bool caseSensitive);
// The text with every occurrence of `findStr` replaced; occurrences never overlap and a replacement is
// never searched again. An empty `findStr` or text gives the text unchanged.
std::string DbcsReplaceAll(std::string_view text, std::string_view findStr, std::string_view replaceStr,
                           bool caseSensitive);

// The same searches and replacement on GBK (GB18030) bytes, whose candidate positions step over whole GBK
// characters; for the strings of plug-in scripts, which hold GBK bytes.
int GbkPos(std::string_view text, std::string_view pattern, int start, bool caseSensitive);
int GbkNthPos(std::string_view text, std::string_view pattern, int count, bool caseSensitive);
std::string GbkReplaceAll(std::string_view text, std::string_view findStr, std::string_view replaceStr,
                          bool caseSensitive);

int lkPos(std::string_view subStr, std::string_view s, int index = 1, bool caseSensitive = false);
std::string lkReplace(std::string_view s, std::string_view findStr, std::string_view replaceStr,
                      bool caseSensitive = false);

// Raises ElkError when the separator is empty.
void CheckSeparator(std::string_view separator);
// Clears the list, then fills it with the pieces of the text. A text ending with the separator gives no
// empty last piece; empty pieces elsewhere stay. A blank text leaves the list empty without checking the
// separator.
void StrToStringList(std::string_view text, std::string_view separator, StringList& list);
// As StrToStringList, but a blank text leaves the list as it was, and the separator is always checked.
void StrToStrings(std::string_view s, StringList& list, std::string_view separator = ";");
// The lines joined by the separator.
std::string StringsToStr(const StringList& strings, std::string_view separator = ";");

// The index of the first line whose name is `name`; lines without "=" have no name.
std::optional<std::size_t> IndexOfName(const StringList& list, std::string_view name);
// The value of the first item with that name in a separated text; empty when there is none.
std::string GetStrValue(std::string_view text, std::string_view name, std::string_view separator);
// The text with the first item of that name set to 'name=value', or 'name=value' appended.
std::string SetStrValueSep(std::string_view text, std::string_view name, std::string_view value,
                           std::string_view separator);
// SetStrValueSep with the action settings separator.
std::string SetStrValue(std::string_view text, std::string_view name, std::string_view value);
std::string SetStrIntValue(std::string_view text, std::string_view name, int value);
// The text after the first "=" of a 'Name=Value' line; the whole line when it has no "=".
std::string GetPairValue(std::string_view line);
// Merges the source lines with their objects into the target. Without `replace` they are appended; with it,
// a line whose name the target already has replaces the first such target line and its object (the old
// object is freed), and the others are appended.
void MergeNameValues(StringList& target, StringList source, bool replace);

// The text before the first occurrence of the marker; the whole text when the marker is absent.
std::string StrBefore(std::string_view marker, std::string_view text);
// The text after the first occurrence of the marker; empty when the marker is absent.
std::string StrAfter(std::string_view marker, std::string_view text);
// StrBefore(endMarker, StrAfter(startMarker, text)).
std::string StrBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker);

// The text with "0" put in front until it is at least `width` bytes long; never shortened.
std::string PadZeroLeft(std::string_view text, std::size_t width);
// The decimal text of the value padded as PadZeroLeft (the minus sign included: -5, 4 gives "00-5").
std::string IntToStrZero(int value, std::size_t width);
// The integer the text denotes: leading spaces, an optional sign, then decimal digits or hexadecimal
// digits after "$", "x" or "0x", within the signed 32-bit range. Anything else gives `defaultValue`.
int32_t StrToIntSafe(std::string_view text, int32_t defaultValue);
// "1" for true, "0" for false.
std::string BoolToStr01(bool value);
// The text with its ASCII letters in lower case; every other byte is kept.
std::string AsciiLowerCase(std::string_view text);

} // namespace almanest
