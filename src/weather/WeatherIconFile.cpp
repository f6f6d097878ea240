// Looking up condition pictures in an icon set.
#include "weather/WeatherIconFile.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"
#include "weather/WeatherType.h"

namespace almanest {

// Builds picture paths for condition codes: the code's name is looked up in the icon set's
// "weather.ini", and a name without an entry gives "na.png".
std::string TodayWeatherIconFolder()
{
    return g_AppPath + "Res/WeatherIcons/today/";
}

std::string GetWeatherIconFile(int code, const std::string& folder)
{
    // The folder must end with "/", since file names are appended directly.
    const std::string picture =
        IniFile(folder + "weather.ini").ReadString("setting", WeatherTypeToStr(code), "na");
    return folder + picture + ".png";
}

} // namespace almanest
