// One running instance per user: a lock file held for the whole run, and a local socket that only the same
// user can reach, over which a second start or another program sends command texts to the running one.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <sys/types.h>

namespace almanest {

// The command texts the running instance understands: show its window, or end.
inline constexpr char kActivateMainFormCommand[] = "Active Almanest V3.0 Main Form";
inline constexpr char kCloseProgramCommand[] = "Close Almanest";

// The folder of the lock file and the socket: $XDG_RUNTIME_DIR, or a private folder of this user in the
// temporary folder when it is not set.
QString InstanceRuntimeFolder();

class TSingleInstance : public QObject {
    Q_OBJECT

public:
    // The longest command text accepted; a longer one is dropped.
    static constexpr qint64 kMaxCommandBytes = 4096;

    explicit TSingleInstance(QString folder, QString name = QStringLiteral("Almanest"),
                             QObject* parent = nullptr);
    ~TSingleInstance() override;
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // Takes the lock; false when another instance of this user holds it. The lock lasts as long as the object
    // (or the process).
    bool Acquire();
    // After Acquire: listens on the socket for command texts; false when it cannot.
    bool Listen();

    // Connections from another user are refused. Tests set the user whose connections are accepted.
    void SetAcceptedUser(uid_t user) { acceptedUser_ = user; }

    QString LockFileName() const;
    QString SocketName() const;

signals:
    // One command text from a connection of the same user.
    void CommandReceived(const QString& text);
    // A connection was closed without reading it: it came from another user or its peer was unknown.
    void ConnectionRefused();

private:
    void AcceptConnections();
    bool IsAcceptedPeer(qintptr socketDescriptor) const;

    QString folder_;
    QString name_;
    int lockFile_ = -1;
    uid_t acceptedUser_;
    QLocalServer server_;
};

// Sends one command text to the running instance of this user; true when it was delivered.
bool SendInstanceCommand(const QString& folder, const QString& text,
                         QString name = QStringLiteral("Almanest"));

// What another start of the program does: asks the running instance to bring its window forward (it asks
// the restore password where one is set). True when the request was delivered.
bool ActivateRunningInstance(const QString& folder, QString name = QStringLiteral("Almanest"));

} // namespace almanest
