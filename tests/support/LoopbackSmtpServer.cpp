// A small SMTP server on 127.0.0.1 for tests: greets, answers EHLO (optionally offering STARTTLS, which it
// then declines or starts with the test certificate of tests/data/tls), checks AUTH LOGIN and AUTH PLAIN
// against one account, takes MAIL, RCPT and DATA, and records every session. Connections are served one
// after another on the server's own thread.
#include "support/LoopbackSmtpServer.h"

#include "support/TestData.h"

#include <arpa/inet.h>
#include <cctype>
#include <cryptopp/base64.h>
#include <cryptopp/filters.h>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace almanest::test {
namespace {

// Serves one client at a time: AcceptLoop passes the socket to Serve, which builds a Connection, a
// LineReader on top of it and an SmtpDialogue that answers commands until the client quits, hangs
// up or the server stops. The dialogue fills a session record, which Serve stores under the mutex
// once the dialogue is over. Connection hides whether TLS is on, so the reader and the replies
// stay the same after STARTTLS. The event descriptor, watched by both the accept loop and the line
// reader, is what ends the thread.
constexpr std::size_t kMaxLineBytes = 1 << 20;

using SslContext = std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)>;
using SslSession = std::unique_ptr<SSL, decltype(&SSL_free)>;

// A server context presenting the test certificate.
SslContext MakeServerContext()
{
    // SSL_write writes to the socket without MSG_NOSIGNAL: a client hanging up must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    SslContext context(SSL_CTX_new(TLS_server_method()), &SSL_CTX_free);
    const std::string key = TestDataPath("tls/loopback-key.pem").string();
    // These OpenSSL calls report success as exactly 1. On a throw the context is freed by its
    // smart pointer.
    if (!context ||
        SSL_CTX_use_certificate_chain_file(context.get(), LoopbackCertificatePath().string().c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context.get(), key.c_str(), SSL_FILETYPE_PEM) != 1) {
        throw std::runtime_error("cannot load the loopback test certificate");
    }
    return context;
}

// One client connection, in the clear until StartTls succeeds and inside TLS from then on.
class Connection {
public:
    // Does not own the socket: AcceptLoop closes it after Serve has returned and this object, with
    // its TLS session, is gone.
    explicit Connection(int client) : client_(client) {}

    int fd() const { return client_; }
    bool Secure() const { return tls_ != nullptr; }

    bool StartTls(SSL_CTX* context)
    {
        SslSession session(SSL_new(context), &SSL_free);
        // SSL_accept runs the whole handshake on the blocking socket. `tls_` is set only after it
        // succeeds, so Secure stays false after a failure.
        if (!session || SSL_set_fd(session.get(), client_) != 1 || SSL_accept(session.get()) != 1) {
            return false;
        }
        tls_ = std::move(session);
        return true;
    }

    // Bytes that OpenSSL has already decrypted are no longer in the socket, so poll would not
    // report them. After a 5000-byte record is read with a 4096-byte buffer, 904 bytes wait here.
    bool HasBufferedBytes() const { return tls_ && SSL_pending(tls_.get()) > 0; }

    ssize_t Receive(char* buffer, std::size_t size)
    {
        if (!tls_) {
            return ::recv(client_, buffer, size, 0);
        }
        const int count = SSL_read(tls_.get(), buffer, static_cast<int>(size));
        // Folds every failed or closed read into -1, so callers need just one test for both kinds
        // of connection.
        return count > 0 ? count : -1;
    }

    void Send(const std::string& bytes)
    {
        if (tls_) {
            SSL_write(tls_.get(), bytes.data(), static_cast<int>(bytes.size()));
        } else {
            [[maybe_unused]] const ssize_t sent = ::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        }
    }

private:
    int client_;
    SslSession tls_{nullptr, &SSL_free};
};

// Reads CR LF terminated lines from a connection until it closes or the server stops.
class LineReader {
public:
    LineReader(Connection& connection, int wakeFd) : connection_(connection), wakeFd_(wakeFd) {}

