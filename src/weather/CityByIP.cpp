// Reading the computer's city from the maker's weather page.
#include "weather/CityByIP.h"

#include "foundation/net/XmlHttpRequest.h"
#include "foundation/text/StringList.h"
#include "foundation/text/StringRoutines.h"

namespace almanest {

// Downloads the page, looks for the first line with the address label and cuts the city out of the
// line below it, falling back to the default city if any step before that fails.
std::string GetCityByIP(const std::string& pageUrl, const std::atomic<bool>* cancel,
                        std::chrono::milliseconds timeLimit)
{
    if (IsBlank(pageUrl))
        return kDefaultWeatherCity;
    const std::optional<TWebPage> page = FetchWebPage(pageUrl, cancel, kWebPageStallLimit, timeLimit);
    if (!page)
        return kDefaultWeatherCity;
    StringList lines;
    StrToStringList(page->text, "\n", lines);
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        if (lines.Text(i).find("您的IP地址是") == std::string::npos)
            continue;
        // A label on the last line has no successor, so an empty string is searched instead of
        // reading past the end.
        const std::string next = i + 1 < lines.Count() ? lines.Text(i + 1) : std::string();
        return StrBetween(next, "\"green-T\">", "</td></tr>");
    }
    return kDefaultWeatherCity;
}

} // namespace almanest
