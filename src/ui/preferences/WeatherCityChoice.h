// The city look-up of the preferences' weather page, free of widgets: which city-code list a plug-in's code
// type uses, the names of that list that contain the typed text, and the code of the typed city.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace almanest {

class TWeatherCityChoice {
public:
    // Loads the three city-code lists; a missing or undecipherable list is empty.
    TWeatherCityChoice();

    struct Lookup {
        std::vector<std::string> suggestions; // the names whose line contains the text, letter case ignored
        std::string code;                     // the code of the city (empty when the list does not have it)
    };

    // The look-up name of a code type (exact letter case): "WeatherOnline", "weathercomcn" and
    // "weatherBrindle" use the plain list, "WeatherCom" and "QQ" their own; nothing for any other type.
    static std::optional<std::string> SourceOfCodeType(const std::string& codeType);

    // The suggestions and the code for the typed city; nothing when the code type has no list or its list is
    // empty, which leaves the code to the user.
    std::optional<Lookup> Find(const std::string& codeType, const std::string& city) const;

private:
    std::map<std::string, std::vector<std::string>> lists_; // by look-up name
};

} // namespace almanest
