// Tests of the logind power control against a stand-in logind served over a private peer-to-peer D-Bus
// connection inside the test program: no system bus is used and nothing is shut down.
#include "platform/power/LogindPowerControl.h"

#include "support/TestData.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace almanest {
namespace {

// Answers the Manager methods the program calls and records them. Suspend is refused, and its refusal is held
// back until the test lets it go, so that the test sees the program go on before the answer.
class StandInLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // The slots run in the server's thread while the test asks from its own, so the list is copied
    // under the lock.
    QStringList calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

public slots:
    // The slots carry the names and parameters of logind's D-Bus methods. The flag is written as 1
    // or 0, as in "PowerOff 1".
    void PowerOff(bool interactive) { record(QStringLiteral("PowerOff %1").arg(interactive)); }
    void Reboot(bool interactive) { record(QStringLiteral("Reboot %1").arg(interactive)); }
    void TerminateSession(const QString& id) { record(QStringLiteral("TerminateSession '%1'").arg(id)); }
    void Suspend(bool interactive)
    {
        // Without this Qt would answer with success as soon as the slot returns.
        setDelayedReply(true);
        // The connection and the message are known just while the slot runs, so both are copied
        // for the later answer.
        heldConnection_ = connection();
        heldCall_ = message();
        // Recorded last: the test takes the record as the sign that the held call is there to be
        // refused.
        record(QStringLiteral("Suspend %1").arg(interactive));
    }

public:
    // Not a slot, so that it stays off the bus.
    Q_INVOKABLE void refuseHeldCall()
    {
        // Needs a Suspend call before it, as there is no held connection until then.
        heldConnection_->send(
            heldCall_.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not allowed")));
    }

private:
    void record(const QString& call)
    {
        QMutexLocker lock(&mutex_);
        calls_ << call;
    }

    mutable QMutex mutex_;
    QStringList calls_;
    std::optional<QDBusConnection> heldConnection_;
    QDBusMessage heldCall_;
};

// The server side, living in its own thread, so that it answers whatever the test's thread does meanwhile.
class LogindServer : public QObject {
    Q_OBJECT

public:
    // The address and the logind object are set by start in the server's thread; the test reads
    // them after its blocking call to start has returned.
    QString address;
    StandInLogind* logind = nullptr;

public slots:
    // A slot, so that the fixture can invoke it by name in the server's thread.
    void start(const QString& folder)
    {
        // Created here so that it belongs to the server's thread, and given a parent so that it is
        // deleted along with the server.
        logind = new StandInLogind;
        logind->setParent(this);
        server_ = new QDBusServer(QStringLiteral("unix:tmpdir=") + folder, this);
        connect(server_, &QDBusServer::newConnection, this, [this](const QDBusConnection& connection) {
            // A copy of the same connection, because registerObject is not const.
            QDBusConnection(connection)
                .registerObject(QStringLiteral("/org/freedesktop/login1"), logind,
                                QDBusConnection::ExportAllSlots);
        });
        address = server_->address();
    }

private:
    QDBusServer* server_ = nullptr;
};

class LogindPowerControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server_ = std::make_unique<LogindServer>();
        // Moved before the thread starts and before start() is invoked, so everything the server
        // creates lives in that thread.
        server_->moveToThread(&thread_);
        thread_.start();
        // Blocks until the server listens; the address checked next would otherwise be read too
        // early.
        QMetaObject::invokeMethod(server_.get(), "start", Qt::BlockingQueuedConnection,
                                  Q_ARG(QString, QString::fromStdString(folder_.path().string())));
        ASSERT_FALSE(server_->address.isEmpty());
        connection_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToPeer(server_->address, QStringLiteral("logind-test")));
        ASSERT_TRUE(connection_->isConnected()) << connection_->lastError().message().toStdString();
    }

    // Also runs when SetUp stopped at a failed assertion, in which case there may be no connection
    // yet.
    void TearDown() override
    {
        connection_.reset();
        // The name is used by each test of this fixture, so it must be free again before the next
        // one connects.
        QDBusConnection::disconnectFromPeer(QStringLiteral("logind-test"));
        // The server has to be deleted in its own thread. The request is queued before quit, and a
        // QThread carries out pending deferred deletions as it finishes.
        QMetaObject::invokeMethod(server_.get(), "deleteLater");
        thread_.quit();
        thread_.wait();
        server_.release(); // deleted by deleteLater in its thread
    }

    QStringList calls() const { return server_->logind->calls(); }
    // The object lives in another thread, so the call is queued there and this returns at once;
    // the test has to wait for the refusal to arrive.
    void refuseHeldCall() { QMetaObject::invokeMethod(server_->logind, "refuseHeldCall"); }

    // Declared first and so destroyed last, after the server whose socket lies in this folder.
    test::ScratchDir folder_;
    QThread thread_;
    std::unique_ptr<LogindServer> server_;
    std::unique_ptr<QDBusConnection> connection_;
};

