// The city codes of the weather report action.
#include "weather/WeatherCityCode.h"

#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"

namespace almanest {

std::string CityNameToID(const std::string& cityName, const std::string& fileName)
{
    // A blank name or file would read the program's own settings file instead.
    if (IsBlank(cityName) || IsBlank(fileName))
        return {};
    return IniReadString("stations", cityName, "", fileName);
}

} // namespace almanest
