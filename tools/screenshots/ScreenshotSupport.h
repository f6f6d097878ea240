// What every screenshot maker shares: the folder the pictures go to, a plain desktop behind see-through
// windows, waiting for the X server to paint the windows, and saving a picture there.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace almanest {

// The folder given to the screenshot maker.
void SetScreenshotFolder(const QString& folder);
QString ScreenshotFolder();

// A plain blue desktop over the area, shown at once: what shines through the pop-ups' transparent parts.
class Backdrop : public QWidget {
public:
    explicit Backdrop(const QRect& area);
};

// Lets the X server map and paint the windows.
void Settle();

// Writes the picture as PNG under the name into the folder; a failure fails the maker.
void SaveScreenshot(const QPixmap& picture, const QString& name);

} // namespace almanest
