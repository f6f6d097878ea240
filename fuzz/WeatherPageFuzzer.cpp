// libFuzzer entry point: the weather pages of the built-in feeds. Any page is read without a fault into the
// weather settings file, and links and session numbers are taken from it safely.
#include "FuzzSupport.h"
#include "weather/WeatherComFeed.h"
#include "weather/WeatherOnlineSite.h"

using namespace almanest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("weather.ini");
    const std::string_view page = fuzz::AsText(data, size);
    const std::string fileName = file.path().string();
    WeatherComXmlToIni(page, fileName);
    WeatherOnlinePageToIni(page, fileName);
    WeatherOnlineWindToIni(page, fileName);
    WeatherOnlineCityLink(page);
    WeatherOnlineSessionId(page);
    WeatherOnlineIconToName(page);
    WeatherComIconToName(page);
    return 0;
}
