// Tests of the clock setter that talks to systemd's time service, against a stand-in service on a private
// D-Bus peer connection, and of the fake the other tests install.
#include "platform/clock/TimedateClockSetter.h"

#include "foundation/calendar/DateArithmetic.h"
#include "platform/clock/FakeSystemClockSetter.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusServer>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>
#include <mutex>

namespace almanest {
namespace {

// Stands in for org.freedesktop.timedate1: records the SetTime arguments, or refuses as systemd does while
// automatic time synchronisation is on.
class FakeTimedateService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.timedate1")

public:
    // The defaults are the reverse of what the test expects of a request, so a field left unset
    // cannot pass for a right one.
    struct Request {
        qint64 usecUtc = 0;
        bool relative = true, interactive = false;
    };

    // Called from the test's thread while SetTime runs in the service's thread, hence the lock. It
    // applies to the requests that follow.
    void Refuse(bool refuse)
    {
        std::lock_guard lock(mutex_);
        refuse_ = refuse;
    }
    // Returns a copy made under the lock, so the caller can read it while further requests come
    // in.
    std::vector<Request> Requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

public slots:
    // The slot's name and parameter types form the D-Bus method that callers see. Refuse and
    // Requests are not slots and so stay off the bus.
    void SetTime(qlonglong usecUtc, bool relative, bool interactive)
    {
        std::lock_guard lock(mutex_);
        // Recorded before the refusal is decided, so refused requests are listed as well.
        requests_.push_back({usecUtc, relative, interactive});
        if (refuse_) {
            // Sending the error also keeps Qt from sending the normal empty reply when the slot
            // returns.
            sendErrorReply(QStringLiteral("org.freedesktop.timedate1.AutomaticTimeSyncEnabled"),
                           QStringLiteral("Automatic time synchronization is enabled"));
        }
    }

private:
    mutable std::mutex mutex_;
    bool refuse_ = false;
    std::vector<Request> requests_;
};

// A private D-Bus server whose connections carry the stand-in service, served on a thread of its own so
// that the blocking call of the code under test gets its answer.
class ServiceHost : public QObject {
    Q_OBJECT

public:
    ServiceHost()
    {
        // The object moves first, so that Listen and Stop, invoked through it, run in `thread_`.
        moveToThread(&thread_);
        thread_.start();
        // Blocks until Listen is done, so the address and the service are set when the constructor
        // returns and can be read from the test's thread without a lock. Called from `thread_`
        // itself, this would wait for ever.
        QMetaObject::invokeMethod(this, &ServiceHost::Listen, Qt::BlockingQueuedConnection);
    }
    ~ServiceHost() override
    {
        // The server and the service are deleted in the thread they live in, while its event loop
        // still runs; after quit this call would find nobody to carry it out.
        QMetaObject::invokeMethod(this, &ServiceHost::Stop, Qt::BlockingQueuedConnection);
        thread_.quit();
        // A QThread must not be destroyed while it runs.
        thread_.wait();
    }

    QString Address() const { return address_; }
    FakeTimedateService& Service() { return *service_; }
    // Waits until a connection has the service registered.
    bool WaitForRegistration() { return registered_.tryAcquire(1, 5000); }

private:
    void Listen()
    {
        // Created here and not in the constructor, so that it belongs to the service thread and
        // its slots run there.
        service_ = new FakeTimedateService;
        server_ = new QDBusServer(QStringLiteral("unix:tmpdir=/tmp"));
        connect(server_, &QDBusServer::newConnection, this, [this](const QDBusConnection& connection) {
            // registerObject is not const, so it is called on a copy; copies of a QDBusConnection
            // stand for the same connection.
            QDBusConnection(connection)
                .registerObject(QStringLiteral("/org/freedesktop/timedate1"), service_,
                                QDBusConnection::ExportAllSlots);
            // Released after the registration, so whoever acquires it finds the object in place.
            // The semaphore counts, so a registration that comes before the wait is not lost.
            registered_.release();
        });
        address_ = server_->address();
    }
    // Neither object has a parent, so both are deleted by hand.
    void Stop()
    {
        delete server_;
        delete service_;
    }

