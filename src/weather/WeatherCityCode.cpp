// City codes from the plain and the enciphered city-code lists.
#include "weather/WeatherCityCode.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/crypto/FileCipher.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringList.h"
#include "foundation/text/StringRoutines.h"
#include "weather/update/WeatherPackageFolders.h"

#include <filesystem>
#include <fstream>

namespace almanest {
namespace {

// Finds a city's code by its name in one of three lists. The look-up name picks the file and,
// through IsDatSource, the way to read it: an enciphered list is deciphered in memory and searched
// as "name=code" lines, the plain one is read as a settings file. Nothing is kept here between
// calls, and a look-up without a result gives an empty text, not an error.
constexpr char kStationsSection[] = "stations";

bool IsDatSource(const std::string& source)
{
    return source == kCityCodeSourceWeatherCom || source == kCityCodeSourceQQ;
}

bool FileExists(const std::string& fileName)
{
    std::error_code error;
    // The overload with an error code does not throw when the query fails; a failed query counts
    // as no file, and so does a folder of that name.
    return std::filesystem::is_regular_file(fileName, error);
}

// The deciphered lines of an enciphered list; empty when it cannot be read.
StringList DatLines(const std::string& fileName)
{
    StringList lines;
    if (!FileExists(fileName))
        return lines;
    std::ifstream stream(fileName, std::ios::binary);
    std::string text;
    if (!DecryptStreamToWideString(stream, text, CipherPassPhrases().CityCodeList))
        return lines;
    StrToStringList(text, "\n", lines);
    // Splitting at LF leaves the CR of a CR LF line in place, where it would become part of the
    // code: "name=101" would yield "101" plus CR.
    for (auto& line : lines) {
        if (!line.Text.empty() && line.Text.back() == '\r')
            line.Text.pop_back();
    }
    return lines;
}

} // namespace

std::string CityCodeListFolder()
{
    return g_AppPath + "Plugins/";
}

// Any name other than the two enciphered sources falls through to the settings file, so
// "WeatherOnline" and an unknown name read the same list.
std::string CityCodeListFile(const std::string& source)
{
    // A list of a downloaded plug-in package takes the place of the shipped one.
    const std::string name = source == kCityCodeSourceWeatherCom ? kWeatherComCityCodeDat
                             : source == kCityCodeSourceQQ       ? kQQCityCodeDat
                                                                 : kWeatherCityCodeIni;
    return ProgramFileOrPackageCopy(std::string("Plugins/") + name).string();
}

std::string GetCityCode(const std::string& CityName, const std::string& Source)
{
    if (IsBlank(CityName))
        return {};
    const std::string fileName = CityCodeListFile(Source);
    if (!FileExists(fileName))
        return {};
    return IsDatSource(Source) ? GetCityCodeFromDat(CityName, fileName)
                               : GetCityCodeFromIni(CityName, fileName);
}

std::string GetCityCodeFromIni(const std::string& CityName, const std::string& FileName)
{
    // A blank name or file would read the program's own settings file instead.
    if (IsBlank(CityName) || IsBlank(FileName))
        return {};
    return IniReadString(kStationsSection, CityName, "", FileName);
}

std::string GetCityCodeFromDat(const std::string& CityName, const std::string& FileName)
{
    const StringList lines = DatLines(FileName);
    const auto index = IndexOfName(lines, CityName);
    return index ? GetPairValue(lines.Text(*index)) : std::string();
}

std::vector<std::string> CityCodeListLines(const std::string& source)
{
    const std::string fileName = CityCodeListFile(source);
    if (IsDatSource(source))
        return DatLines(fileName).Texts();
    std::vector<std::string> lines;
    if (!FileExists(fileName))
        return lines;
    const IniFile ini{std::filesystem::path(fileName)};
    // The pairs are joined again as "name=code" so that a caller gets the same form from either
    // kind of list.
    for (const std::string& name : ini.Keys(kStationsSection))
        lines.push_back(name + "=" + ini.ReadString(kStationsSection, name, ""));
    return lines;
}

std::string CityNameToID(const std::string& cityName, const std::string& fileName)
{
    return GetCityCodeFromIni(cityName, fileName);
}

} // namespace almanest
