// Tests of sending mail and testing an SMTP account against a loopback SMTP server: the envelope and the
// message, the login (refused when the server offers none), STARTTLS, refusals, unreachable and unusable
// servers, and a log free of passwords.
#include "foundation/net/MailAndNetTime.h"
#include "foundation/net/MailMessage.h"
#include "foundation/net/SmtpClient.h"
#include "foundation/settings/AppPaths.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackSmtpServer.h"
#include "support/TestData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using namespace std::chrono_literals;
using test::LoopbackSmtpServer;
using test::RecordedSmtpSession;
using test::SmtpServerOptions;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The one account the scripted server knows. The tests log in with these values, so a refused
// login comes from a password changed on purpose or from an option of the server.
constexpr char kUser[] = "reminder@example.cn";
constexpr char kPassword[] = "s3cret-Pa55";

// Gives the server an account but leaves acceptStartTls at its default. With offerStartTls set,
// the server then announces STARTTLS and declines the command, which the
// StartTlsOfferedAndDeclined case depends on.
SmtpServerOptions WithAccount(bool offerStartTls = false)
{
    SmtpServerOptions options;
    options.offerStartTls = offerStartTls;
    options.account = {kUser, kPassword};
    return options;
}

// Builds on WithAccount(true), so the account stays the same and the only difference is that the
// STARTTLS command is now accepted.
SmtpServerOptions WithTls()
{
    SmtpServerOptions options = WithAccount(true);
    options.acceptStartTls = true;
    return options;
}

// SendMail and TestSMTP have no parameter for certificate authorities, so a TLS session that
// succeeds needs an SmtpAccount filled in here. Naming the loopback certificate as the authority
// is what makes the client accept the server; without it the handshake ends as in the untrusted
// certificate test below.
SmtpAccount LoginTo(const LoopbackSmtpServer& server)
{
    SmtpAccount account{{"127.0.0.1", server.port()}, true, kUser, kPassword};
    account.certificateAuthorities = test::LoopbackCertificatePath().string();
    return account;
}

// For tests that make exactly one connection. It waits up to 5 s for the session to be recorded.
// The checks are EXPECT, so a failure does not stop the test, and an empty session is returned
// because front() on an empty vector would be undefined.
RecordedSmtpSession OnlySession(const LoopbackSmtpServer& server)
{
    EXPECT_TRUE(server.WaitForSessions(1, 5s));
    const auto sessions = server.Sessions();
    EXPECT_EQ(sessions.size(), 1U);
    return sessions.empty() ? RecordedSmtpSession{} : sessions.front();
}

TEST(SendMailTest, DeliversTheEnvelopeAndTheMessageWithoutLogin)
{
    LoopbackSmtpServer server;
    // Two recipients separated by a semicolon, one of them with a display name. The envelope must
    // carry the bare addresses only, while the To header keeps the name.
    ASSERT_TRUE(SendMail("a@example.cn; 李四 <b@example.cn>", "王五 <ww@example.cn>", "周会",
                         "下午三点\n三楼", server.HostText(), false, "", ""));
    const RecordedSmtpSession session = OnlySession(server);
    EXPECT_EQ(session.mailFrom, "ww@example.cn");
    EXPECT_THAT(session.recipients, ElementsAre("a@example.cn", "b@example.cn"));
    EXPECT_TRUE(session.authMechanism.empty());
    ASSERT_EQ(session.messages.size(), 1U);
    EXPECT_THAT(session.messages[0], HasSubstr("Subject: " + EncodeHeaderText("周会") + "\r\n"));
    // A header with several recipients is folded after each comma: a line break followed by one
    // space continues the same header.
    EXPECT_THAT(session.messages[0], HasSubstr("To: a@example.cn,\r\n " + EncodeHeaderText("李四")));
    EXPECT_TRUE(session.quit);
}

// sent is the expected result of SendMail and also whether the server accepts the login, since in
// these cases a mail goes out exactly when the login succeeds.
struct LoginCase {
    const char* name;
    const char* password;
    bool offerStartTls;
    bool sent;
};

class SendMailLoginTest : public ::testing::TestWithParam<LoginCase> {};

