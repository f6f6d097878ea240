// Reads the rich-text (RTF) notes of reminders into a QTextDocument: the subset the notes use (fonts,
// colours, bold, italic, underline, sizes, paragraphs, "\uN" and "\'hh" in the GBK code page).
#pragma once

#include <string_view>

class QTextDocument;

namespace almanest {

// Whether the text is RTF: it starts, after leading blanks, with "{\rtf".
bool IsRtfText(std::string_view text);

// Replaces the document's content by the note. RTF is interpreted; any other text is taken as plain UTF-8
// text. Never throws: truncated, unbalanced or hostile RTF loads as far as it can be read, groups nest at
// most a fixed depth and every count read from the input is bounded by the input's length.
void ReadRtf(std::string_view text, QTextDocument& document);

} // namespace almanest
