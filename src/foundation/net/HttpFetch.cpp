// Fetching web pages and files by HTTP GET for the update check, the weather plug-ins and the weather feed
// readers. Every request has its own state, so requests from different threads never share a result.
#include "foundation/net/HttpFetch.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/AtomicFile.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/WebPageText.h"
#include "foundation/threads/WorkerWait.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace almanest {
namespace {

// Builds HttpGetOptions from an option text or from the environment, runs HttpGet and delivers the
// body as UTF-8 text or as a file. Text goes through FetchText, called directly or from the worker
// job of FetchTextOnWorker; GetIDHTTPFile streams to an AtomicFileWriter in a job of its own. The
// jobs work on copies and hand over their result inside job.Finish, because the caller may stop
// waiting before they end. File names are resolved to canonical paths before they are compared
// with the permitted places.
constexpr char kUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1";
constexpr char kContentTypeLine[] = "Content-Type: application/x-www-form-urlencoded..";
constexpr char kSystemUserAgent[] = "Almanest HTTPGet";
constexpr char kParamsSeparator[] = ";";

// The header lines of CustomHeaders: split at every line break, blank lines and lines without a name
// dropped, so that no line can carry a CR or LF into the request.
std::vector<std::string> CustomHeaderLines(std::string_view customHeaders)
{
    std::vector<std::string> lines;
    while (!customHeaders.empty()) {
        // Without a line break end is npos and the rest of the text is taken. "A: 1\r\nB: 2"
        // splits into "A: 1", an empty piece between CR and LF, and "B: 2"; the colon test drops
        // the empty one.
        const std::size_t end = customHeaders.find_first_of("\r\n");
        const std::string_view line = customHeaders.substr(0, end);
        customHeaders.remove_prefix(end == std::string_view::npos ? customHeaders.size() : end + 1);
        const std::size_t colon = line.find(':');
        // The first character that is no space must come before the colon: in "  : x" both
        // positions are 2, so the line is dropped.
        if (colon != std::string_view::npos && line.find_first_not_of(' ') < colon) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

std::string EnvironmentValue(const char* lowerName, const char* upperName)
{
    // The lower-case name wins; a variable that is set but empty counts as unset, so the
    // upper-case one is tried next.
    for (const char* name : {lowerName, upperName}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::optional<std::string> FetchText(const std::string& url, const HttpGetOptions& options)
{
    std::string body;
    const HttpGetResult result = HttpGet(url, options, [&](std::string_view chunk) {
        // The size is checked before appending, so the buffer never exceeds the limit. Stopping
        // makes the GET fail, and a page cut short is dropped, not returned.
        if (body.size() + chunk.size() > kMaxHttpPageBytes) {
            return false;
        }
        body.append(chunk);
        return true;
    });
    if (!result.succeeded) {
        return std::nullopt;
    }
    return WebPageToUtf8(body, result.contentType);
}

// The text of one GET on a worker thread; empty when it failed or the caller gave up.
std::string FetchTextOnWorker(const std::string& url, const HttpGetOptions& options,
                              std::chrono::milliseconds timeLimit)
{
    // The job shares ownership of this string, so it still has valid memory to write to if the
    // caller has already left.
    auto text = std::make_shared<std::string>();
    const bool fetched = RunOnWorkerAndWait(
        [url, options, text](WorkerJob& job) {
            HttpGetOptions cancellable = options;
            cancellable.cancel = &job.cancelFlag();
            if (auto page = FetchText(url, cancellable)) {
                job.Finish([&] {
                    *text = std::move(*page);
                    return true;
                });
            }
        },
        timeLimit);
    // The string is read only after a reported success; otherwise the job might still be at work
    // on it.
    return fetched ? *text : std::string();
}

// Compares whole path elements, so "/a/Weather2/x" is not inside "/a/Weather", although the text
// begins the same. The folder itself does not count as inside, since no element is left over. Both
// paths must already be canonical.
bool IsInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder)
{
    auto fileParts = file.begin();
    for (const auto& part : folder) {
        if (part.empty()) {
            continue; // the empty element after a trailing separator
        }
        if (fileParts == file.end() || *fileParts != part) {
            return false;
        }
        ++fileParts;
    }
    return fileParts != file.end();
}

// The credentials of the settings' proxy, for a request through that proxy that names none itself.
void AddSettingsProxyCredentials(HttpProxy& proxy)
{
    // A single credential given by the request is enough to leave the settings out, so the two
    // sources are never mixed.
    if (!proxy.userName.empty() || !proxy.password.empty() || g_IniFile.empty()) {
        return;
    }
    const std::string host = IniReadString("system", "ProxyServer", "");
    // Host and port must both match, so the stored credentials go to no other proxy. With no
    // ProxyPort stored, a request for port 8080 on that host matches and one for 3128 does not.
    if (host.empty() || AsciiLowerCase(host) != AsciiLowerCase(proxy.host) ||
        StrToIntSafe(IniReadString("system", "ProxyPort", ""), kDefaultProxyPort) != proxy.port) {
        return;
    }
    proxy.userName = IniReadString("system", "ProxyUserName", "");
    proxy.password = IniReadString("system", "ProxyPwd", "");
}

} // namespace

std::optional<HttpGetOptions> HttpOptionsFromParams(std::string_view aParams)
{
    HttpGetOptions options;
    options.userAgent = kUserAgent;
    const auto value = [&](std::string_view name) { return GetStrValue(aParams, name, kParamsSeparator); };
    options.headerLines = CustomHeaderLines(value("CustomHeaders"));
    const bool hasContentType =
        std::any_of(options.headerLines.begin(), options.headerLines.end(),
                    [](const std::string& line) { return DbcsPosNoCase(line, "content-type:", 1) == 1; });
    // The default line is added only when the custom headers bring no content type, so the request
    // does not carry two.
    if (!hasContentType) {
        options.headerLines.insert(options.headerLines.begin(), kContentTypeLine);
    }
    if (value("UseProxySet") == "1") {
        // A missing ProxyPort becomes 0, which the range check below refuses; the request then
        // fails rather than going out directly.
        HttpProxy proxy{value("ProxyServer"), StrToIntSafe(value("ProxyPort"), 0), value("ProxyUserName"),
                        value("ProxyPwd")};
        if (proxy.host.empty() || proxy.port < 1 || proxy.port > 65535) {
            return std::nullopt;
        }
        AddSettingsProxyCredentials(proxy);
        options.proxy = std::move(proxy);
    }
    return options;
}

HttpGetOptions SystemHttpOptions()
{
    HttpGetOptions options;
    options.userAgent = kSystemUserAgent;
    options.http10 = true;
    options.headerLines = {"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache"};
    // The variable's whole value goes into the host with port 0, because the address may carry its
    // own port.
    if (std::string proxy = EnvironmentValue("http_proxy", "HTTP_PROXY"); !proxy.empty()) {
        options.proxy = HttpProxy{std::move(proxy), 0, {}, {}};
        options.noProxy = EnvironmentValue("no_proxy", "NO_PROXY");
    }
    return options;
}

namespace {

// The full path of a file name ("\\" read as "/", relative to `base`); nothing for a folder name.
std::optional<std::filesystem::path> ResolvedFileName(std::string_view fileName, const std::string& base)
{
    std::string name(fileName);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.back() == '/') {
        return std::nullopt;
    }
    std::error_code error;
    // weakly_canonical resolves links and ".." but accepts a last part that does not exist yet, so
    // a new file can be named. With base "/c/Weather/", "..\a.ini" becomes "/c/a.ini"; an absolute
    // name replaces the base altogether. Callers must therefore check where the result lies.
    const std::filesystem::path target =
        std::filesystem::weakly_canonical(std::filesystem::path(base) / name, error);
    if (error) {
        return std::nullopt;
    }
    return target;
}

} // namespace

bool IsInsideFolderNamed(const std::filesystem::path& target, const std::string& folder)
{
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    return !error && IsInsideFolder(target, root);
}

std::optional<std::filesystem::path> AllowedDownloadTarget(std::string_view saveFileName)
{
    const auto target = ResolvedFileName(saveFileName, WeatherWriteFolder());
    if (!target || g_WeatherZipFile.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    // The package path is made canonical like the target, so two spellings of the same file
    // compare equal.
    const std::filesystem::path package = std::filesystem::weakly_canonical(g_WeatherZipFile, error);
    if (error || *target != package) {
        return std::nullopt;
    }
    return target;
}

std::string WeatherWriteFolder()
{
    // The parts are joined as text, so g_ConfigPath must end with a separator: "/c/" gives
    // "/c/Weather/".
    return g_ConfigPath.empty() ? std::string() : g_ConfigPath + "Weather/";
}

std::optional<std::filesystem::path> WeatherWriteTarget(std::string_view fileName)
{
    const std::string folder = WeatherWriteFolder();
    const auto target = ResolvedFileName(fileName, folder);
    // An empty folder must be refused here, since a relative name would otherwise have been
    // resolved against the current directory.
    if (!target || folder.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path cacheFile =
        std::filesystem::weakly_canonical(g_ConfigPath + kWeatherCacheFileName, error);
    // The cache file lies beside the weather folder, not in it, so it needs its own comparison:
    // "../WeatherInfo.ini" is accepted this way.
    if ((!error && *target == cacheFile) || IsInsideFolderNamed(*target, folder)) {
        return target;
    }
    return std::nullopt;
}

std::string GetIDHTTPStr(const std::string& aUrl, const std::string& aParams,
                         std::chrono::milliseconds timeLimit)
{
    const auto options = HttpOptionsFromParams(aParams);
    return options ? FetchTextOnWorker(aUrl, *options, timeLimit) : std::string();
}

bool GetIDHTTPFile(const std::string& aUrl, const std::string& aParams, std::chrono::milliseconds timeLimit)
{
    const auto options = HttpOptionsFromParams(aParams);
    const auto target = WeatherWriteTarget(GetStrValue(aParams, "SaveFileName", kParamsSeparator));
    if (!options || !target || !IsHttpUrl(aUrl)) {
        return false;
    }
    std::error_code error;
    // The folder is made first because the writer places its temporary file beside the target.
    std::filesystem::create_directories(target->parent_path(), error);
    return RunOnWorkerAndWait(
        [url = aUrl, options = *options, target = *target](WorkerJob& job) {
            AtomicFileWriter writer(target);
            HttpGetOptions cancellable = options;
            cancellable.cancel = &job.cancelFlag();
            const HttpGetResult result =
                HttpGet(url, cancellable, [&](std::string_view chunk) { return writer.Write(chunk); });
            // Commit is reached only after a complete 2xx answer, since an error page also goes
            // through the sink and into the temporary file.
            if (result.succeeded) {
                job.Finish([&] { return writer.Commit(); });
            }
        },
        timeLimit);
}

std::string GetIDHTTPStrNoThread(const std::string& aUrl, const std::string& aParams)
{
    const auto options = HttpOptionsFromParams(aParams);
    const auto text = options ? FetchText(aUrl, *options) : std::nullopt;
    // Refused options, a failed GET and an empty page all give an empty string, so a caller cannot
    // tell them apart.
    return text.value_or(std::string());
}

std::string GetHTTPStrNoThread(const std::string& aUrl, std::chrono::milliseconds timeLimit)
{
    // The environment is read on the calling thread before the job starts, and the job gets its
    // own copy of the options.
    return FetchTextOnWorker(aUrl, SystemHttpOptions(), timeLimit);
}

} // namespace almanest
