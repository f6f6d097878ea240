// Plug-in descriptions, scripts and the option text of a run.
#include "weather/plugins/WeatherPlugin.h"

#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/crypto/FileCipher.h"
#include "foundation/net/HttpFetch.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringList.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"
#include "weather/WeatherInfoFile.h"
#include "weather/update/WeatherPackageFolders.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace almanest {

namespace {

// Finds weather plug-ins, reads their descriptions and scripts, and builds the option text a
// script run receives. Plug-in names are resolved through PluginFile, which both the description
// and the script lookup use, so an installed package can replace shipped files. The option text is
// a list of "name=value" items joined by ";", with the proxy items in front of the city items.
bool IsFile(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

// The host and port of a proxy address such as "http://host:8080/" or "host:3128"; port 0 when none.
std::pair<std::string, int> ProxyHostAndPort(std::string address)
{
    if (const auto scheme = address.find("://"); scheme != std::string::npos) {
        address.erase(0, scheme + 3);
    }
    if (const auto slash = address.find('/'); slash != std::string::npos) {
        address.erase(slash);
    }
    if (const auto at = address.rfind('@'); at != std::string::npos) {
        address.erase(0, at + 1); // credentials of the environment never go into the option text
    }
    // The user part is gone by now, so the last colon can only introduce the port and not a
    // password. A port that is no number gives 0, which the caller replaces by the default.
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) {
        return {address, 0};
    }
    return {address.substr(0, colon), StrToIntSafe(address.substr(colon + 1), 0)};
}

bool HoldsOptionSeparator(const std::string& text)
{
    // The option text has no escaping: ";" ends an item and "=" ends its name.
    return text.find_first_of(";=") != std::string::npos;
}

// The plug-in folder relative to the program folder.
constexpr char kPluginFolderName[] = "Plugins/Weather/";

// A file of the plug-in folder: the installed package's copy, else the shipped one.
std::filesystem::path PluginFile(const std::string& name)
{
    return ProgramFileOrPackageCopy(kPluginFolderName + name);
}

bool ReadWeatherPluginInfo(const std::filesystem::path& file, const std::string& name, TWeatherPlugin& plugin)
{
    // On failure `plugin` keeps its former content. With a file present, missing keys become empty
    // texts and the call still succeeds.
    if (!IsFile(file)) {
        return false;
    }
    const IniFile ini(file);
    plugin.Caption = ini.ReadString("system", "Caption", "");
    plugin.Author = ini.ReadString("system", "Author", "");
    plugin.Desc = ini.ReadString("system", "Desc", "");
    plugin.CodeType = ini.ReadString("system", "CodeType", "");
    plugin.FileName = name;
    return true;
}

} // namespace

std::string WeatherPluginFolder()
{
    return g_AppPath + kPluginFolderName;
}

bool LoadWeatherPluginInfo(const std::string& name, TWeatherPlugin& plugin)
{
    return ReadWeatherPluginInfo(PluginFile(name + ".ini"), name, plugin);
}

bool LoadWeatherPluginInfo(const std::string& name, TWeatherPlugin& plugin, const std::string& folder)
{
    // `folder` has to end with a separator, since the name is appended directly. This overload
    // does not consult the installed package.
    return ReadWeatherPluginInfo(folder + name + ".ini", name, plugin);
}

std::optional<std::filesystem::path> FindWeatherScript(const std::string& pluginName)
{
    if (IsBlank(pluginName)) {
        return std::nullopt;
    }
    std::string name = pluginName;
    std::replace(name.begin(), name.end(), '\\', '/');
    // The order is the name as a full path, then as a file of the plug-in folder, then with ".dsf"
    // added. "Weathercomcn" is skipped as a relative path and, with no file of that bare name, is
    // found as "Weathercomcn.dsf". Requiring an absolute path keeps a relative name from matching
    // a file in the current directory.
    for (const std::filesystem::path& candidate :
         {std::filesystem::path(name), PluginFile(name), PluginFile(name + ".dsf")}) {
        if (candidate.is_absolute() && IsFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string ReadWeatherScriptSource(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    std::string text = bytes.str();
    // A plain script is recognised by "{" as its very first byte and returned unconverted; a
    // leading blank or byte order mark would send it to the cipher. Any other content is
    // deciphered from the file again and converted from UTF-8 to GB18030.
    if (!text.empty() && text.front() == '{') {
        return text;
    }
    return Utf8ToGb18030(DecryptFileToString(file, CipherPassPhrases().File));
}

std::string WeatherProxyParams(const std::string& settingsFile)
{
    // Mode "0" gives no items, "1" takes the system's proxy and "2" the one in the settings. The
    // script sees UseProxySet=1 for both, as the choice is resolved here. Any other value passes
    // that item alone.
    const std::string mode = IniReadString("system", "UseProxySet", "1", settingsFile);
    if (mode == "0") {
        return {};
    }
    StringList items;
    items.Add("UseProxySet=1");
    if (mode == "1") {
        const HttpGetOptions system = SystemHttpOptions();
        if (system.proxy && !system.proxy->host.empty()) {
            // The system entry may be a whole address, so it is taken apart; a result without a
            // port gets the default one.
            const auto [host, port] = ProxyHostAndPort(system.proxy->host);
            items.Add("ProxyServer=" + host);
            items.Add("ProxyPort=" + std::to_string(port > 0 ? port : kDefaultProxyPort));
        }
    } else if (mode == "2") {
        const std::string server = IniReadString("system", "ProxyServer", "", settingsFile);
        if (!server.empty()) {
            items.Add("ProxyServer=" + server);
        }
        items.Add("ProxyPort=" +
                  std::to_string(IniReadInteger("system", "ProxyPort", kDefaultProxyPort, settingsFile)));
    }
    return StringsToStr(items, ";");
}

std::optional<std::string> WeatherScriptParams(const std::string& city, const std::string& cityCode,
                                               const std::string& settingsFile)
{
    // A city such as "A;B=C" would split into a further option, so the run gets no parameters at
    // all instead of altered ones.
    if (HoldsOptionSeparator(city) || HoldsOptionSeparator(cityCode)) {
        return std::nullopt;
    }
    const std::string proxy = WeatherProxyParams(settingsFile);
    // The ";" is added only after proxy items, so the text never starts with an empty item. With a
    // proxy it reads "UseProxySet=1;ProxyServer=host;ProxyPort=8080;WeatherInfoFile=" and so on.
    return (proxy.empty() ? "" : proxy + ";") + "WeatherInfoFile=" + WeatherInfoFile() + ";City=" + city +
           ";CityCode=" + cityCode;
}

} // namespace almanest
