// The pictures the note and floating pop-ups draw themselves when their skin names no picture that can be
// read: a sticky note and a small figure, both with transparent surroundings.
#pragma once

#include <QImage>

namespace almanest {

// A yellow sticky note of 245 x 125 pixels with a soft shadow and a pin.
QImage DefaultNotePicture();

// An alarm clock of 96 x 104 pixels standing on the desktop, for the floating pop-up's balloon to point at.
QImage DefaultFlatFigure();

} // namespace almanest