    QThread thread_;
    QDBusServer* server_ = nullptr;
    FakeTimedateService* service_ = nullptr;
    QString address_;
    QSemaphore registered_;
};

class TimedateClockSetterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt's D-Bus classes need an application object; one that exists already is kept, as a
        // second is not allowed.
        if (QCoreApplication::instance() == nullptr) {
            // Static because QCoreApplication keeps referring to argc and argv for as long as it
            // lives, here to the program's end.
            static int argc = 1;
            static char name[] = "platform_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication application(argc, argv);
        }
    }

    TimedateClockSetterTest()
        : connection_(QDBusConnection::connectToPeer(host_.Address(), QStringLiteral("timedate-test")))
    {
    }
    ~TimedateClockSetterTest() override
    {
        // Frees the connection's name for the next test's connectToPeer. The members are destroyed
        // after this body, so the host is still there.
        QDBusConnection::disconnectFromPeer(QStringLiteral("timedate-test"));
    }

    // Must stay before `connection_`, whose initialiser needs the host's address.
    ServiceHost host_;
    QDBusConnection connection_;
};

TEST_F(TimedateClockSetterTest, SendsTheMomentInUtcMicroseconds)
{
    ASSERT_TRUE(connection_.isConnected()) << connection_.lastError().message().toStdString();
    // The client can be connected before the service thread has handled the new connection; a call
    // made that early would find no object.
    ASSERT_TRUE(host_.WaitForRegistration());
    TimedateClockSetter setter(connection_);
    // China time is eight hours ahead of UTC: 2024-05-10 08:00:00.250 there is 00:00:00.250 UTC.
    EXPECT_TRUE(setter.SetLocalDateTime(EncodeDateTime(2024, 5, 10, 8, 0, 0, 250)));
    EXPECT_TRUE(setter.LastError().isEmpty());
    const auto requests = host_.Service().Requests();
    ASSERT_EQ(requests.size(), 1u);
    // 1715299200 seconds since 1970 for that midnight in UTC, times 1000000, plus 250000 for the
    // 250 ms.
    EXPECT_EQ(requests[0].usecUtc, 1715299200250000LL);
    EXPECT_FALSE(requests[0].relative);
    // Interactive lets the system ask the user for authorization instead of refusing straight
    // away.
    EXPECT_TRUE(requests[0].interactive);
}

TEST_F(TimedateClockSetterTest, ARefusalIsAFailureWithTheServicesMessage)
{
    ASSERT_TRUE(connection_.isConnected());
    ASSERT_TRUE(host_.WaitForRegistration());
    host_.Service().Refuse(true);
    TimedateClockSetter setter(connection_);
    EXPECT_FALSE(setter.SetLocalDateTime(EncodeDateTime(2024, 5, 10, 8, 0, 0, 0)));
    // The text of the D-Bus error is passed on, not its name.
    EXPECT_EQ(setter.LastError().toStdString(), "Automatic time synchronization is enabled");
}

TEST(TimedateClockSetter, UnreachableServiceIsAFailure)
{
    // A name that was never connected gives a disconnected QDBusConnection, so the failure needs
    // no bus at all.
    TimedateClockSetter setter(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(setter.SetLocalDateTime(EncodeDateTime(2024, 5, 10, 8, 0, 0, 0)));
    EXPECT_FALSE(setter.LastError().isEmpty());
}

TEST(FakeSystemClockSetter, RecordsRequestsThroughSetSystemDateTime)
{
    const auto fake = std::make_shared<FakeSystemClockSetter>();
    // The setter is shared by the whole program, so the earlier one is kept and put back at the
    // end for the tests that follow.
    const auto previous = InstallSystemClockSetter(fake);
    const TDateTime moment = EncodeDateTime(2024, 5, 10, 8, 0, 0, 0);
    EXPECT_TRUE(SetSystemDateTime(moment));
    fake->SetResult(false);
    EXPECT_FALSE(SetSystemDateTime(moment + 1));
    // The request that failed is recorded too, after the first.
    EXPECT_EQ(fake->Requests(), (std::vector<TDateTime>{moment, moment + 1}));
    InstallSystemClockSetter(previous);
}

} // namespace
} // namespace almanest

#include "TimedateClockSetterTest.moc"
