// Tests of the translation of English condition phrases: the splits at "/", "," and "and", the marker
// words, unknown phrases, and missing or unreadable phrase files.
#include "weather/WeatherPhrases.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "support/FileCipherWriter.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

constexpr char kTable[] = "mostly cloudy=多云\r\n"
                          "wind=有风\r\n"
                          "rain=雨\r\n"
                          "snow=雪\r\n"
                          "fog=雾\r\n"
                          "showers=阵雨\r\n"
                          "thunderstorms=雷雨\r\n"
                          "late=晚些时候\r\n"
                          "isolated=局部\r\n"
                          "pm=午后\r\n"
                          "early=早些时候\r\n"
                          "in the vicinity=附近\r\n";

struct PhraseCase {
    const char* desc;
    const char* nested; // TranslateWeatherDesc
    const char* once;   // TranslateWeatherText
};

class WeatherPhrasesTest : public testing::TestWithParam<PhraseCase> {
protected:
    void SetUp() override { test::WriteEncipheredFile(file_, kTable, CipherPassPhrases().File); }

    test::ScratchDir folder_;
    std::string file_ = (folder_ / "WeatherDesc.ini").string();
};

TEST_P(WeatherPhrasesTest, TranslatesThePiecesOfThePhrase)
{
    EXPECT_EQ(TranslateWeatherDesc(GetParam().desc, file_), GetParam().nested);
    EXPECT_EQ(TranslateWeatherText(GetParam().desc, file_), GetParam().once);
}

INSTANTIATE_TEST_SUITE_P(
    Phrases, WeatherPhrasesTest,
    testing::Values(PhraseCase{"Mostly Cloudy / Wind", "多云/有风", "多云/有风"},
                    // "/" comes first; only the nested form splits the second piece again at ",".
                    PhraseCase{"Rain / Snow, Fog", "雨/雪,雾", "雨/snow, fog"},
                    PhraseCase{"Rain, Fog", "雨,雾", "雨,雾"},
                    PhraseCase{"Rain and Snow", "雨 and 雪", "雨 and 雪"},
                    // The blank in front of "late" keeps "isolated" from matching it.
                    PhraseCase{"Showers Late", "晚些时候阵雨", "晚些时候阵雨"},
                    PhraseCase{"Isolated Thunderstorms", "局部雷雨", "局部雷雨"},
                    PhraseCase{"PM Showers", "午后阵雨", "午后阵雨"},
                    PhraseCase{"Fog Early", "早些时候雾", "早些时候雾"},
                    PhraseCase{"Showers in the Vicinity", "附近阵雨", "附近阵雨"},
                    // Unknown phrases pass through in lower case; "and" matches inside a word.
                    PhraseCase{"Blizzard", "blizzard", "blizzard"}, PhraseCase{"Sand", "s and ", "s and "}));

TEST(WeatherPhraseFileTest, AMissingFileLeavesThePhraseAsItIs)
{
    test::ScratchDir folder;
    const std::string missing = (folder / "WeatherDesc.ini").string();
    EXPECT_EQ(TranslateWeatherDesc("Mostly Cloudy / Wind", missing), "Mostly Cloudy / Wind");
    EXPECT_EQ(TranslateWeatherText("Mostly Cloudy", missing), "Mostly Cloudy");
}

TEST(WeatherPhraseFileTest, AFileThatCannotBeDecipheredTranslatesNothing)
{
    test::ScratchDir folder;
    const std::string damaged = (folder / "WeatherDesc.ini").string();
    std::ofstream(damaged) << "abc";
    EXPECT_EQ(TranslateWeatherDesc("Mostly Cloudy", damaged), "mostly cloudy");
}

} // namespace
} // namespace almanest
