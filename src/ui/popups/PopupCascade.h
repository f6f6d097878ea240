// The cascade of the default pop-up windows: each new window opens 8 pixels right of and 6 below the one
// before, and the steps start again at the screen's top left corner when a window would leave the screen.
#pragma once

namespace almanest {

struct PopupPosition {
    int x = 0;
    int y = 0;
    bool operator==(const PopupPosition&) const = default;
};

class PopupCascade {
public:
    static constexpr int kStepX = 8;
    static constexpr int kStepY = 6;
    // Room kept free right of and below the position, the window's outer size with a margin.
    static constexpr int kRoomRight = 392;
    static constexpr int kRoomBelow = 270;

    // The position of the next window on a screen of that size.
    PopupPosition Next(int screenWidth, int screenHeight);

private:
    // The first window of a run opens at (209, 167).
    PopupPosition last_{201, 161};
};

} // namespace almanest
