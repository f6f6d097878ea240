// The weather plug-ins, shipped in the program folder or installed with the downloaded package: their
// description files, finding a plug-in's script, reading its text (plain or enciphered) and the option text a
// run hands to the script's Get.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace almanest {

// A plug-in as its description file "<name>.ini" tells it.
struct TWeatherPlugin {
    std::string Caption;
    std::string Author;
    std::string FileName; // the name without folder and extension
    std::string CodeType; // the kind of city code the plug-in expects
    std::string Desc;
};

// "Plugins/Weather/" in the program folder.
std::string WeatherPluginFolder();

// Reads [system] Caption, Author, Desc and CodeType of the plug-in's description file (the installed
// package's, else the shipped one). False, with the record unchanged, when the file is missing.
bool LoadWeatherPluginInfo(const std::string& name, TWeatherPlugin& plugin);
// The same from the description files of another plug-in folder (with its trailing "/").
bool LoadWeatherPluginInfo(const std::string& name, TWeatherPlugin& plugin, const std::string& folder);

// The script of a plug-in: the name itself when it is an existing file, else the name in the plug-in folder,
// else the same with ".dsf" appended, the installed package's file before the shipped one each time; nothing
// when none exists.
std::optional<std::filesystem::path> FindWeatherScript(const std::string& pluginName);

// The script's GBK text. A script whose first line does not begin with "{" (an empty one too) is enciphered
// as a whole with the file cipher and is deciphered with the plug-in pass phrase.
std::string ReadWeatherScriptSource(const std::filesystem::path& file);

// The proxy part of a script's option text for [system] UseProxySet of the settings file: "0" nothing; "1"
// the environment's proxy; "2" the settings' ProxyServer and ProxyPort (default 8080). Never the proxy user
// name or password: the HTTP layer adds them itself for requests through the settings' proxy.
std::string WeatherProxyParams(const std::string& settingsFile = "");

// The option text of a run: the proxy items, then WeatherInfoFile, City and CityCode. Nothing when the city
// or its code holds ";" or "=", which would change the meaning of the text.
std::optional<std::string> WeatherScriptParams(const std::string& city, const std::string& cityCode,
                                               const std::string& settingsFile = "");

} // namespace almanest
