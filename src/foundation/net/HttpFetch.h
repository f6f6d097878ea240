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

// A GET on a worker thread while the caller waits at most `timeLimit` (processing window messages when it
// is the main thread). The page text; empty on any failure or when the limit passed.
std::string GetIDHTTPStr(const std::string& aUrl, const std::string& aParams = "",
                         std::chrono::milliseconds timeLimit = kHttpTimeLimit);
// As GetIDHTTPStr, storing the body byte for byte in the file SaveFileName of the options. The body goes to
// a temporary file beside it that replaces the file only on success, so a failure leaves no partial file.
// The file must lie inside a folder the program owns (the program folder, the writable folder, the cache
// folder); anything else fails.
bool GetIDHTTPFile(const std::string& aUrl, const std::string& aParams = "",
                   std::chrono::milliseconds timeLimit = kHttpTimeLimit);
// The same GET made on the calling thread, without a time limit of its own.
std::string GetIDHTTPStrNoThread(const std::string& aUrl, const std::string& aParams = "");
// A GET through the system's Internet settings (the http_proxy / HTTP_PROXY proxy, HTTP/1.0, caches
// bypassed) on a worker thread, the caller waiting as with GetIDHTTPStr.
std::string GetHTTPStrNoThread(const std::string& aUrl, std::chrono::milliseconds timeLimit = kHttpTimeLimit);

// The request options an option text stands for; nullopt when it asks for a proxy without a host or
// with a port outside 1..65535.
std::optional<HttpGetOptions> HttpOptionsFromParams(std::string_view aParams);
// The request options of the system's Internet settings.
HttpGetOptions SystemHttpOptions();
// The full path of a download target when it lies inside a folder the program owns; "\" is read as "/"
// and a relative name is taken from the program folder.
std::optional<std::filesystem::path> AllowedDownloadTarget(std::string_view saveFileName);

} // namespace almanest
