// The number clock's digit row: which cell of the digit strip each of its eight places shows for a time
// (HH:MM:SS, 24-hour), and where each place sits.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <array>

namespace almanest {

namespace numberclock {
inline constexpr int kCellWidth = 15; // a cell of the digit strip
inline constexpr int kCellHeight = 25;
inline constexpr int kColonCell = 10;  // the strip's cell after the digits 0..9
inline constexpr int kColonWidth = 10; // a colon's visible width: the next digit covers the rest
inline constexpr int kStripCells = 11;
inline constexpr int kPlaces = 8;     // H H : M M : S S
inline constexpr int kRowWidth = 110; // the whole row
} // namespace numberclock

// The strip cells of the eight places: hour tens, hour units, colon, minute tens, minute units, colon,
// second tens, second units. Values outside a day's range are taken modulo their range.
std::array<int, numberclock::kPlaces> NumberClockCells(int hour, int minute, int second);
// The cells for the time of day of a date-time value.
std::array<int, numberclock::kPlaces> NumberClockCells(TDateTime time);

// The left edge of place `index` (0..7) in a row that starts at `left`: left + 0, 15, 30, 40, 55, 70, 80, 95.
constexpr int NumberClockPlaceX(int left, int index)
{
    return left + numberclock::kCellWidth * index - 5 * (index / 3);
}

} // namespace almanest
