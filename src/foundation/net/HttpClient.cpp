// One HTTP GET through libcurl: http and https only, no redirect followed unless asked for (and then only
// to http and https), a status other than 2xx is a failure. Each call has its own state, so any thread may
// fetch at any time.
#include "foundation/net/HttpClient.h"

#include "foundation/net/CurlLibrary.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <memory>

namespace almanest {
namespace {

// Performs one blocking GET: HttpGet refuses unusable input, makes sure libcurl is loaded, sets up
// a fresh easy handle and runs it. During EasyPerform, libcurl calls ReceiveBody and
// ReportAndCheckCancelled on the same thread, and both reach the caller's sink and options through
// a TransferContext on HttpGet's stack. The context holds plain pointers, so the sink and options
// must outlive the transfer. Afterwards the curl code and the HTTP status are folded into one
// HttpGetResult.
struct TransferContext {
    const HttpBodySink* sink;
    const HttpGetOptions* options;
    curl_off_t reported = 0; // the received count last told to the progress function
};

size_t ReceiveBody(char* data, size_t size, size_t count, void* userData)
{
    const auto* context = static_cast<TransferContext*>(userData);
    const size_t length = size * count;
    // libcurl treats a count other than the one it offered as a write error, so 0 ends the
    // transfer when the sink declines a piece.
    return (*context->sink)(std::string_view(data, length)) ? length : 0;
}

int ReportAndCheckCancelled(void* userData, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t)
{
    auto* context = static_cast<TransferContext*>(userData);
    const HttpGetOptions& options = *context->options;
    // libcurl also calls this when nothing new has arrived. Counts of 0, 500, 500 and 900 lead to
    // two notifications, 500 and 900, while the cancel flag below is checked on each call; a
    // nonzero return aborts the transfer.
    if (options.progress && received > context->reported) {
        context->reported = received;
        options.progress(received, total);
    }
    return (options.cancel != nullptr && options.cancel->load()) ? 1 : 0;
}

void SetLimits(CURL* curl, const HttpGetOptions& options)
{
    if (options.followRedirects) {
        Curl().EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        Curl().EasySetopt(curl, CURLOPT_MAXREDIRS, kMaxHttpRedirects);
        Curl().EasySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    } else {
        Curl().EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    }
    // Connecting has a timeout of its own; the low speed pair then fails a transfer that stays
    // under 1 byte per second for the same number of seconds.
    if (options.stallLimit.count() > 0) {
        const long seconds = static_cast<long>(options.stallLimit.count());
        Curl().EasySetopt(curl, CURLOPT_CONNECTTIMEOUT, seconds);
        Curl().EasySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        Curl().EasySetopt(curl, CURLOPT_LOW_SPEED_TIME, seconds);
    }
    if (options.timeLimit.count() > 0) {
        Curl().EasySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeLimit.count()));
    }
}

