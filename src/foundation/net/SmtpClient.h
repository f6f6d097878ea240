// Talking to an SMTP server through libcurl: sending one message, or checking that the server accepts a
// connection and the login. STARTTLS is used whenever the server offers it; with the login option on, a
// server that lets the client in without a login is refused before any mail goes out; the password never
// reaches the log or an error text.
#pragma once

#include "foundation/net/HostPort.h"

#include <chrono>
#include <string>
#include <vector>

namespace almanest {

inline constexpr int kSmtpPort = 25;

struct SmtpAccount {
    HostPort server;
    bool useLogin = false; // authenticate with the best login scheme the server offers
    std::string userName;
    std::string password; // a secret: never logged or shown
    std::chrono::seconds timeLimit{60};
    // A PEM file of the certificate authorities trusted for STARTTLS; empty: the system's.
    std::string certificateAuthorities = std::string();
};

struct SmtpOutcome {
    bool succeeded = false;
    std::string error; // why it failed, fit for the log
};

// Sends `message` (a complete Internet message with CR LF line ends) from the envelope sender `from` to the
// recipient addresses. Fails on a refused connection, login, sender or recipient, and, with the login
// option on, when the server offers no login scheme the client supports (nothing is sent then).
SmtpOutcome SmtpSendMail(const SmtpAccount& account, const std::string& from,
                         const std::vector<std::string>& recipients, const std::string& message);
// Connects, greets the server, authenticates when the account asks for it, and closes the connection.
// Fails as a login does when the account asks for a login and the server offers none the client supports.
SmtpOutcome SmtpCheckAccount(const SmtpAccount& account);

} // namespace almanest
