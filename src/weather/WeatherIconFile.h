// The picture of a condition code in an icon set: a folder of PNG pictures with a "weather.ini" whose
// [setting] section maps condition code names to picture names (without ".png").
#pragma once

#include <string>

namespace almanest {

// The icon set of the today page: the program's Res/WeatherIcons/today/.
std::string TodayWeatherIconFolder();

// folder + the picture name of the code + ".png"; the picture "na" when the set does not name one (also
// when the folder has no weather.ini). `folder` ends with "/".
std::string GetWeatherIconFile(int code, const std::string& folder);

} // namespace almanest
