// Reads a date typed into a date picker back with the picker's date format (the year, month and day fields of
// the old platform's pattern letters).
#pragma once

#include "foundation/calendar/DateTime.h"

#include <optional>
#include <string_view>

namespace almanest {

// The date a text shows in a format such as "yyyy-MM-dd" or "d/m/yy" (letters without regard to case; a
// two-digit year means 2000..2099), with the time of day of `base`. Nothing when the text does not follow the
// format, names a day that does not exist, or the format has fields other than year, month and day.
std::optional<TDateTime> ParseDateText(std::string_view format, std::string_view text, TDateTime base);

} // namespace almanest