// Collects the answers of the requests in the order they came.
struct Answers {
    // The handler keeps a pointer to this object, which must therefore stay in place as long as an
    // answer can arrive.
    PowerControl::AnswerHandler handler()
    {
        return [this](const PowerAnswer& answer) { received.push_back(answer); };
    }
    bool waitFor(std::size_t count)
    {
        // Runs the event loop while waiting, which is what delivers the answers; gives false if
        // they do not come within Qt's default time.
        return QTest::qWaitFor([this, count] { return received.size() >= count; });
    }
    std::vector<PowerAnswer> received;
};

TEST_F(LogindPowerControlTest, CallsTheManagerMethodsInteractivelyAndPassesOnTheirAcceptance)
{
    LogindPowerControl power(*connection_, QString());
    Answers answers;
    power.request(PowerAction::PowerOff, false, answers.handler());
    power.request(PowerAction::Reboot, true, answers.handler());
    power.request(PowerAction::LogOff, false, answers.handler());
    ASSERT_TRUE(answers.waitFor(3));
    // Parentheses, not braces: three equal answers, each accepted and without a message.
    EXPECT_EQ(answers.received, std::vector<PowerAnswer>(3, PowerAnswer{true, {}}));
    // Both calls carry 1 although the requests passed false and true, so that argument is not the
    // interactive flag. The empty session id is the one given to the constructor.
    EXPECT_EQ(calls(), QStringList({"PowerOff 1", "Reboot 1", "TerminateSession ''"}));
}

TEST_F(LogindPowerControlTest, ReturnsAtOnceAndTheRefusalArrivesThroughTheEventLoop)
{
    LogindPowerControl power(*connection_, QString());
    Answers answers;
    power.request(PowerAction::Suspend, true, answers.handler());
    // Waits for logind to hold the call, since refuseHeldCall has nothing to answer before that.
    ASSERT_TRUE(QTest::qWaitFor([this] { return calls() == QStringList{"Suspend 1"}; }));
    // Gives an answer made too early the chance to be delivered and so to fail the check below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.received.empty()) << "answered before logind replied";

    refuseHeldCall();
    ASSERT_TRUE(answers.waitFor(1));
    EXPECT_EQ(answers.received, (std::vector<PowerAnswer>{{false, "not allowed"}}));
}

TEST(LogindPowerControl, WithoutAConnectionTheRefusalArrivesThroughTheEventLoop)
{
    LogindPowerControl power(QDBusConnection(QStringLiteral("never-connected")), QString());
    Answers answers;
    power.request(PowerAction::PowerOff, false, answers.handler());
    // The failure is known at once, yet the handler must not run inside request; callers can count
    // on request returning first.
    EXPECT_TRUE(answers.received.empty());
    ASSERT_TRUE(answers.waitFor(1));
    EXPECT_EQ(answers.received, (std::vector<PowerAnswer>{{false, "no D-Bus connection"}}));
}

TEST(LogindPowerControl, AnAnswerDueAfterTheControlIsGoneIsDropped)
{
    // Outside the block, so that a late answer would still find a living object to be recorded in.
    Answers answers;
    {
        // Destroyed at the end of the block with its answer still pending, as the event loop has
        // not run since the request.
        LogindPowerControl power(QDBusConnection(QStringLiteral("never-connected")), QString());
        power.request(PowerAction::PowerOff, false, answers.handler());
    }
    // Runs the event loop long enough for a queued answer to show up if it had not been dropped.
    QTest::qWait(100);
    EXPECT_TRUE(answers.received.empty());
}

} // namespace
} // namespace almanest

#include "LogindPowerControlTest.moc"
