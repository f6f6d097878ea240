// Where the note and floating pop-ups appear: one of six named places on the screen (ShowPos), the custom one
// given by ShowPosX and ShowPosY.
#pragma once

#include <QPoint>
#include <QSize>
#include <string>
#include <string_view>

namespace almanest {

struct PopupShowPosition {
    // "TopLeft", "BottomLeft", "TopRight", "Center", "Custom"; anything else means the bottom right corner.
    std::string name;
    int customX = 0;
    int customY = 0;

    // ShowPos, and for "Custom" ShowPosX and ShowPosY from an action's params; a number that is missing or no
    // number gives 0, and an X that is no number leaves Y 0 too.
    static PopupShowPosition Parse(std::string_view params);

    // The top left corner of a window of that size on a screen of that size, 20 pixels from the edges it
    // keeps to.
    QPoint Place(QSize window, QSize screen) const;
};

} // namespace almanest