TEST_P(SendMailLoginTest, AuthenticatesAndTriesStartTlsWhenOffered)
{
    const LoginCase& c = GetParam();
    LoopbackSmtpServer server(WithAccount(c.offerStartTls));
    EXPECT_EQ(SendMail("a@example.cn", "ww@example.cn", "s", "b", server.HostText(), true, kUser, c.password),
              c.sent);
    const RecordedSmtpSession session = OnlySession(server);
    EXPECT_EQ(session.startTlsTried, c.offerStartTls);
    EXPECT_EQ(session.authUser, kUser);
    // authAccepted is an optional, so comparing it with a filled one also proves that a login was
    // tried. An empty value would fail the test even where a refusal is expected.
    EXPECT_EQ(session.authAccepted, std::optional<bool>(c.sent));
    EXPECT_EQ(session.messages.size(), c.sent ? 1U : 0U);
}

// In the third case the server declines STARTTLS after offering it, and the client is expected to
// go on with the login and deliver the mail on the same connection. The lambda turns each name
// into the test's suffix, so a name must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Logins, SendMailLoginTest,
                         ::testing::Values(LoginCase{"RightPassword", kPassword, false, true},
                                           LoginCase{"WrongPassword", "wrong", false, false},
                                           LoginCase{"StartTlsOfferedAndDeclined", kPassword, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A login that was asked for must not be skipped silently: both functions have to fail although
// this server would have taken the mail without one.
TEST(SendMailTest, ALoginAskedForFailsAndSendsNothingWhenTheServerOffersNone)
{
    SmtpServerOptions options = WithAccount();
    options.offerAuth = false;
    LoopbackSmtpServer server(options);
    EXPECT_FALSE(
        SendMail("a@example.cn", "ww@example.cn", "s", "b", server.HostText(), true, kUser, kPassword));
    EXPECT_FALSE(TestSMTP(server.HostText(), true, kUser, kPassword));
    // SendMail and TestSMTP each open a connection of their own, hence two sessions, and the loop
    // demands the same of both.
    ASSERT_TRUE(server.WaitForSessions(2, 5s));
    for (const RecordedSmtpSession& session : server.Sessions()) {
        EXPECT_TRUE(session.authMechanism.empty());
        EXPECT_TRUE(session.mailFrom.empty());
        EXPECT_TRUE(session.recipients.empty());
        EXPECT_TRUE(session.messages.empty());
    }
}

TEST(SmtpClientTest, TheLoginAndTheMailGoInsideTlsWhenTheServerOffersStartTls)
{
    LoopbackSmtpServer server(WithTls());
    const SmtpOutcome sent =
        SmtpSendMail(LoginTo(server), "ww@example.cn", {"a@example.cn"}, "Subject: s\r\n\r\nb\r\n");
    EXPECT_TRUE(sent.succeeded) << sent.error;
    EXPECT_TRUE(SmtpCheckAccount(LoginTo(server)).succeeded);
    // ASSERT stops the test here when a session is missing, because sessions[0] below would
    // otherwise read past the end.
    ASSERT_TRUE(server.WaitForSessions(2, 5s));
    const auto sessions = server.Sessions();
    for (const RecordedSmtpSession& session : sessions) {
        EXPECT_TRUE(session.tlsStarted);
        EXPECT_TRUE(session.authInsideTls);
        EXPECT_EQ(session.authAccepted, std::optional<bool>(true));
    }
    // The calls run one after the other, so the first session is the one that sent the mail and
    // the second is the account check.
    EXPECT_EQ(sessions[0].messages.size(), 1U);
}

// SendMail names no certificate authority for the loopback certificate, unlike LoginTo. The client
// therefore gets as far as STARTTLS and must give up there, without falling back to an unencrypted
// login.
TEST(SendMailTest, AServerWhoseCertificateIsNotTrustedGetsNeitherTheLoginNorTheMail)
{
    LoopbackSmtpServer server(WithTls());
    EXPECT_FALSE(
        SendMail("a@example.cn", "ww@example.cn", "s", "b", server.HostText(), true, kUser, kPassword));
    const RecordedSmtpSession session = OnlySession(server);
    EXPECT_TRUE(session.startTlsTried);
    EXPECT_TRUE(session.authUser.empty());
    EXPECT_TRUE(session.mailFrom.empty());
}

// The only recipient is refused, so the client has to stop before handing over the message text.
TEST(SendMailTest, FailsWhenTheServerRefusesARecipient)
{
    SmtpServerOptions options;
    options.refusedRecipients = {"nobody@example.cn"};
    LoopbackSmtpServer server(options);
    EXPECT_FALSE(SendMail("nobody@example.cn", "ww@example.cn", "s", "b", server.HostText(), false, "", ""));
    EXPECT_TRUE(OnlySession(server).messages.empty());
}

TEST(SendMailTest, FailsWithoutConnectingForUnusableAddressesAndServers)
{
    // A working server listens throughout, so the failures below can only come from the arguments
    // and not from a missing peer.
    LoopbackSmtpServer server;
    EXPECT_FALSE(SendMail("", "ww@example.cn", "s", "b", server.HostText(), false, "", ""));
    // A line break in the sender would add a header of its own to the mail, so the whole address
    // is refused instead of being cut at the break.
    EXPECT_FALSE(
        SendMail("a@example.cn", "ww@example.cn\r\nBcc: x", "s", "b", server.HostText(), false, "", ""));
    EXPECT_FALSE(SendMail("a@example.cn", "ww@example.cn", "s", "b", "", false, "", ""));
    // A server is given as a host with an optional port. User information in front of it or a path
    // behind it makes the text unusable, even though the host and port inside are right.
    EXPECT_FALSE(
        SendMail("a@example.cn", "ww@example.cn", "s", "b", "user@" + server.HostText(), false, "", ""));
    EXPECT_FALSE(
        SendMail("a@example.cn", "ww@example.cn", "s", "b", server.HostText() + "/x", false, "", ""));
    EXPECT_TRUE(server.Sessions().empty());
}

TEST(SendMailTest, FailsWhenNothingListens)
{
    // The port comes from the helper of the HTTP server, which serves here only to find one that
    // nobody listens on.
    const std::string host = "127.0.0.1:" + std::to_string(test::LoopbackHttpServer::UnusedPort());
    EXPECT_FALSE(SendMail("a@example.cn", "ww@example.cn", "s", "b", host, false, "", ""));
    EXPECT_FALSE(TestSMTP(host, false, "", ""));
}

TEST(TestSmtpTest, AcceptsTheConnectionAndChecksTheLoginOnlyWhenAsked)
{
    LoopbackSmtpServer server(WithAccount());
    EXPECT_TRUE(TestSMTP(server.HostText(), false, "", ""));
    EXPECT_TRUE(TestSMTP(server.HostText(), true, kUser, kPassword));
    // The wrong password gives a filled optional holding false further down, while the first call,
    // which asks for no login, leaves authMechanism empty.
    EXPECT_FALSE(TestSMTP(server.HostText(), true, kUser, "wrong"));
    ASSERT_TRUE(server.WaitForSessions(3, 5s));
    const auto sessions = server.Sessions();
    EXPECT_TRUE(sessions[0].authMechanism.empty());
    EXPECT_EQ(sessions[1].authAccepted, std::optional<bool>(true));
    EXPECT_EQ(sessions[2].authAccepted, std::optional<bool>(false));
    // Testing an account ends before a sender is named, so no mail can result from it.
    for (const RecordedSmtpSession& session : sessions) {
        EXPECT_TRUE(session.mailFrom.empty());
    }
}

TEST(SendMailTest, NeverWritesThePasswordToTheLog)
{
    // The sandbox has to exist before the first call, since the log is read back through g_LogFile
    // at the end.
    const test::AppPathsSandbox sandbox(true);
    LoopbackSmtpServer server(WithAccount());
    EXPECT_FALSE(
        SendMail("a@example.cn", "ww@example.cn", "s", "b", server.HostText(), true, kUser, "Wr0ng-Secret"));
    EXPECT_FALSE(TestSMTP(server.HostText(), true, kUser, "Wr0ng-Secret"));
    const std::string log = test::ReadFileBytes(g_LogFile);
    // This shows that the failures did reach the log. Without it the next check would also pass on
    // an empty file.
    EXPECT_THAT(log, HasSubstr("failed"));
    EXPECT_THAT(log, Not(HasSubstr("Wr0ng-Secret")));
}

} // namespace
} // namespace almanest
