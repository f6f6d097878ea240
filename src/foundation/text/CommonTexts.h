// Small text routines the main window and the dialogs share: replacing the first occurrence of a text and the
// line-break markers of plug-in descriptions.
#pragma once

#include <string>
#include <string_view>

namespace almanest {

// The text with its first occurrence of `find` (found without regard to ASCII letter case, never inside a
// multi-byte character) replaced; the text unchanged when it has none.
std::string ReplaceFirstText(std::string_view find, std::string_view text, std::string_view replacement);

// The text with its line-break markers replaced by the two bytes LF CR: while the text holds "<#C_CR>"
// exactly so, the first marker found without regard to case is replaced.
std::string ExpandCRMarkers(std::string_view text);

} // namespace almanest
