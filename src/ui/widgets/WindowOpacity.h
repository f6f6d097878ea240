// Whole-window translucency where the window system offers it. On Wayland the compositor alone decides how
// a window blends with what is below it: there a window stays opaque (Qt's Wayland platform would only warn
// at every attempt).
#pragma once

#include <QStringView>

class QWidget;

namespace almanest {

// Whether Qt's platform of this name can make a whole window translucent. Qt has no question for it, so the
// answer comes from the desktop platforms themselves: X11 ("xcb") can, the Wayland ones ("wayland",
// "wayland-egl") cannot. The head-less platforms keep the value the tests read back.
bool PlatformHasWindowOpacity(QStringView platformName);

// Whether the platform the program runs on can make a whole window translucent.
bool WindowOpacitySupported();

// Sets the window's opacity (0 transparent .. 1 opaque) where the platform supports it.
void SetWindowOpacity(QWidget& window, double opacity);

} // namespace almanest
