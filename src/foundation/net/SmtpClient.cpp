// SMTP through libcurl: the connection options shared by sending and checking, and the upload of the message.
#include "foundation/net/SmtpClient.h"

#include "foundation/net/CurlLibrary.h"

#include <algorithm>
#include <memory>
#include <string_view>

namespace almanest {
namespace {

using CurlHandle = std::unique_ptr<CURL, decltype(TCurlLibrary::EasyCleanup)>;
using CurlList = std::unique_ptr<curl_slist, decltype(TCurlLibrary::SlistFreeAll)>;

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
        : curl_(nullptr, Curl().EasyCleanup), loginRequired_(account.useLogin)
    {
        if (!IsPlainHost(account.server.host)) {
            error_ = "the SMTP server is no host name or address";
            return;
        }
        curl_.reset(Curl().EasyInit());
        if (!curl_) {
            error_ = "cannot start an SMTP session";
            return;
        }
        CURL* curl = curl_.get();
        errorBuffer_[0] = '\0';
        Curl().EasySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer_);
        Curl().EasySetopt(curl, CURLOPT_URL, SmtpUrl(account.server).c_str());
        Curl().EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
        Curl().EasySetopt(curl, CURLOPT_PROXY, "");
        Curl().EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
        Curl().EasySetopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
        Curl().EasySetopt(curl, CURLOPT_TIMEOUT, static_cast<long>(account.timeLimit.count()));
        if (!account.certificateAuthorities.empty()) {
            Curl().EasySetopt(curl, CURLOPT_CAINFO, account.certificateAuthorities.c_str());
        }
        if (account.useLogin) {
            Curl().EasySetopt(curl, CURLOPT_USERNAME, account.userName.c_str());
            Curl().EasySetopt(curl, CURLOPT_PASSWORD, account.password.c_str());
            WatchTheLogin(curl);
        }
    }

    CURL* curl() const { return curl_.get(); }

    SmtpOutcome Perform()
    {
        if (!curl_) {
            return {false, error_};
        }
        const CURLcode code = Curl().EasyPerform(curl_.get());
        if (loginRequired_ && !loggedIn_ && (code == CURLE_OK || code == CURLE_ABORTED_BY_CALLBACK)) {
            return {false, kNoLoginOffered};
        }
        if (code == CURLE_OK) {
            return {true, {}};
        }
        // curl's message names the step that failed; it never contains the password.
        return {false, errorBuffer_[0] != '\0' ? std::string(errorBuffer_) : Curl().EasyStrerror(code)};
    }

private:
    void WatchTheLogin(CURL* curl)
    {
        // The debug function sees the command lines sent; it is only called in verbose mode, and with it set
        // nothing is printed. The AUTH line it sees holds the encoded password: only its verb is looked at.
        Curl().EasySetopt(curl, CURLOPT_VERBOSE, 1L);
        Curl().EasySetopt(curl, CURLOPT_DEBUGFUNCTION, &SmtpSession::NoteSentCommand);
        Curl().EasySetopt(curl, CURLOPT_DEBUGDATA, this);
        // Called after the greeting, STARTTLS and the login, before MAIL FROM.
        Curl().EasySetopt(curl, CURLOPT_PREREQFUNCTION, &SmtpSession::AllowTheTransaction);
        Curl().EasySetopt(curl, CURLOPT_PREREQDATA, this);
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
    if (std::string reason = CurlUnavailable(); !reason.empty()) {
        return {false, std::move(reason)};
    }
    curl_slist* list = nullptr;
    for (const std::string& recipient : recipients) {
        curl_slist* extended = Curl().SlistAppend(list, ("<" + recipient + ">").c_str());
        if (extended == nullptr) {
            Curl().SlistFreeAll(list);
            return {false, "out of memory"};
        }
        list = extended;
    }
    const CurlList recipientList(list, Curl().SlistFreeAll);
    UploadSource source{message};
    SmtpSession session(account);
    if (CURL* curl = session.curl()) {
        Curl().EasySetopt(curl, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
        Curl().EasySetopt(curl, CURLOPT_MAIL_RCPT, recipientList.get());
        Curl().EasySetopt(curl, CURLOPT_READFUNCTION, &ReadMessage);
        Curl().EasySetopt(curl, CURLOPT_READDATA, &source);
        Curl().EasySetopt(curl, CURLOPT_UPLOAD, 1L);
    }
    return session.Perform();
}

SmtpOutcome SmtpCheckAccount(const SmtpAccount& account)
{
    if (std::string reason = CurlUnavailable(); !reason.empty()) {
        return {false, std::move(reason)};
    }
    SmtpSession session(account);
    if (CURL* curl = session.curl()) {
        // Stop after the connection phase, which for SMTP includes the greeting, STARTTLS and the login.
        Curl().EasySetopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    }
    return session.Perform();
}

} // namespace almanest
