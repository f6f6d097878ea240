// Fetching web pages and files by HTTP GET for the update check, the weather plug-ins and the weather feed
// readers. Every request has its own state, so requests from different threads never share a result.
//
// The option text (HttpParams) holds 'Name=Value' items joined by ";": UseProxySet ("1" sends the request
// through ProxyServer:ProxyPort, with basic authentication when ProxyUserName and ProxyPwd are both set),
// CustomHeaders (extra "Name: value" lines separated by line breaks) and SaveFileName (the target of
// GetIDHTTPFile). Page texts come back as UTF-8, converted from the charset the page declares.
#pragma once

#include "foundation/net/HttpClient.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

// How long a waiting caller gives a request before it gives up.
inline constexpr std::chrono::milliseconds kHttpTimeLimit{15000};
// The longest page text a fetch accepts; a longer page fails, so that no server can fill the memory.
inline constexpr std::size_t kMaxHttpPageBytes = std::size_t{32} << 20;
// The proxy port of the settings when [system] ProxyPort is missing or no number.
inline constexpr int kDefaultProxyPort = 8080;

// A GET on a worker thread while the caller waits at most `timeLimit` (processing window messages when it
// is the main thread), or until the work budget of the calling thread runs out. The page text; empty on any
// failure or when the limit passed.
std::string GetIDHTTPStr(const std::string& aUrl, const std::string& aParams = "",
                         std::chrono::milliseconds timeLimit = kHttpTimeLimit);
// As GetIDHTTPStr, storing the body byte for byte in the file SaveFileName of the options. The body goes to
// a temporary file beside it that replaces the file only on success, so a failure leaves no partial file.
// Plug-in scripts name the file, so it must be one WeatherWriteTarget accepts; anything else fails.
bool GetIDHTTPFile(const std::string& aUrl, const std::string& aParams = "",
                   std::chrono::milliseconds timeLimit = kHttpTimeLimit);
// The same GET made on the calling thread, without a time limit of its own.
std::string GetIDHTTPStrNoThread(const std::string& aUrl, const std::string& aParams = "");
// A GET through the system's Internet settings (the http_proxy / HTTP_PROXY proxy, HTTP/1.0, caches
// bypassed) on a worker thread, the caller waiting as with GetIDHTTPStr.
std::string GetHTTPStrNoThread(const std::string& aUrl, std::chrono::milliseconds timeLimit = kHttpTimeLimit);

// The request options an option text stands for; nullopt when it asks for a proxy without a host or
// with a port outside 1..65535. A request through the proxy of the settings ([system] ProxyServer and
// ProxyPort of g_IniFile) without credentials in the text gets those of the settings, so that option texts
// handed to scripts never need to carry them.
std::optional<HttpGetOptions> HttpOptionsFromParams(std::string_view aParams);
// The request options of the system's Internet settings.
HttpGetOptions SystemHttpOptions();
// Whether a path already made canonical lies inside the folder (made canonical too, links followed); never
// for an empty folder name.
bool IsInsideFolderNamed(const std::filesystem::path& target, const std::string& folder);
// The full path of a download target when it is the weather plug-in package g_WeatherZipFile, the one file
// the program downloads; "\" is read as "/" and a relative name is taken from the weather folder.
std::optional<std::filesystem::path> AllowedDownloadTarget(std::string_view saveFileName);

// The forecast cache file's name in the writable folder.
inline constexpr char kWeatherCacheFileName[] = "WeatherInfo.ini";
// The folder weather plug-in scripts keep their files in: "Weather/" in the writable folder (g_ConfigPath).
std::string WeatherWriteFolder();
// The full path of a file a weather plug-in script writes, when it lies inside WeatherWriteFolder() or is
// the forecast cache file g_ConfigPath + kWeatherCacheFileName. "\" is read as "/" and a relative name is
// taken from the weather folder.
std::optional<std::filesystem::path> WeatherWriteTarget(std::string_view fileName);

} // namespace almanest