using CurlHandle = std::unique_ptr<CURL, decltype(TCurlLibrary::EasyCleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(TCurlLibrary::SlistFreeAll)>;

void SetProxy(CURL* curl, const HttpGetOptions& options)
{
    if (!options.proxy) {
        Curl().EasySetopt(curl, CURLOPT_PROXY, ""); // ignore http_proxy and friends
        return;
    }
    const HttpProxy& proxy = *options.proxy;
    Curl().EasySetopt(curl, CURLOPT_PROXY, proxy.host.c_str());
    // Port 0 leaves the option unset, so that a port written inside proxy.host applies.
    if (proxy.port != 0) {
        Curl().EasySetopt(curl, CURLOPT_PROXYPORT, static_cast<long>(proxy.port));
    }
    if (!options.noProxy.empty()) {
        Curl().EasySetopt(curl, CURLOPT_NOPROXY, options.noProxy.c_str());
    }
    if (!proxy.userName.empty() && !proxy.password.empty()) {
        Curl().EasySetopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        Curl().EasySetopt(curl, CURLOPT_PROXYUSERNAME, proxy.userName.c_str());
        Curl().EasySetopt(curl, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
    }
}

bool HoldsLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Whether a text that goes into the request as it stands would break a line of it: such a request would
// carry header lines or requests of the caller's own making.
bool BreaksRequestLines(const std::string& url, const HttpGetOptions& options)
{
    const bool proxyBreaks =
        options.proxy && (HoldsLineBreak(options.proxy->host) || HoldsLineBreak(options.proxy->userName) ||
                          HoldsLineBreak(options.proxy->password));
    return HoldsLineBreak(url) || HoldsLineBreak(options.userAgent) || proxyBreaks ||
           std::any_of(options.headerLines.begin(), options.headerLines.end(), HoldsLineBreak);
}

} // namespace

bool IsHttpUrl(std::string_view url)
{
    return DbcsPosNoCase(url, "http://", 1) == 1 || DbcsPosNoCase(url, "https://", 1) == 1;
}

HttpGetResult HttpGet(const std::string& url, const HttpGetOptions& options, const HttpBodySink& sink)
{
    HttpGetResult result;
    if (!IsHttpUrl(url)) {
        result.error = "only http and https addresses are fetched";
        return result;
    }
    if (BreaksRequestLines(url, options)) {
        result.error = "a request header or address holds a line break";
        return result;
    }
    // This must precede the first use of Curl(), which raises when the library cannot be loaded;
    // here that becomes an ordinary failed result.
    if (std::string reason = CurlUnavailable(); !reason.empty()) {
        result.error = std::move(reason);
        return result;
    }
    CurlHandle curl(Curl().EasyInit(), Curl().EasyCleanup);
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    TransferContext context{&sink, &options};
    HeaderList headers(nullptr, Curl().SlistFreeAll);
    for (const std::string& line : options.headerLines) {
        // SlistAppend returns null on failure, and headers then still owns the list built so far.
        // On success the result includes the old nodes, so the old pointer is released first; a
        // plain reset would free nodes still in use.
        if (curl_slist* grown = Curl().SlistAppend(headers.get(), line.c_str())) {
            headers.release();
            headers.reset(grown);
        }
    }
    CURL* handle = curl.get();
    Curl().EasySetopt(handle, CURLOPT_URL, url.c_str());
    Curl().EasySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, since signals act on the whole process and
    // other threads may be fetching.
    Curl().EasySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    Curl().EasySetopt(handle, CURLOPT_HTTP_VERSION,
                      options.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
    Curl().EasySetopt(handle, CURLOPT_COOKIEFILE, ""); // cookies live within this request only
    if (!options.userAgent.empty()) {
        Curl().EasySetopt(handle, CURLOPT_USERAGENT, options.userAgent.c_str());
    }
    // libcurl copies string options but keeps this list and the context by address, so both must
    // stay alive until EasyPerform returns.
    Curl().EasySetopt(handle, CURLOPT_HTTPHEADER, headers.get());
    Curl().EasySetopt(handle, CURLOPT_WRITEFUNCTION, &ReceiveBody);
    Curl().EasySetopt(handle, CURLOPT_WRITEDATA, &context);
    // Progress calls are off by default in libcurl; without this line the cancel flag would never
    // be looked at.
    Curl().EasySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    Curl().EasySetopt(handle, CURLOPT_XFERINFOFUNCTION, &ReportAndCheckCancelled);
    Curl().EasySetopt(handle, CURLOPT_XFERINFODATA, &context);
    SetProxy(handle, options);
    SetLimits(handle, options);

    const CURLcode code = Curl().EasyPerform(handle);
    Curl().EasyGetinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
    const char* contentType = nullptr;
    if (Curl().EasyGetinfo(handle, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK &&
        contentType != nullptr) {
        result.contentType = contentType;
    }
    // A transfer error takes precedence over the status, so a 200 whose body broke off still
    // fails. A redirect that was not followed ends in the status branch, for example as "HTTP
    // status 301".
    if (code != CURLE_OK) {
        result.error = Curl().EasyStrerror(code);
    } else if (result.status < 200 || result.status > 299) {
        result.error = "HTTP status " + std::to_string(result.status);
    } else {
        result.succeeded = true;
    }
    return result;
}

} // namespace almanest
