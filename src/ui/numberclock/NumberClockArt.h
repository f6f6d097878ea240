// The number clock's own pictures: LED digit strips in any colour and the "鱼骨头" skin. The clock shows
// them until it has loaded files, and tools/numberclock draws the shipped skins and strips with them.
#pragma once

#include <QColor>
#include <QImage>

namespace almanest {

struct LedColours {
    QColor lit;
    QColor unlit;      // the segments that are off, faintly visible as on a real LED display
    QColor background; // the digit row's ground
};

// A strip of eleven 15 x 25 cells: the digits 0 to 9 as seven segments, then the colon (its dots in the
// first 10 columns, which stay visible in the row).
QImage DrawLedDigitStrip(const LedColours& colours);
LedColours OrangeLedColours();

// The colour around a skin's shape; the clock makes it see-through.
QColor NumberClockKeyColour();

// The "鱼骨头" skin: a 122 x 99 bone-coloured plate with a fish skeleton, its digit row at (6, 66), the
// corners in the key colour.
QImage DrawFishboneSkin();
inline constexpr int kFishboneDigitsLeft = 6;
inline constexpr int kFishboneDigitsTop = 66;

} // namespace almanest
