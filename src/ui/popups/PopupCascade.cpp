// The cascade of the default pop-up windows: each new window opens 8 pixels right of and 6 below the one
// before, and the steps start again at the screen's top left corner when a window would leave the screen.
#include "ui/popups/PopupCascade.h"

namespace almanest {

PopupPosition PopupCascade::Next(int screenWidth, int screenHeight)
{
    last_.x += kStepX;
    last_.y += kStepY;
    if (last_.y > screenHeight - kRoomBelow || last_.x > screenWidth - kRoomRight)
        last_ = {0, 0};
    return last_;
}

} // namespace almanest
