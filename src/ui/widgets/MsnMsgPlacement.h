// Where message windows start: the program-wide placement slots and the grid they fill at the bottom right
// of the work area, upwards first, then leftwards.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <optional>

namespace almanest {

// Thirty flags, slot 1 to 30, each set while a message window occupies it. Main thread only.
class MsnMsgSlots {
public:
    static constexpr int kCount = 30;

    // The one set of slots of the program.
    static MsnMsgSlots& Program();

    // Takes the lowest free slot; 0 when all are taken.
    int take();
    // Frees the slot; 0 and numbers out of range are ignored.
    void release(int slot);
    bool isTaken(int slot) const;

private:
    std::array<bool, kCount> taken_{};
};

// The start position of a window of the given size in the slot (0: no slot, placed like slot 1), just below
// the work area's bottom edge, from where it slides up by its own height. Rows fill the work area's height
// (with 20 pixels to spare), columns its width; a column beyond the width falls back to the rightmost one.
// Empty when not even one window fits.
std::optional<QPoint> MsnMsgStartPosition(const QRect& workArea, const QSize& window, int slot);

} // namespace almanest
