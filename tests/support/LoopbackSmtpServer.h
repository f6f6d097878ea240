// A small SMTP server on 127.0.0.1 for tests: greets, answers EHLO (optionally offering STARTTLS, which it
// then declines or starts with the test certificate of tests/data/tls), checks AUTH LOGIN and AUTH PLAIN
// against one account, takes MAIL, RCPT and DATA, and records every session. Connections are served one
// after another on the server's own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct ssl_ctx_st;

namespace almanest::test {

struct RecordedSmtpSession {
    std::vector<std::string> commands; // every command line as received (AUTH data lines included)
    bool startTlsTried = false;
    bool tlsStarted = false;             // the STARTTLS handshake succeeded
    bool authInsideTls = false;          // the AUTH command arrived over TLS
    std::string authMechanism;           // empty when the client did not authenticate
    std::optional<bool> authAccepted;    // set once the client authenticated
    std::string authUser, authPassword;  // what the client sent
    std::string mailFrom;                // the address inside MAIL FROM:<...>
    std::vector<std::string> recipients; // the addresses of the accepted RCPT TO:<...>
    std::vector<std::string> messages;   // each DATA, dot-unstuffed, with CR LF line ends
    bool quit = false;
};

struct SmtpServerOptions {
    bool offerStartTls = false;
    bool acceptStartTls = false; // start TLS with the test certificate instead of declining
    bool offerAuth = true;
    std::optional<std::pair<std::string, std::string>> account; // user and password; none: any login fails
    std::set<std::string> refusedRecipients;                    // answered with 550
};

class LoopbackSmtpServer {
public:
    // Listens on 127.0.0.1 at a free port. Throws std::runtime_error when it cannot.
    explicit LoopbackSmtpServer(SmtpServerOptions options = {});
    ~LoopbackSmtpServer();
    LoopbackSmtpServer(const LoopbackSmtpServer&) = delete;
    LoopbackSmtpServer& operator=(const LoopbackSmtpServer&) = delete;

    int port() const { return port_; }
    // "127.0.0.1:<port>".
    std::string HostText() const;
    // The sessions finished so far, in order.
    std::vector<RecordedSmtpSession> Sessions() const;
    // Waits until `count` sessions have ended; false when the limit passed first.
    bool WaitForSessions(std::size_t count, std::chrono::milliseconds limit) const;

private:
    void AcceptLoop();
    void Serve(int client);

    SmtpServerOptions options_;
    std::unique_ptr<ssl_ctx_st, void (*)(ssl_ctx_st*)> tlsContext_;
    int listener_ = -1;
    int wakeFd_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<RecordedSmtpSession> sessions_;
    std::thread acceptor_;
};

// The test certificate the server presents (self-signed for 127.0.0.1 and ::1), to be trusted by clients.
std::filesystem::path LoopbackCertificatePath();

// Base64 decoding of the bytes (blanks and line breaks skipped).
std::string Base64Decode(const std::string& text);

} // namespace almanest::test
