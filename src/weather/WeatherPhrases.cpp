// Phrase tables and the translation of English condition phrases.
#include "weather/WeatherPhrases.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/crypto/FileCipher.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextLines.h"

#include <array>
#include <filesystem>

namespace almanest {
namespace {

// Where the rest of a phrase lies when it holds a marker word.
enum class Rest { After, Before };

// One entry of the marker table. The tested and the looked-up text differ where the search needs a
// blank that the key in the phrase table does not have.
struct Marker {
    std::string_view tested; // what is searched for
    std::string_view key;    // what is looked up
    Rest rest;
};

// Tested in this order; the first one the phrase contains decides. The blank in front of "late" keeps
// "isolated" from matching it.
constexpr std::array kMarkers{
    Marker{"pm", "pm", Rest::After},
    Marker{"am", "am", Rest::After},
    Marker{"early", "early", Rest::Before},
    Marker{" late", "late", Rest::Before},
    Marker{"partial", "partial", Rest::After},
    Marker{"isolated", "isolated", Rest::After},
    Marker{"scattered", "scattered", Rest::After},
    Marker{"few", "few", Rest::After},
    Marker{"in the vicinity", "in the vicinity", Rest::Before},
};

// The joint is written back between the translated halves. Both halves are trimmed first, so " and
// " brings its own blanks.
struct Split {
    std::string_view separator;
    std::string_view joint;
};

// The order of the table decides, not the position in the text: "rain, snow/wind" is split at "/"
// first.
constexpr std::array kSplits{Split{"/", "/"}, Split{",", ","}, Split{"and", " and "}};

bool FileExists(const std::string& fileName)
{
    std::error_code error;
    return std::filesystem::is_regular_file(fileName, error);
}

} // namespace

TWeatherPhraseTable TWeatherPhraseTable::FromFile(const std::string& fileName)
{
    return FromText(DecryptFileToString(fileName, CipherPassPhrases().File));
}

TWeatherPhraseTable TWeatherPhraseTable::FromText(std::string_view text)
{
    TWeatherPhraseTable table;
    for (const std::string_view line : TextLines(text)) {
        table.lines_.Add(std::string(line));
    }
    return table;
}

std::string TWeatherPhraseTable::Value(std::string_view key) const
{
    // An unknown key gives an empty string, so a marker word without an entry vanishes from the
    // result, while Phrase keeps an unknown remainder as it is.
    const std::optional<std::size_t> index = IndexOfName(lines_, key);
    return index ? GetPairValue(lines_.Text(*index)) : std::string();
}

// Peels off one marker word per call and translates the remainder by calling itself, which ends
// because the text gets shorter each time.
std::string TWeatherPhraseTable::Phrase(std::string_view phrase) const
{
    for (const Marker& marker : kMarkers) {
        const std::size_t at = phrase.find(marker.tested);
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view rest =
            marker.rest == Rest::After ? phrase.substr(at + marker.tested.size()) : phrase.substr(0, at);
        // The marker's translation comes first even when the word stood last: "showers early"
        // gives Value("early") and then Phrase("showers"), with no blank added. Text on the other
        // side of the marker is dropped.
        return Value(marker.key) + Phrase(TrimBlanks(rest));
    }
    if (IsBlank(phrase)) {
        return std::string(phrase);
    }
    const std::string value = Value(phrase);
    return IsBlank(value) ? std::string(phrase) : value;
}

std::string TWeatherPhraseTable::SplitAndTranslate(std::string_view text, bool nested) const
{
    for (const Split& split : kSplits) {
        const std::size_t at = text.find(split.separator);
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view before = TrimBlanks(text.substr(0, at));
        const std::string_view after = TrimBlanks(text.substr(at + split.separator.size()));
        // Only "/" is split again, and only in nested mode. "rain/snow and wind" then yields three
        // phrases; otherwise "snow and wind" is looked up as one phrase.
        const bool again = nested && split.separator == "/";
        return (again ? SplitAndTranslate(before, true) : Phrase(before)) + std::string(split.joint) +
               (again ? SplitAndTranslate(after, true) : Phrase(after));
    }
    return Phrase(text);
}

std::string TWeatherPhraseTable::TranslateNested(std::string_view desc) const
{
    // The markers and separators are lower case and compared exactly, so the text is lowered
    // first. Words without a translation therefore come back in lower case.
    return SplitAndTranslate(AsciiLowerCase(desc), true);
}

std::string TWeatherPhraseTable::TranslateOnce(std::string_view desc) const
{
    return SplitAndTranslate(AsciiLowerCase(desc), false);
}

std::string WeatherDescFile()
{
    return g_AppPath + "Res/WeatherIcons/WeatherDesc.ini";
}

std::string WeatherReportDescFile()
{
    return g_AppPath + "Res/WeatherDesc.ini";
}

std::string TranslateWeatherDesc(std::string_view desc)
{
    return TranslateWeatherDesc(desc, WeatherDescFile());
}

std::string TranslateWeatherText(std::string_view desc)
{
    return TranslateWeatherText(desc, WeatherReportDescFile());
}

std::string TranslateWeatherDesc(std::string_view desc, const std::string& tableFile)
{
    if (!FileExists(tableFile)) {
        // Without a table the text is returned unchanged, with its capitals.
        return std::string(desc);
    }
    return TWeatherPhraseTable::FromFile(tableFile).TranslateNested(desc);
}

std::string TranslateWeatherText(std::string_view desc, const std::string& tableFile)
{
    if (!FileExists(tableFile)) {
        return std::string(desc);
    }
    // The table is read and decrypted again on each call, so a caller with many texts does better
    // to keep one TWeatherPhraseTable.
    return TWeatherPhraseTable::FromFile(tableFile).TranslateOnce(desc);
}

} // namespace almanest
