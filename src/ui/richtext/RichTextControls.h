// Small routines over controls: a picture of an image list on a button, and the rich text (RTF) of a
// rich-text edit.
#pragma once

#include <string>
#include <string_view>

class QAbstractButton;
class QTextEdit;

namespace almanest {

class ImageList;

// Puts picture `index` of the list on the button (a push or a tool button), at the list's size. Nothing
// happens when the button is missing or the list has no such picture.
void SetBitBtnGlyph(QAbstractButton* button, const ImageList& list, int index);

// The edit's content as RTF.
std::string GetRichText(const QTextEdit& edit);

// Loads the text into the edit: RTF is interpreted, any other text is taken as plain text.
void SetRichText(std::string_view text, QTextEdit& edit);

} // namespace almanest
