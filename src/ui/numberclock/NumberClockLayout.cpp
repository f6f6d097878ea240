// The digit row of the number clock.
#include "ui/numberclock/NumberClockLayout.h"

namespace almanest {
namespace {

// Splits a time into strip cells for the digit row, wrapping each part into its range first so
// that tens and units are always digits 0 to 9.
int Wrapped(int value, int range)
{
    // The second modulo handles negatives: -1 with range 24 gives -1, then 23.
    return ((value % range) + range) % range;
}

} // namespace

std::array<int, numberclock::kPlaces> NumberClockCells(int hour, int minute, int second)
{
    const int h = Wrapped(hour, 24);
    const int m = Wrapped(minute, 60);
    const int s = Wrapped(second, 60);
    using numberclock::kColonCell;
    return {h / 10, h % 10, kColonCell, m / 10, m % 10, kColonCell, s / 10, s % 10};
}

std::array<int, numberclock::kPlaces> NumberClockCells(TDateTime time)
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    DecodeTime(time, hour, minute, second, millisecond);
    return NumberClockCells(hour, minute, second);
}

} // namespace almanest
