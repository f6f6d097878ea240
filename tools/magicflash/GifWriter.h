// Writes an animated GIF (looping, one colour table for all frames, index 0 transparent) from frames drawn
// with transparency; Qt reads GIF but cannot write it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace magicflash {

// The colour table: index 0 is transparent, then a 6 x 6 x 6 colour cube and a ramp of greys.
std::vector<QRgb> GifPalette();

// The frame in the colours of GifPalette(): a pixel less than half opaque becomes index 0, any other the
// nearest colour of the table.
QImage ToGifColours(const QImage& frame);

// All frames (of one size) as a GIF that loops for ever, each shown for `delayCentiseconds`.
QByteArray EncodeAnimatedGif(const std::vector<QImage>& frames, int delayCentiseconds);

} // namespace magicflash
