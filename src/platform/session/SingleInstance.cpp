// One running instance per user: lock file and a local socket reachable by the same user only.
#include "platform/session/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace almanest {

namespace {

constexpr int kSendTimeoutMs = 3000;
// The running instance's answer to a command it has read.
constexpr char kReceived[] = "OK\n";

} // namespace

QString InstanceRuntimeFolder()
{
    // $XDG_RUNTIME_DIR, or Qt's private fallback folder, which Qt refuses when another user owns it.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(folder);
    return folder;
}

TSingleInstance::TSingleInstance(QString folder, QString name, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), name_(std::move(name)), acceptedUser_(getuid())
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::AcceptConnections);
}

TSingleInstance::~TSingleInstance()
{
    server_.close();
    if (lockFile_ >= 0)
        ::close(lockFile_);
}

QString TSingleInstance::LockFileName() const
{
    return folder_ + QLatin1Char('/') + name_ + QStringLiteral(".lock");
}

QString TSingleInstance::SocketName() const
{
    return folder_ + QLatin1Char('/') + name_ + QStringLiteral(".socket");
}

bool TSingleInstance::Acquire()
{
    if (lockFile_ >= 0)
        return true;
    const QByteArray path = QFile::encodeName(LockFileName());
    const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (file < 0)
        return false;
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        ::close(file);
        return false;
    }
    lockFile_ = file;
    return true;
}

bool TSingleInstance::Listen()
{
    if (lockFile_ < 0)
        return false;
    // Holding the lock, a socket left there belongs to an instance that has ended.
    QLocalServer::removeServer(SocketName());
    return server_.listen(SocketName());
}

bool TSingleInstance::IsAcceptedPeer(qintptr socketDescriptor) const
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == acceptedUser_;
}

void TSingleInstance::AcceptConnections()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!IsAcceptedPeer(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            emit ConnectionRefused();
            continue;
        }
        // A command is one line of UTF-8 text.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxCommandBytes) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            const QString text = QString::fromUtf8(socket->readLine()).chopped(1);
            socket->write(kReceived);
            // The answer goes out now: the command may end the process before the loop turns again.
            socket->flush();
            socket->disconnectFromServer();
            // The command runs after this handler has returned: it may open a modal window, whose event
            // loop would otherwise delete the socket under its own signal.
            QMetaObject::invokeMethod(
                this, [this, text] { emit CommandReceived(text); }, Qt::QueuedConnection);
        });
    }
}

bool SendInstanceCommand(const QString& folder, const QString& text, QString name)
{
    QLocalSocket socket;
    socket.connectToServer(folder + QLatin1Char('/') + name + QStringLiteral(".socket"));
    if (!socket.waitForConnected(kSendTimeoutMs))
        return false;
    QByteArray line = text.toUtf8();
    line.replace('\n', ' ');
    line.append('\n');
    socket.write(line);
    if (!socket.waitForBytesWritten(kSendTimeoutMs))
        return false;
    // The running instance answers once it has read the line; a refused connection is closed unanswered.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kSendTimeoutMs))
            return false;
    }
    return socket.readLine() == kReceived;
}

bool ActivateRunningInstance(const QString& folder, QString name)
{
    return SendInstanceCommand(folder, QString::fromLatin1(kActivateMainFormCommand), std::move(name));
}

} // namespace almanest
