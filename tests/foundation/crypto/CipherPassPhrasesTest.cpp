// Tests of the pass-phrase settings: the shipped defaults and values taken from the settings.
#include "foundation/crypto/CipherPassPhrases.h"

#include <gtest/gtest.h>
#include <map>

namespace almanest {
namespace {

// Checks that ReadCipherPassPhrases asks a lookup function for each phrase by section, key and
// default, and that SetCipherPassPhrases replaces what CipherPassPhrases returns. The phrases in
// use outlast a single test, so a test that changes them has to put the defaults back.
TEST(CipherPassPhrasesTest, MissingSettingsGiveTheShippedPhrases)
{
    std::map<std::string, std::string> askedDefaults;
    const TCipherPassPhrases phrases =
        ReadCipherPassPhrases([&](std::string_view section, std::string_view key, std::string_view def) {
            EXPECT_EQ(section, kCipherSettingsSection);
            askedDefaults[std::string(key)] = def;
            return std::string(def);
        });
    EXPECT_EQ(phrases.Text, "RWTNQ84PLYVOmUEbkG7MDZW5");
    EXPECT_EQ(phrases.File, "Rk7%Lq#4Vp");
    EXPECT_EQ(phrases.CityCodeList, "Tb9!Wc$2Hn*Qe8#Fy");
    EXPECT_EQ(phrases.DiaryPage, "tovelp");
    // The map keeps one entry per key, so four entries mean that no two phrases share a key.
    EXPECT_EQ(askedDefaults.size(), 4U);
}

TEST(CipherPassPhrasesTest, SettingsReplaceThePhrasesInUse)
{
    const TCipherPassPhrases phrases =
        ReadCipherPassPhrases([](std::string_view, std::string_view key, std::string_view def) {
            return key == kFilePassPhraseKey ? std::string("changed") : std::string(def);
        });
    EXPECT_EQ(phrases.File, "changed");
    EXPECT_EQ(phrases.Text, TCipherPassPhrases{}.Text);

    SetCipherPassPhrases(phrases);
    EXPECT_EQ(CipherPassPhrases().File, "changed");
    // An empty initializer stands for the defaults; without this step, later tests in the same
    // process would see the changed phrase.
    SetCipherPassPhrases({});
    EXPECT_EQ(CipherPassPhrases().File, TCipherPassPhrases{}.File);
}

} // namespace
} // namespace almanest
