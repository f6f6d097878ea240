// Whole-window translucency where the window system offers it.
#include "ui/widgets/WindowOpacity.h"

#include <QGuiApplication>
#include <QWidget>

namespace almanest {

bool PlatformHasWindowOpacity(QStringView platformName)
{
    return !platformName.startsWith(QLatin1String("wayland"));
}

bool WindowOpacitySupported()
{
    return PlatformHasWindowOpacity(QGuiApplication::platformName());
}

void SetWindowOpacity(QWidget& window, double opacity)
{
    if (WindowOpacitySupported())
        window.setWindowOpacity(opacity);
}

} // namespace almanest
