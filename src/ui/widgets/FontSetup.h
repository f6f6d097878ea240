// The program's fonts: maps the font names the windows ask for ("宋体", "Tahoma", "MS Sans Serif") to
// installed fonts that have the Chinese characters.
#pragma once

#include <QStringList>

namespace almanest {

// The installed families that stand in for the given font name, best first.
QStringList FontSubstitutesFor(const QString& family);

// The installed family a Chinese text starts in: the first installed candidate for "宋体", else the first
// family that writes Simplified Chinese, else the empty text.
QString DefaultChineseFamily();

// Registers the substitutions for the whole program; call once after the application object exists.
void SetUpProgramFonts();

} // namespace almanest
