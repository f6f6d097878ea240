// Display texts of English condition phrases (such as "Mostly Cloudy / Wind") through an enciphered phrase
// table: lines "english phrase=display text", keys in lower case, looked up without regard to case.
//
// A phrase is split at "/" (the pieces may be split again), else at ",", else at "and"; each piece is
// translated alone. A piece holding a marker word (pm, am, early, late, partial, isolated, scattered, few,
// in the vicinity) becomes the marker's text followed by the translation of the rest. A phrase the table
// does not know stays as it is (in lower case). Searches are plain byte searches, so "and" also matches
// inside a word.
#pragma once

#include "foundation/text/StringList.h"

#include <string>
#include <string_view>

namespace almanest {

// A phrase table as read from its file.
class TWeatherPhraseTable {
public:
    // The lines of the file, deciphered with the file cipher; an empty table when the file cannot be
    // deciphered.
    static TWeatherPhraseTable FromFile(const std::string& fileName);
    // The lines of a deciphered table text.
    static TWeatherPhraseTable FromText(std::string_view text);

    // Translation with "/" splits repeated inside the pieces.
    std::string TranslateNested(std::string_view desc) const;
    // Translation with one split only.
    std::string TranslateOnce(std::string_view desc) const;

private:
    std::string Phrase(std::string_view phrase) const;
    // The display text of a key; empty when the table has none.
    std::string Value(std::string_view key) const;
    std::string SplitAndTranslate(std::string_view text, bool nested) const;

    StringList lines_;
};

// The phrase table of the today page (Res/WeatherIcons/WeatherDesc.ini) and of the weather report
// (Res/WeatherDesc.ini) in the program folder.
std::string WeatherDescFile();
std::string WeatherReportDescFile();

// The display text of a condition phrase for the today page; the phrase unchanged when the table file is
// missing.
std::string TranslateWeatherDesc(std::string_view desc);
// The display text of a condition phrase for the weather report (one level of splitting); the phrase
// unchanged when the table file is missing.
std::string TranslateWeatherText(std::string_view desc);

// The same through other table files.
std::string TranslateWeatherDesc(std::string_view desc, const std::string& tableFile);
std::string TranslateWeatherText(std::string_view desc, const std::string& tableFile);

} // namespace almanest
