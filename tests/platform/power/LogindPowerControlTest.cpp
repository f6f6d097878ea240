// Tests of the logind power control against a stand-in logind served over a private peer-to-peer D-Bus
// connection inside the test program: no system bus is used and nothing is shut down.
#include "platform/power/LogindPowerControl.h"

#include "support/TestData.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusServer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace almanest {
namespace {

// Answers the Manager methods the program calls and records them; Suspend is refused.
class StandInLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    QStringList calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }

public slots:
    void PowerOff(bool interactive) { record(QStringLiteral("PowerOff %1").arg(interactive)); }
    void Reboot(bool interactive) { record(QStringLiteral("Reboot %1").arg(interactive)); }
    void TerminateSession(const QString& id) { record(QStringLiteral("TerminateSession '%1'").arg(id)); }
    void Suspend(bool interactive)
    {
        record(QStringLiteral("Suspend %1").arg(interactive));
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not allowed"));
    }

private:
    void record(const QString& call)
    {
        QMutexLocker lock(&mutex_);
        calls_ << call;
    }

    mutable QMutex mutex_;
    QStringList calls_;
};

// The server side, living in its own thread so that the test's blocking calls get their answers.
class LogindServer : public QObject {
    Q_OBJECT

public:
    QString address;
    StandInLogind* logind = nullptr;

public slots:
    void start(const QString& folder)
    {
        logind = new StandInLogind;
        logind->setParent(this);
        server_ = new QDBusServer(QStringLiteral("unix:tmpdir=") + folder, this);
        connect(server_, &QDBusServer::newConnection, this, [this](const QDBusConnection& connection) {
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
        server_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(server_.get(), "start", Qt::BlockingQueuedConnection,
                                  Q_ARG(QString, QString::fromStdString(folder_.path().string())));
        ASSERT_FALSE(server_->address.isEmpty());
        connection_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToPeer(server_->address, QStringLiteral("logind-test")));
        ASSERT_TRUE(connection_->isConnected()) << connection_->lastError().message().toStdString();
    }

    void TearDown() override
    {
        connection_.reset();
        QDBusConnection::disconnectFromPeer(QStringLiteral("logind-test"));
        QMetaObject::invokeMethod(server_.get(), "deleteLater");
        thread_.quit();
        thread_.wait();
        server_.release(); // deleted by deleteLater in its thread
    }

    QStringList calls() const { return server_->logind->calls(); }

    test::ScratchDir folder_;
    QThread thread_;
    std::unique_ptr<LogindServer> server_;
    std::unique_ptr<QDBusConnection> connection_;
};

TEST_F(LogindPowerControlTest, CallsTheManagerMethodsInteractively)
{
    LogindPowerControl power(*connection_, QString());
    EXPECT_TRUE(power.request(PowerAction::PowerOff, false));
    EXPECT_TRUE(power.request(PowerAction::Reboot, true));
    EXPECT_TRUE(power.request(PowerAction::LogOff, false));
    EXPECT_EQ(calls(), QStringList({"PowerOff 1", "Reboot 1", "TerminateSession ''"}));
}

TEST_F(LogindPowerControlTest, ARefusalIsReportedAsFailure)
{
    LogindPowerControl power(*connection_, QString());
    EXPECT_FALSE(power.request(PowerAction::Suspend, true));
    EXPECT_EQ(calls(), QStringList({"Suspend 1"}));
}

TEST(LogindPowerControl, FailsWithoutAConnection)
{
    LogindPowerControl power(QDBusConnection(QStringLiteral("never-connected")), QString());
    EXPECT_FALSE(power.request(PowerAction::PowerOff, false));
}

} // namespace
} // namespace almanest

#include "LogindPowerControlTest.moc"
