// The rich text (RTF) of a rich-text edit.
#pragma once

#include <string>
#include <string_view>

class QTextEdit;

namespace almanest {

// The edit's content as RTF.
std::string GetRichText(const QTextEdit& edit);

// Loads the text into the edit: RTF is interpreted, any other text is taken as plain text.
void SetRichText(std::string_view text, QTextEdit& edit);

} // namespace almanest
