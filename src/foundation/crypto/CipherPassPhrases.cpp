// The pass phrases and keys of the program's private enciphered files: settings whose defaults are the
// shipped phrases.
#include "foundation/crypto/CipherPassPhrases.h"

#include <utility>

namespace almanest {
namespace {

TCipherPassPhrases& CurrentPassPhrases()
{
    static TCipherPassPhrases phrases;
    return phrases;
}

} // namespace

TCipherPassPhrases ReadCipherPassPhrases(const TSettingReader& readSetting)
{
    const TCipherPassPhrases defaults;
    TCipherPassPhrases phrases;
    phrases.Text = readSetting(kCipherSettingsSection, kTextPassPhraseKey, defaults.Text);
    phrases.File = readSetting(kCipherSettingsSection, kFilePassPhraseKey, defaults.File);
    phrases.CityCodeList =
        readSetting(kCipherSettingsSection, kCityCodeListPassPhraseKey, defaults.CityCodeList);
    phrases.DiaryPage = readSetting(kCipherSettingsSection, kDiaryPageKeyKey, defaults.DiaryPage);
    return phrases;
}

const TCipherPassPhrases& CipherPassPhrases()
{
    return CurrentPassPhrases();
}

void SetCipherPassPhrases(TCipherPassPhrases phrases)
{
    CurrentPassPhrases() = std::move(phrases);
}

} // namespace almanest
