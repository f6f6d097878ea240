// Chinese condition words of the weather sources (such as 多云转小雨) turned into condition code names.
#pragma once

#include <string>
#include <string_view>

namespace almanest {

// The code name of one condition word, from the day or the night table. The whole text must equal one of
// the known words; any other text gives the empty name, which reads back as code 38 ("NA").
std::string WeatherWordsToName(std::string_view words, bool night);

// The day and night code names of a condition text. A text "A转B" (A turning into B) gives the day name of
// A and the night name of B; any other text gives the day and night names of the whole text.
void DescToWeatherTypeStr(std::string_view value, std::string& day, std::string& night);

} // namespace almanest
