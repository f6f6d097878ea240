// Where the note and floating pop-ups appear: one of six named places on the screen (ShowPos), the custom one
// given by ShowPosX and ShowPosY.
#include "ui/popups/PopupShowPosition.h"

#include "foundation/text/StringRoutines.h"

#include <limits>

namespace almanest {

namespace {

// Reads a place name from the params and later turns it into a top left corner for given window
// and screen sizes. The coordinates are parsed only for "Custom"; other names are kept as written
// and resolved in Place.
constexpr int kMargin = 20;

} // namespace

PopupShowPosition PopupShowPosition::Parse(std::string_view params)
{
    PopupShowPosition position;
    position.name = GetStrValue(params, "ShowPos", kActionParamsSeparator);
    if (position.name != "Custom")
        return position;
    // The lowest int32_t marks an unreadable X, so 0 and ordinary negative values still count as
    // given.
    constexpr int32_t kNoNumber = std::numeric_limits<int32_t>::min();
    const int32_t x = StrToIntSafe(GetStrValue(params, "ShowPosX", kActionParamsSeparator), kNoNumber);
    if (x == kNoNumber)
        return position;
    position.customX = x;
    position.customY = StrToIntSafe(GetStrValue(params, "ShowPosY", kActionParamsSeparator), 0);
    return position;
}

QPoint PopupShowPosition::Place(QSize window, QSize screen) const
{
    // A 245 x 125 window on a 1920 x 1080 screen gets right 1655 and bottom 935.
    const int right = screen.width() - window.width() - kMargin;
    const int bottom = screen.height() - window.height() - kMargin;
    if (name == "TopLeft")
        return {kMargin, kMargin};
    if (name == "BottomLeft")
        return {kMargin, bottom};
    if (name == "TopRight")
        return {right, kMargin};
    if (name == "Center")
        return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
    if (name == "Custom")
        return {customX, customY};
    // Also reached with an empty name.
    return {right, bottom};
}

} // namespace almanest
