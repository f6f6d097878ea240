// Writes a QTextDocument as the rich-text (RTF) note of a reminder, in the subset RtfReader reads.
#pragma once

#include <string>

class QTextDocument;

namespace almanest {

// The document as RTF in plain ASCII: the GBK code page for every character GBK has ("\'hh"), "\uN" for
// the others; fonts, colours, bold, italic, underline, strike-out, sizes, background and paragraph
// alignment. Every paragraph ends with "\par", as other RTF writers do.
std::string WriteRtf(const QTextDocument& document);

} // namespace almanest
