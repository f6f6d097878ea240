// Where the small pop-ups of the date controls appear.
#include "ui/widgets/PopupPlacement.h"

namespace almanest {

// Works out pop-up corners by plain arithmetic on rectangles, with edges taken as x + width
// because QRect::right() is one less.
QPoint PopupCalendarPosition(const QRect& picker, QSize popup, const QRect& screen)
{
    const int screenRight = screen.x() + screen.width();
    const int screenBottom = screen.y() + screen.height();
    int x = picker.x() + 1;
    int y = picker.y() + picker.height() + 1;
    if (x + popup.width() > screenRight) {
        // On a screen 1920 wide, a pop-up 200 wide wanted at 1800 moves to 1719.
        x = screenRight - popup.width() - 1;
    }
    if (y + popup.height() > screenBottom) {
        y = picker.y() - popup.height();
    }
    return {x, y};
}

QPoint UnderButtonRightAligned(const QRect& button, QSize popup)
{
    return {button.x() + button.width() - popup.width(), button.y() + button.height()};
}

} // namespace almanest
