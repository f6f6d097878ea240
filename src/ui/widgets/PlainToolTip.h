// Tool tips that show a text exactly as it stands: Qt takes a tool tip that looks like HTML for HTML, so a
// caption such as "<b>x</b>" or "<img src=...>" would be drawn as markup (and could load a picture).
#pragma once

#include <QString>

namespace almanest {

// The tool-tip text that shows `text` literally, its line breaks (CR LF, CR or LF) kept.
QString PlainToolTip(const QString& text);

} // namespace almanest
