// Tests of the single instance per user: the lock, command texts over the local socket, and refusing a
// connection of another user.
#include "platform/session/SingleInstance.h"

#include "support/TestData.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <unistd.h>

namespace almanest {
namespace {

// Runs several instances inside one test process, told apart from a real one by a scratch folder
// that holds their lock and socket. An instance first acquires the lock and then listens; commands
// reach it as signals, which Record collects in the fixture's members. Because receiver and sender
// share the process, Deliver sends from a second thread while the test's own thread runs the event
// loop.
class SingleInstanceTest : public ::testing::Test {
protected:
    // Call it before sending, since signals emitted earlier are not recorded. The handlers point
    // into the fixture, which outlives the instances that the tests hold as locals.
    void Record(TSingleInstance& instance)
    {
        QObject::connect(&instance, &TSingleInstance::CommandReceived,
                         [this](const QString& text) { commands_ << text; });
        QObject::connect(&instance, &TSingleInstance::ConnectionRefused, [this] { ++refused_; });
    }

    QString Folder() const { return QString::fromStdString(folder_.path().string()); }

    bool Send(const QString& text)
    {
        return Deliver([this, text] { return SendInstanceCommand(Folder(), text); });
    }

    // Sends from another thread while this one serves the socket.
    bool Deliver(const std::function<bool()>& send)
    {
        // The async policy forces a new thread. A deferred call would not start until get(), and
        // the loop below would not end.
        auto sent = std::async(std::launch::async, send);
        // Waiting zero milliseconds merely polls, so this thread keeps serving events in slices of
        // up to 5 ms until the sender is done.
        while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The command is handed on once the handler of the connection has returned.
        QCoreApplication::processEvents();
        return sent.get();
    }

    test::ScratchDir folder_;
    QStringList commands_;
    int refused_ = 0;
};

TEST_F(SingleInstanceTest, ASecondInstanceDoesNotGetTheLockAndTheFirstKeepsIt)
{
    TSingleInstance first(Folder());
    ASSERT_TRUE(first.Acquire());
    ASSERT_TRUE(first.Listen());
    {
        // The inner scope destroys the losing instance before the first one is tried, which shows
        // that its end takes neither the lock nor the socket from the holder.
        TSingleInstance second(Folder());
        EXPECT_FALSE(second.Acquire());
        EXPECT_FALSE(second.Listen());
    }
    // The first still runs, and the second start asks it to bring its window forward.
    Record(first);
    EXPECT_TRUE(Deliver([this] { return ActivateRunningInstance(Folder()); }));
    EXPECT_EQ(commands_, QStringList{QStringLiteral("Active Almanest V3.0 Main Form")});
}

TEST_F(SingleInstanceTest, TheLockIsFreeAgainWhenTheInstanceEnds)
{
    {
        // The scope ends the first instance; its destructor has to give up the lock for the next
        // one to get it.
        TSingleInstance first(Folder());
        ASSERT_TRUE(first.Acquire());
    }
    TSingleInstance next(Folder());
    EXPECT_TRUE(next.Acquire());
    EXPECT_TRUE(next.Listen());
}

TEST_F(SingleInstanceTest, TheLockAndSocketAreTheUsersOwn)
{
    TSingleInstance instance(Folder());
    ASSERT_TRUE(instance.Acquire());
    ASSERT_TRUE(instance.Listen());
    const auto lockPermissions = QFile::permissions(instance.LockFileName());
    // The lock file must be closed to others for reading as well. For the socket, write permission
    // is what counts, because Linux asks for it on connecting.
    EXPECT_FALSE(lockPermissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther));
    const auto socketPermissions = QFile::permissions(instance.SocketName());
    EXPECT_FALSE(socketPermissions & (QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

TEST_F(SingleInstanceTest, AConnectionOfAnotherUserIsRefused)
{
    TSingleInstance instance(Folder());
    ASSERT_TRUE(instance.Acquire());
    ASSERT_TRUE(instance.Listen());
    // A different user cannot be had in a test, so the instance is told to expect another user id,
    // which makes the test's own connection the foreign one.
    instance.SetAcceptedUser(getuid() + 1);
    Record(instance);
    EXPECT_FALSE(Send(QStringLiteral("Close Almanest")));
    EXPECT_TRUE(commands_.isEmpty());
    // The sender sees a failure, and the receiver reports the refusal once without passing on the
    // text.
    EXPECT_EQ(refused_, 1);
}

TEST_F(SingleInstanceTest, SendingWithoutARunningInstanceFails)
{
    // Called directly and not through Deliver, as no instance here needs its events served.
    EXPECT_FALSE(SendInstanceCommand(Folder(), QStringLiteral("Close Almanest")));
}

} // namespace
} // namespace almanest