    // Returns the next line without its CR LF, or nullopt when the connection closes, the server
    // stops or the buffer has grown past the limit. Bytes behind the line stay in `buffer_` for
    // the next call, so several commands sent in one go are handed out one by one. An unfinished
    // last line is dropped.
    std::optional<std::string> ReadLine()
    {
        while (true) {
            const std::size_t end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return line;
            }
            // Polling while decrypted bytes are pending could block for good, with the client
            // waiting for a reply to a command that has already arrived.
            if (!connection_.HasBufferedBytes()) {
                pollfd watched[2] = {{connection_.fd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
                if (::poll(watched, 2, -1) < 0 || (watched[1].revents & POLLIN) != 0) {
                    return std::nullopt;
                }
            }
            char chunk[4096];
            const ssize_t count = connection_.Receive(chunk, sizeof(chunk));
            if (count <= 0 || buffer_.size() > kMaxLineBytes) {
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<std::size_t>(count));
        }
    }

    // Whether the client sent more than the line read last: after STARTTLS that would be commands injected
    // in the clear.
    bool HasUnreadBytes() const { return !buffer_.empty(); }

private:
    Connection& connection_;
    int wakeFd_;
    std::string buffer_;
};

void Reply(Connection& connection, const std::string& line)
{
    connection.Send(line + "\r\n");
}

std::string Upper(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

bool StartsWithNoCase(const std::string& line, const std::string& prefix)
{
    // Only the line is put in upper case, so `prefix` must be given in capitals. A line shorter
    // than the prefix does not match.
    return Upper(line.substr(0, prefix.size())) == prefix;
}

// The address between "<" and ">" of a MAIL or RCPT line.
std::string AngleAddress(const std::string& line)
{
    // "MAIL FROM:<a@b>" has its brackets at 10 and 14, which leaves the 3 characters "a@b". The
    // empty sender "<>" and a line without brackets both give an empty string.
    const std::size_t open = line.find('<');
    const std::size_t close = line.find('>', open);
    return open == std::string::npos || close == std::string::npos ? std::string()
                                                                   : line.substr(open + 1, close - open - 1);
}

// One session's dialogue.
class SmtpDialogue {
public:
    // Keeps references to the options, connection and reader, so all three must outlive the
    // dialogue, as they do within Serve.
    SmtpDialogue(const SmtpServerOptions& options, SSL_CTX* tlsContext, Connection& connection,
                 LineReader& reader)
        : options_(options), tlsContext_(tlsContext), connection_(connection), reader_(reader)
    {
    }

    RecordedSmtpSession Run()
    {
        // In SMTP the server speaks first; a client waits for this greeting before it sends a
        // command.
        Reply(connection_, "220 loopback ESMTP ready");
        while (const std::optional<std::string> line = ReadCommand()) {
            if (!Handle(*line)) {
                break;
            }
        }
        // Reached on every way out, so a session that broke off is recorded too, with whatever it
        // had gathered.
        return session_;
    }

private:
    // Reads a line and notes it in the session. AUTH answers come through here as well and so
    // appear among the commands, whereas Data reads message lines directly from the reader.
    std::optional<std::string> ReadCommand()
    {
        std::optional<std::string> line = reader_.ReadLine();
        if (line) {
            session_.commands.push_back(*line);
        }
        return line;
    }

    // Answers one command and returns whether the session goes on; false makes Run stop and the
    // connection close.
    bool Handle(const std::string& line)
    {
        const std::string verb = Upper(line.substr(0, line.find(' ')));
        if (verb == "EHLO") {
            Reply(connection_, "250-loopback");
            if (options_.offerStartTls) {
                Reply(connection_, "250-STARTTLS");
            }
            if (options_.offerAuth) {
                Reply(connection_, "250-AUTH LOGIN PLAIN");
            }
            // In a multi-line reply "250-" announces a further line and "250 " marks the last one.
            // This line is sent whatever the options are, so it has to stay behind the optional
            // ones.
            Reply(connection_, "250 8BITMIME");
        } else if (verb == "HELO" || verb == "NOOP" || verb == "RSET") {
            Reply(connection_, "250 OK");
        } else if (verb == "STARTTLS") {
            return StartTls();
        } else if (verb == "AUTH") {
            return Authenticate(line);
        } else if (StartsWithNoCase(line, "MAIL FROM:")) {
            session_.mailFrom = AngleAddress(line);
            Reply(connection_, "250 OK");
        } else if (StartsWithNoCase(line, "RCPT TO:")) {
            Recipient(AngleAddress(line));
        } else if (verb == "DATA") {
            return Data();
        } else if (verb == "QUIT") {
            session_.quit = true;
            Reply(connection_, "221 bye");
            return false;
        } else {
            Reply(connection_, "502 command not implemented");
        }
        return true;
    }

    bool StartTls()
    {
        session_.startTlsTried = true;
        // A null context means the options decline STARTTLS, even if EHLO offered it. The session
        // then continues in the clear, and a second STARTTLS inside TLS is declined the same way.
        if (tlsContext_ == nullptr || connection_.Secure()) {
            Reply(connection_, "454 TLS not available");
            return true;
        }
        // The line buffer lives on across the switch to TLS, so bytes left in it would later pass
        // for commands sent under encryption. The session ends without a reply instead.
        if (reader_.HasUnreadBytes()) {
            return false;
        }
        // This reply must go out in the clear before the handshake, since the client starts TLS on
        // receiving it.
        Reply(connection_, "220 ready to start TLS");
        session_.tlsStarted = connection_.StartTls(tlsContext_);
        // A failed handshake ends the session, because the stream can no longer be read as plain
        // SMTP lines.
        return session_.tlsStarted;
    }

    bool Authenticate(const std::string& line)
    {
        session_.authInsideTls = connection_.Secure();
        // Skips "AUTH " (5 characters). In "AUTH PLAIN abc" the mechanism is "PLAIN" and "abc" the
        // initial response.
        const std::string arguments = line.size() > 5 ? line.substr(5) : std::string();
        const std::size_t blank = arguments.find(' ');
        session_.authMechanism = Upper(arguments.substr(0, blank));
        std::string initial = blank == std::string::npos ? std::string() : arguments.substr(blank + 1);
        if (session_.authMechanism == "LOGIN") {
            Reply(connection_, "334 VXNlcm5hbWU6");
            const std::optional<std::string> user = ReadCommand();
            Reply(connection_, "334 UGFzc3dvcmQ6");
            // If the client left at the user name, no second read is tried, and the missing
            // password ends the session.
            const std::optional<std::string> password = user ? ReadCommand() : std::nullopt;
            if (!password) {
                return false;
            }
            session_.authUser = Base64Decode(*user);
            session_.authPassword = Base64Decode(*password);
        } else if (session_.authMechanism == "PLAIN") {
            // PLAIN allows the response on the AUTH line itself; without it an empty 334 prompt
            // asks for it.
            if (initial.empty()) {
                Reply(connection_, "334 ");
                const std::optional<std::string> response = ReadCommand();
                if (!response) {
                    return false;
                }
                initial = *response;
            }
            const std::string decoded = Base64Decode(initial); // authzid \0 user \0 password
            const std::size_t first = decoded.find('\0');
            const std::size_t second = decoded.find('\0', first + 1);
            // For "\0bob\0pw" the zero bytes are at 0 and 4, so the user is the 3 characters from
            // 1, "bob", and the password starts at 5, "pw".
            session_.authUser = decoded.substr(first + 1, second - first - 1);
            session_.authPassword = second == std::string::npos ? std::string() : decoded.substr(second + 1);
        } else {
            Reply(connection_, "504 mechanism not supported");
            return true;
        }
        // Without a configured account every login is refused. A refusal leaves the session open,
        // so the client may try again or go on.
        session_.authAccepted = options_.account && options_.account->first == session_.authUser &&
                                options_.account->second == session_.authPassword;
        Reply(connection_, *session_.authAccepted ? "235 accepted" : "535 authentication failed");
        return true;
    }

    void Recipient(const std::string& address)
    {
        // Addresses are compared exactly, case included. A refused one is not recorded, so DATA is
        // turned down when no recipient was accepted.
        if (options_.refusedRecipients.count(address) != 0) {
            Reply(connection_, "550 no such user");
            return;
        }
        session_.recipients.push_back(address);
        Reply(connection_, "250 OK");
    }

    bool Data()
    {
        if (session_.recipients.empty()) {
            Reply(connection_, "554 no valid recipients");
            return true;
        }
        Reply(connection_, "354 end with <CR><LF>.<CR><LF>");
        std::string message;
        while (true) {
            std::optional<std::string> line = reader_.ReadLine();
            if (!line) {
                return false;
            }
            if (*line == ".") {
                break;
            }
            // SMTP clients double a dot at the start of a line so that it cannot be taken for the
            // end mark. The extra one is removed here: "..x" is stored as ".x". Every line gets
            // back the CR LF that ReadLine cut off.
            message += (line->rfind("..", 0) == 0 ? line->substr(1) : *line) + "\r\n";
        }
        // A message is stored once its end mark has arrived; one broken off midway leaves no
        // entry.
        session_.messages.push_back(std::move(message));
        Reply(connection_, "250 queued");
        return true;
    }

    const SmtpServerOptions& options_;
    SSL_CTX* tlsContext_;
    Connection& connection_;
    LineReader& reader_;
    RecordedSmtpSession session_;
};

} // namespace

std::filesystem::path LoopbackCertificatePath()
{
    return TestDataPath("tls/loopback-cert.pem");
}

std::string Base64Decode(const std::string& text)
{
    std::string decoded;
    CryptoPP::StringSource source(text, true, new CryptoPP::Base64Decoder(new CryptoPP::StringSink(decoded)));
    return decoded;
}

LoopbackSmtpServer::LoopbackSmtpServer(SmtpServerOptions options)
    : options_(std::move(options)),
      tlsContext_(options_.acceptStartTls ? MakeServerContext().release() : nullptr, &SSL_CTX_free)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener_ < 0 || wakeFd_ < 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 16) != 0) {
        if (listener_ >= 0) {
            ::close(listener_);
        }
        if (wakeFd_ >= 0) {
            ::close(wakeFd_);
        }
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    // Port 0 in the bind let the system choose; reading the address back gives the real port.
    socklen_t length = sizeof(address);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, since the thread uses the descriptors, the options and the context from its
    // first step.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackSmtpServer::~LoopbackSmtpServer()
{
    const uint64_t one = 1;
    // The descriptor is never read back and stays readable, so it ends first the line reader's
    // wait and then the accept loop's. The session under way is still recorded before the join
    // returns.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof(one));
    acceptor_.join();
    ::close(listener_);
    ::close(wakeFd_);
}

std::string LoopbackSmtpServer::HostText() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

std::vector<RecordedSmtpSession> LoopbackSmtpServer::Sessions() const
{
    const std::lock_guard lock(mutex_);
    return sessions_;
}

bool LoopbackSmtpServer::WaitForSessions(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex_);
    // Counts finished sessions. A client can have its "221 bye" before the record is stored, so a
    // test should wait here before it looks at Sessions.
    return changed_.wait_for(lock, limit, [&] { return sessions_.size() >= count; });
}

void LoopbackSmtpServer::AcceptLoop()
{
    while (true) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 || (watched[1].revents & POLLIN) != 0) {
            return;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            // Runs the whole session on this thread; further clients wait in the listen queue
            // until it is over.
            Serve(client);
            ::close(client);
        }
    }
}

void LoopbackSmtpServer::Serve(int client)
{
    Connection connection(client);
    LineReader reader(connection, wakeFd_);
    // The dialogue runs without the lock, so Sessions and WaitForSessions stay usable while a
    // client is connected.
    RecordedSmtpSession session = SmtpDialogue(options_, tlsContext_.get(), connection, reader).Run();
    {
        const std::lock_guard lock(mutex_);
        sessions_.push_back(std::move(session));
    }
    changed_.notify_all();
}

} // namespace almanest::test
