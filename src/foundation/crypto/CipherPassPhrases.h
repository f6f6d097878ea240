// The pass phrases and keys of the program's private enciphered files: settings whose defaults are the
// shipped phrases.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace almanest {

// One phrase per kind of enciphered file. A file written under a phrase stays readable while its setting
// holds that phrase. The phrases are secrets: never log or show them.
struct TCipherPassPhrases {
    // The text cipher of the account file "user.dat", the schema file "db.dat" and the export line.
    std::string Text = "RWTNQ84PLYVOmUEbkG7MDZW5";
    // The file cipher of the weather description file, enciphered plug-in scripts and Quillmoss record files.
    std::string File = "Rk7%Lq#4Vp";
    // The file cipher of the city-code lists.
    std::string CityCodeList = "Tb9!Wc$2Hn*Qe8#Fy";
    // The AES key of the diary pages.
    std::string DiaryPage = "tovelp";
};

// Where the phrases live in the program-wide settings file.
inline constexpr std::string_view kCipherSettingsSection = "Cipher";
inline constexpr std::string_view kTextPassPhraseKey = "TextPassPhrase";
inline constexpr std::string_view kFilePassPhraseKey = "FilePassPhrase";
inline constexpr std::string_view kCityCodeListPassPhraseKey = "CityCodeListPassPhrase";
inline constexpr std::string_view kDiaryPageKeyKey = "DiaryPageKey";

// Reads a setting: section, key, default -> value.
using TSettingReader = std::function<std::string(std::string_view, std::string_view, std::string_view)>;

// The phrases as the settings hold them, each falling back to its shipped default.
TCipherPassPhrases ReadCipherPassPhrases(const TSettingReader& readSetting);

// The phrases in use. They are set once at start-up, before any thread that reads them starts.
const TCipherPassPhrases& CipherPassPhrases();
void SetCipherPassPhrases(TCipherPassPhrases phrases);

} // namespace almanest
