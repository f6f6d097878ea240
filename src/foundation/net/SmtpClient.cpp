// SMTP through libcurl: the connection options shared by sending and checking, and the upload of the message.
#include "foundation/net/SmtpClient.h"

#include "foundation/net/CurlGlobal.h"

#include <algorithm>
#include <curl/curl.h>
#include <memory>
#include <string_view>

namespace almanest {
namespace {

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Host names and IP addresses only: nothing that would change what the address means to curl.
bool IsPlainHost(std::string_view host)
{
    if (host.empty()) {
        return false;
    }
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '.' || c == '-' || c == '_' || c == ':';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::string SmtpUrl(const HostPort& server)
{
    const bool ipv6 = server.host.find(':') != std::string::npos;
    return "smtp://" + (ipv6 ? "[" + server.host + "]" : server.host) + ":" + std::to_string(server.port);
}

struct UploadSource {
    std::string_view remaining;
};

size_t ReadMessage(char* buffer, size_t size, size_t count, void* userData)
{
    auto* source = static_cast<UploadSource*>(userData);
    const size_t length = std::min(size * count, source->remaining.size());
    source->remaining.copy(buffer, length);
    source->remaining.remove_prefix(length);
    return length;
}

constexpr char kNoLoginOffered[] = "the server offers no login the client supports";

// Whether an SMTP command line curl sent is the start of a login.
bool IsAuthCommand(std::string_view line)
{
    return line.size() >= 5 && (line.substr(0, 5) == "AUTH " || line.substr(0, 5) == "auth ");
}

// curl authenticates only when the server offers AUTH and otherwise goes on without a login. The session
// watches the commands curl sends and stops before the mail transaction when a login was asked for and none
// took place.
class SmtpSession {
public:
    explicit SmtpSession(const SmtpAccount& account)
        : curl_(nullptr, &curl_easy_cleanup), loginRequired_(account.useLogin)
    {
        if (!IsPlainHost(account.server.host)) {
            error_ = "the SMTP server is no host name or address";
            return;
        }
        InitCurlOnce();
        curl_.reset(curl_easy_init());
        if (!curl_) {
            error_ = "cannot start an SMTP session";
            return;
        }
        CURL* curl = curl_.get();
        errorBuffer_[0] = '\0';
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer_);
        curl_easy_setopt(curl, CURLOPT_URL, SmtpUrl(account.server).c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(account.timeLimit.count()));
        if (!account.certificateAuthorities.empty()) {
            curl_easy_setopt(curl, CURLOPT_CAINFO, account.certificateAuthorities.c_str());
        }
        if (account.useLogin) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, account.userName.c_str());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, account.password.c_str());
            WatchTheLogin(curl);
        }
    }

    CURL* curl() const { return curl_.get(); }

    SmtpOutcome Perform()
    {
        if (!curl_) {
            return {false, error_};
        }
        const CURLcode code = curl_easy_perform(curl_.get());
        if (loginRequired_ && !loggedIn_ && (code == CURLE_OK || code == CURLE_ABORTED_BY_CALLBACK)) {
            return {false, kNoLoginOffered};
        }
        if (code == CURLE_OK) {
            return {true, {}};
        }
        // curl's message names the step that failed; it never contains the password.
        return {false, errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : curl_easy_strerror(code)};
    }

private:
    void WatchTheLogin(CURL* curl)
    {
        // The debug function sees the command lines sent; it is only called in verbose mode, and with it set
        // nothing is printed. The AUTH line it sees holds the encoded password: only its verb is looked at.
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &SmtpSession::NoteSentCommand);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
        // Called after the greeting, STARTTLS and the login, before MAIL FROM.
        curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &SmtpSession::AllowTheTransaction);
        curl_easy_setopt(curl, CURLOPT_PREREQDATA, this);
    }

    static int NoteSentCommand(CURL*, curl_infotype type, char* data, size_t size, void* self)
    {
        if (type == CURLINFO_HEADER_OUT && IsAuthCommand(std::string_view(data, size))) {
            static_cast<SmtpSession*>(self)->loggedIn_ = true;
        }
        return 0;
    }

    static int AllowTheTransaction(void* self, char*, char*, int, int)
    {
        return static_cast<SmtpSession*>(self)->loggedIn_ ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
    }

    CurlHandle curl_;
    bool loginRequired_;
    bool loggedIn_ = false; // an AUTH command went out; curl fails the transfer when it is refused
    std::string error_;
    char errorBuffer_[CURL_ERROR_SIZE];
};

} // namespace

SmtpOutcome SmtpSendMail(const SmtpAccount& account, const std::string& from,
                         const std::vector<std::string>& recipients, const std::string& message)
{
    if (recipients.empty()) {
        return {false, "the mail has no recipient"};
    }
    curl_slist* list = nullptr;
    for (const std::string& recipient : recipients) {
        curl_slist* extended = curl_slist_append(list, ("<" + recipient + ">").c_str());
        if (extended == nullptr) {
            curl_slist_free_all(list);
            return {false, "out of memory"};
        }
        list = extended;
    }
    const CurlList recipientList(list, &curl_slist_free_all);
    UploadSource source{message};
    SmtpSession session(account);
    if (CURL* curl = session.curl()) {
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipientList.get());
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadMessage);
        curl_easy_setopt(curl, CURLOPT_READDATA, &source);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    }
    return session.Perform();
}

SmtpOutcome SmtpCheckAccount(const SmtpAccount& account)
{
    SmtpSession session(account);
    if (CURL* curl = session.curl()) {
        // Stop after the connection phase, which for SMTP includes the greeting, STARTTLS and the login.
        curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    }
    return session.Perform();
}

} // namespace almanest
