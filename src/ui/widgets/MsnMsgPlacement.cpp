// Where message windows start: the program-wide placement slots and the grid they fill at the bottom right
// of the work area, upwards first, then leftwards.
#include "ui/widgets/MsnMsgPlacement.h"

namespace almanest {

MsnMsgSlots& MsnMsgSlots::Program()
{
    static MsnMsgSlots programSlots;
    return programSlots;
}

int MsnMsgSlots::take()
{
    for (int slot = 1; slot <= kCount; ++slot) {
        if (!taken_[slot - 1]) {
            taken_[slot - 1] = true;
            return slot;
        }
    }
    return 0;
}

void MsnMsgSlots::release(int slot)
{
    if (slot >= 1 && slot <= kCount)
        taken_[slot - 1] = false;
}

bool MsnMsgSlots::isTaken(int slot) const
{
    return slot >= 1 && slot <= kCount && taken_[slot - 1];
}

std::optional<QPoint> MsnMsgStartPosition(const QRect& workArea, const QSize& window, int slot)
{
    if (window.width() <= 0 || window.height() <= 0)
        return std::nullopt;
    const int rows = (workArea.height() + 20) / window.height();
    const int columns = workArea.width() / window.width();
    if (rows == 0 || columns == 0)
        return std::nullopt;
    const int index = slot > 0 ? slot - 1 : 0;
    int column = index / rows;
    if (column > columns - 1)
        column = 0;
    const int row = index % rows;
    return QPoint(workArea.x() + workArea.width() - (column + 1) * window.width(),
                  workArea.y() + workArea.height() - row * window.height() - 1);
}

} // namespace almanest
