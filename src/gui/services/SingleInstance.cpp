// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/SingleInstance.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <QApplication>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace tessaline {
namespace {

// The whole conversation: a later copy says one line, the running copy answers one line.
constexpr QByteArrayView ActivateMessage = "activate\n";
constexpr QByteArrayView OpenPrefix = "open ";
constexpr QByteArrayView AnswerMessage = "ok\n";
// A path as long as the system allows one to be.
constexpr qsizetype MaxPathBytes = 4096;

// A copy that holds the lock may still be starting up; this is how long a later copy keeps trying
// to reach it before it gives up and ends.
constexpr int HandOverPatienceMs = 5000;
constexpr int RetryDelayMs = 100;
constexpr int AnswerTimeoutMs = 3000;
// A peer that has not said its line by then is cut off, so a silent one cannot hold a slot.
constexpr int PeerTimeoutMs = 2000;
constexpr int MaxOpenPeers = 8;
// How soon a later copy tries again when the running copy's queue of connections is full.
constexpr int BusyRetryMs = 10;
constexpr int ListenBacklog = 50;
// A lock file naming a process that no longer runs is always taken over. This only decides when a
// lock file whose owner cannot be read at all counts as left over; a running owner keeps its file
// under a native lock, which stops anyone else from removing it however old it is.
constexpr int StaleLockMs = 10000;

QString FileBase(const QString& name) {
    QString base;
    for (const QChar c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.';
        base += plain ? c : u'_';
    }
    if (base.isEmpty() || base.startsWith(u'.')) {
        base.prepend(QStringLiteral("app"));
    }
    // Two users sharing a directory still never share a lock or a socket.
    return base + u'-' + QString::number(::getuid());
}

bool EnsureUserDirectory(const QString& path) {
    if (QDir(path).exists()) {
        return true;
    }
    if (!QDir().mkpath(path)) {
        return false;
    }
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

// An absolute path of bounded length with no control characters; nothing else is asked of it,
// since the survey is opened (and any fault reported) the way File > Open opens one.
bool AcceptablePath(const QByteArray& utf8) {
    if (utf8.isEmpty() || utf8.size() > MaxPathBytes || !utf8.startsWith('/')) {
        return false;
    }
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return QString::fromUtf8(utf8).toUtf8() == utf8; // well-formed UTF-8
}

// One whole request line: true with the file named (empty for a bare activation); false when
// the line is not a request.
bool ParseRequest(const QByteArray& line, QString& fileName) {
    if (line == ActivateMessage) {
        fileName.clear();
        return true;
    }
    if (!line.startsWith(OpenPrefix) || !line.endsWith('\n')) {
        return false;
    }
    const QByteArray path = line.mid(OpenPrefix.size(), line.size() - OpenPrefix.size() - 1);
    if (!AcceptablePath(path)) {
        return false;
    }
    fileName = QString::fromUtf8(path);
    return true;
}

// True while the bytes so far can still grow into a request line.
bool CouldBecomeRequest(const QByteArray& head) {
    const auto startsLike = [&head](QByteArrayView word) {
        return head.size() <= word.size() ? word.startsWith(head) : head.startsWith(word);
    };
    return startsLike(ActivateMessage.first(ActivateMessage.size() - 1)) || startsLike(OpenPrefix);
}

// A folder only this user can write to, made for the user alone when missing: another user who
// could write there could take the lock or stand in for the socket.
bool UsableUserDirectory(const QString& path) {
    if (path.isEmpty() || !EnsureUserDirectory(path)) {
        return false;
    }
    const QFileInfo info(path);
    const auto othersWrite = QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isDir() && info.isWritable() && info.ownerId() == ::geteuid() &&
           (info.permissions() & othersWrite) == QFileDevice::Permissions{};
}

// The runtime folder when it can be used; otherwise a folder of the user's own in the cache
// location, so that a second copy still finds the first instead of both running.
QString ChooseFolder(const QString& wanted, const QString& name) {
    if (UsableUserDirectory(wanted)) {
        return wanted;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) {
        return {};
    }
    const QString fallback = QDir(cache).filePath(FileBase(name));
    if (QFileInfo(fallback).isDir() && QFileInfo(fallback).ownerId() == ::geteuid()) {
        QFile::setPermissions(fallback, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
    }
    return UsableUserDirectory(fallback) ? fallback : QString();
}

// Waits while events keep flowing, so that a running copy in this same thread can still answer.
void Pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A descriptor closed with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.fd_, -1));
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

Fd StreamSocket() {
    return Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

// False when the path does not fit whole into a socket address: cut short, it would name another
// file.
bool SocketAddress(const QByteArray& native, sockaddr_un& address) {
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    if (native.isEmpty() || native.contains('\0') ||
        static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    return true;
}

const sockaddr* AsSockaddr(const sockaddr_un& address) {
    return reinterpret_cast<const sockaddr*>(&address);
}

bool WouldBlock(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

// One accepted connection and what it has said so far. The notifier comes after the descriptor,
// so that it is gone before the descriptor closes.
class Peer : public QObject {
public:
    Peer(Fd socket, QObject* parent)
        : QObject(parent), fd(std::move(socket)), readable(fd.Get(), QSocketNotifier::Read) {
        deadline.setSingleShot(true);
    }
    // Hangs up at once; the object itself goes later.
    void Close() {
        readable.setEnabled(false);
        deadline.stop();
        fd.Reset();
    }

    Fd fd;
    QSocketNotifier readable;
    QTimer deadline;
    QByteArray head;
};

} // namespace

// The listening socket; closing it removes the file it is bound to.
struct SingleInstance::Listener {
    Listener(Fd socket, QByteArray boundPath)
        : fd(std::move(socket)), path(std::move(boundPath)),
          readable(fd.Get(), QSocketNotifier::Read) {}
    ~Listener() { ::unlink(path.constData()); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    Fd fd;
    QByteArray path;
    QSocketNotifier readable;
};

SingleInstance::SingleInstance(const QString& name, const QString& directory, QObject* parent)
    : QObject(parent) {
    const QString folder = ChooseFolder(
        directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                            : directory,
        name);
    if (folder.isEmpty()) {
        return;
    }
    const QDir dir(folder);
    const QString base = FileBase(name);
    lockPath_ = dir.absoluteFilePath(base + QStringLiteral(".lock"));
    // A full path: a bare name would put the socket in the shared temporary folder.
    socketPath_ = dir.absoluteFilePath(base + QStringLiteral(".socket"));
    usable_ = true;
    lock_ = std::make_unique<QLockFile>(lockPath_);
    lock_->setStaleLockTime(StaleLockMs);
}

SingleInstance::~SingleInstance() {
    // The socket goes first: once the lock is free, a new copy may listen at the same path, and
    // closing the server afterwards would remove that copy's socket.
    listener_.reset();
    if (lock_) {
        lock_->unlock();
    }
}

QByteArray SingleInstance::Request(const QString& fileName) {
    if (fileName.isEmpty()) {
        return ActivateMessage.toByteArray();
    }
    const QByteArray path = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath()).toUtf8();
    if (!AcceptablePath(path)) {
        return {};
    }
    return OpenPrefix.toByteArray() + path + '\n';
}

bool SingleInstance::ActivatePreviousInstance(const QString& fileName) {
    if (lock_ && lock_->isLocked()) {
        return true;
    }
    if (!usable_ || !EnsureUserDirectory(QFileInfo(lockPath_).absolutePath())) {
        // Nothing to meet another copy through; better to run than to refuse to start.
        return true;
    }
    if (BecomeFirst()) {
        return true;
    }
    QByteArray request = Request(fileName);
    if (request.isEmpty()) {
        // The running copy still comes forward; the name itself cannot be handed over.
        qWarning("Cannot hand %s over to the running copy", qUtf8Printable(fileName));
        request = ActivateMessage.toByteArray();
    }
    if (lock_->error() != QLockFile::LockFailedError) {
        // The lock cannot be made here at all; a copy that listens still counts as the first.
        return AskRunningCopy(AnswerTimeoutMs, request) == HandOver::NobodyListening;
    }
    const QDeadlineTimer patience(HandOverPatienceMs);
    for (;;) {
        if (AskRunningCopy(AnswerTimeoutMs, request) != HandOver::NobodyListening) {
            return false;
        }
        // The holder may have ended in the meantime.
        if (BecomeFirst()) {
            return true;
        }
        if (patience.hasExpired()) {
            // It holds the lock and so owns the program, even if it never listens.
            return false;
        }
        Pause(RetryDelayMs);
    }
}

bool SingleInstance::BecomeFirst() {
    if (!lock_->tryLock(0)) {
        return false;
    }
    Listen();
    return true;
}

void SingleInstance::Listen() {
    const QByteArray path = QFile::encodeName(socketPath_);
    const auto fail = [this](const QString& why) {
        // This copy still owns the program; later copies wait for it, then end.
        qWarning("Cannot listen for later copies at %s: %s", qUtf8Printable(socketPath_),
                 qUtf8Printable(why));
    };
    sockaddr_un address{};
    if (!SocketAddress(path, address)) {
        fail(QStringLiteral("the path is longer than a local socket address holds"));
        return;
    }
    Fd fd = StreamSocket();
    if (!fd.Valid()) {
        fail(qt_error_string(errno));
        return;
    }
    // Only the lock holder may listen, so a socket file found now was left by a copy that crashed.
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        fail(qt_error_string(errno));
        return;
    }
    // The file is made with the socket's own mode, so it is the user's alone from the start.
    if (::fchmod(fd.Get(), S_IRUSR | S_IWUSR) != 0 ||
        ::bind(fd.Get(), AsSockaddr(address), sizeof address) != 0) {
        fail(qt_error_string(errno));
        return;
    }
    // Once more by name, wherever the mode did not carry over or a umask took from it; nobody can
    // connect before listen.
    auto listener = std::make_unique<Listener>(std::move(fd), path);
    if (::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 ||
        ::listen(listener->fd.Get(), ListenBacklog) != 0) {
        fail(qt_error_string(errno));
        return;
    }
    listener_ = std::move(listener);
    connect(&listener_->readable, &QSocketNotifier::activated, this, [this] { AcceptPeers(); });
}

void SingleInstance::AcceptPeers() {
    for (;;) {
        const int peer =
            ::accept4(listener_->fd.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (peer >= 0) {
            Serve(peer);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) {
            continue;
        }
        if (!WouldBlock(errno)) {
            // Out of descriptors, say: waiting a moment beats spinning on a socket still readable.
            listener_->readable.setEnabled(false);
            QTimer::singleShot(RetryDelayMs, this, [this] {
                if (listener_) {
                    listener_->readable.setEnabled(true);
                }
            });
        }
        return;
    }
}

void SingleInstance::Serve(int descriptor) {
    Fd fd(descriptor);
    if (openPeers_ >= MaxOpenPeers) {
        return; // hung up at once
    }
    ++openPeers_;
    auto* peer = new Peer(std::move(fd), this);
    connect(peer, &QObject::destroyed, this, [this] { --openPeers_; });
    const auto drop = [peer] {
        peer->Close();
        peer->deleteLater();
    };
    connect(&peer->deadline, &QTimer::timeout, peer, drop);
    peer->deadline.start(PeerTimeoutMs);

    connect(&peer->readable, &QSocketNotifier::activated, peer, [this, peer, drop] {
        // Never more than the one line a peer may send.
        char buffer[MaxRequest];
        for (;;) {
            const auto room = static_cast<std::size_t>(MaxRequest - peer->head.size());
            const ssize_t got = ::recv(peer->fd.Get(), buffer, room, 0);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && WouldBlock(errno)) {
                return; // the rest of the line is still on its way
            }
            if (got <= 0) {
                drop(); // gone, or hung up before its line ended
                return;
            }
            peer->head.append(buffer, got);
            const qsizetype end = peer->head.indexOf('\n');
            if (end >= 0) {
                break;
            }
            if (!CouldBecomeRequest(peer->head) || peer->head.size() >= MaxRequest) {
                drop();
                return;
            }
        }
        const QByteArray line = peer->head.left(peer->head.indexOf('\n') + 1);
        QString fileName;
        if (!ParseRequest(line, fileName)) {
            drop();
            return;
        }
        // Answered first: the running copy may now ask its save question, which waits on the
        // person, and the later copy should not wait with it. Nothing was written to this
        // socket before, so the short answer fits whole.
        ssize_t sent = 0;
        do {
            sent = ::send(peer->fd.Get(), AnswerMessage.data(),
                          static_cast<std::size_t>(AnswerMessage.size()), MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        drop();
        emit activationRequested(fileName);
    });
}

SingleInstance::HandOver SingleInstance::AskRunningCopy(int patienceMs, const QByteArray& request) {
    sockaddr_un address{};
    if (!SocketAddress(QFile::encodeName(socketPath_), address)) {
        return HandOver::NobodyListening; // the running copy cannot listen there either
    }
    const Fd fd = StreamSocket();
    if (!fd.Valid()) {
        return HandOver::NobodyListening;
    }
    // Declared after the descriptor, so they are gone before it closes.
    QSocketNotifier writable(fd.Get(), QSocketNotifier::Write);
    QSocketNotifier readable(fd.Get(), QSocketNotifier::Read);
    writable.setEnabled(false);
    readable.setEnabled(false);
    QTimer busy;
    busy.setSingleShot(true);

    QEventLoop loop;
    std::optional<HandOver> outcome;
    bool connected = false;
    qsizetype written = 0;
    QByteArray reply;
    const auto finish = [&](HandOver result) {
        if (!outcome) {
            outcome = result;
            loop.quit();
        }
    };
    const auto sendRest = [&] {
        while (written < request.size()) {
            const ssize_t sent =
                ::send(fd.Get(), request.constData() + written,
                       static_cast<std::size_t>(request.size() - written), MSG_NOSIGNAL);
            if (sent >= 0) {
                written += sent;
            } else if (errno == EINTR) {
                continue;
            } else if (WouldBlock(errno)) {
                writable.setEnabled(true);
                return;
            } else {
                finish(HandOver::Unanswered); // it hung up early
                return;
            }
        }
        writable.setEnabled(false);
        readable.setEnabled(true);
    };
    const auto tryConnect = [&] {
        writable.setEnabled(false);
        if (::connect(fd.Get(), AsSockaddr(address), sizeof address) == 0 || errno == EISCONN) {
            connected = true;
            sendRest();
        } else if (errno == EINPROGRESS || errno == EALREADY || errno == EINTR) {
            writable.setEnabled(true); // asked again once it turns writable
        } else if (WouldBlock(errno)) {
            busy.start(BusyRetryMs); // its queue of connections is full
        } else {
            finish(HandOver::NobodyListening); // refused, no file, ...
        }
    };
    connect(&busy, &QTimer::timeout, &loop, tryConnect);
    connect(&writable, &QSocketNotifier::activated, &loop, [&] {
        if (connected) {
            sendRest();
            return;
        }
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd.Get(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error == 0) {
            tryConnect(); // says whether it is connected, still on its way, or refused
        } else if (WouldBlock(error)) {
            writable.setEnabled(false);
            busy.start(BusyRetryMs);
        } else {
            finish(HandOver::NobodyListening);
        }
    });
    connect(&readable, &QSocketNotifier::activated, &loop, [&] {
        for (;;) {
            char buffer[AnswerMessage.size()];
            const ssize_t got = ::recv(
                fd.Get(), buffer, static_cast<std::size_t>(AnswerMessage.size() - reply.size()), 0);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0 && WouldBlock(errno)) {
                return;
            }
            if (got <= 0) {
                finish(HandOver::Unanswered); // it hung up before the whole answer
                return;
            }
            reply.append(buffer, got);
            if (reply.size() >= AnswerMessage.size()) {
                finish(reply == AnswerMessage ? HandOver::Answered : HandOver::Unanswered);
                return;
            }
        }
    });
    QTimer::singleShot(patienceMs, &loop, [&] {
        finish(connected ? HandOver::Unanswered : HandOver::NobodyListening);
    });
    tryConnect();
    if (!outcome) {
        loop.exec();
    }
    return *outcome;
}

void BringForward(QWidget& window) {
    // Restoring from the taskbar keeps a maximised window maximised.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    QWidget* const modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != &window) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace tessaline
