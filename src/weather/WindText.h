// Wind forces from speeds in miles per hour, and the display text of a wind through the wind direction table
// "WeatherWindDesc.ini" ([setting] maps a direction as the source gives it to its display text).
#pragma once

#include <string>
#include <string_view>

namespace almanest {

// The wind force 0..12 of a speed in miles per hour (converted to kilometres per hour by 1.6093).
int MilePerHourToWindLevel(int milesPerHour);

// The shipped wind direction table: the program's Res/WeatherIcons/WeatherWindDesc.ini.
std::string WeatherWindDescFile();

// The display text of a wind: empty for a blank direction; the direction as given when the table file is
// missing; otherwise the table's text for the direction (the direction itself when the table has none),
// followed by "风" + level + "级" when the level is not empty.
std::string FormatWindText(std::string_view direction, std::string_view level);
// The same with another table file.
std::string FormatWindText(std::string_view direction, std::string_view level, const std::string& tableFile);

} // namespace almanest
