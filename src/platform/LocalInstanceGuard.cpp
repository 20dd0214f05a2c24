#include "platform/LocalInstanceGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace mw {

namespace {

// The login session the lock belongs to: the session id where the system
// names one, and the display, so that instances of other sessions (another
// graphical login of the same user, another X display) do not meet here.
QString SessionSuffix() {
    QString suffix;
    for (const char* variable : {"XDG_SESSION_ID", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const QByteArray value = qgetenv(variable);
        if (value.isEmpty()) {
            continue;
        }
        suffix += QLatin1Char('-');
        for (const char c : value) {
            const bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                               (c >= 'A' && c <= 'Z') || c == '.';
            suffix += plain ? QLatin1Char(c) : QLatin1Char('_');
        }
    }
    return suffix;
}

// A private folder of this user: exists, is a real folder (no link), is owned
// by us and not writable by others.
bool PrivateFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) {
        return false;
    }
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 0022) == 0;
}

}  // namespace

LocalInstanceGuard::LocalInstanceGuard(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder.isEmpty() ? DefaultFolder() : folder) {}

LocalInstanceGuard::~LocalInstanceGuard() {
    if (m_server) {
        m_server->close();
    }
    if (m_lockFd >= 0) {
        ::close(m_lockFd);  // the system releases the lock here or at process end
    }
}

QString LocalInstanceGuard::DefaultFolder() {
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        return runtime;
    }
    return QStringLiteral("/tmp/merkwerk-%1").arg(::getuid());
}

QString LocalInstanceGuard::lockPath() const {
    return m_folder + QStringLiteral("/merkwerk%1.lock").arg(SessionSuffix());
}

QString LocalInstanceGuard::socketName() const {
    return m_folder + QStringLiteral("/merkwerk%1.sock").arg(SessionSuffix());
}

namespace {

// True while some process holds the lock file's exclusive lock.
bool LockHeldByOther(const QString& lockFile) {
    const QByteArray path = QFile::encodeName(lockFile);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // also drops a shared lock just taken
    return held;
}

}  // namespace

bool LocalInstanceGuard::acquire() {
    if (m_lockFd >= 0) {
        return true;
    }
    if (!PrivateFolder(m_folder)) {
        // No safe place for the lock: run unguarded rather than not at all.
        return true;
    }
    const QByteArray path = QFile::encodeName(lockPath());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return !taken;
    }
    m_lockFd = fd;
    return true;
}

void LocalInstanceGuard::listen(std::function<void()> onShow) {
    m_onShow = std::move(onShow);
    if (m_server) {
        return;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket left behind belongs to a dead instance.
    QLocalServer::removeServer(socketName());
    if (!m_server->listen(socketName())) {
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &LocalInstanceGuard::onNewConnection);
}

void LocalInstanceGuard::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64) {
                    socket->abort();
                }
                return;
            }
            const QByteArray line = socket->readLine(64).trimmed();
            if (line.startsWith("show")) {
                if (m_onShow) {
                    m_onShow();
                }
                socket->write("1\n");
            } else {
                socket->write("0\n");
            }
            socket->flush();
            socket->disconnectFromServer();
        });
    }
}

bool LocalInstanceGuard::sendShowRequest(quint64 handle) {
    // The instance holding the lock may still be starting and not listen
    // yet: try again for a while before giving up.
    QLocalSocket socket;
    QDeadlineTimer deadline(15000);
    for (;;) {
        socket.connectToServer(socketName());
        if (socket.waitForConnected(2000)) {
            break;
        }
        socket.abort();
        if (deadline.hasExpired() || !LockHeldByOther(lockPath())) {
            return false;
        }
        QThread::msleep(100);
    }
    socket.write("show " + QByteArray::number(handle) + '\n');
    if (!socket.waitForBytesWritten(2000)) {
        return false;
    }
    // Wait until the running instance has shown its window.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(10000)) {
            return false;
        }
    }
    return socket.readLine().trimmed() == "1";
}

}  // namespace mw
