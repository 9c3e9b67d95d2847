// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/SingleInstance.h"

#include <optional>
#include <QApplication>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <unistd.h>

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

} // namespace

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
    if (server_ != nullptr) {
        server_->close();
    }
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
    // Only the lock holder may listen, so a socket file found now was left by a copy that crashed.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            Serve(peer);
        }
    });
    if (!server_->listen(socketPath_)) {
        // This copy still owns the program; later copies wait for it, then end.
        qWarning("Cannot listen for later copies at %s: %s", qUtf8Printable(socketPath_),
                 qUtf8Printable(server_->errorString()));
    }
}

void SingleInstance::Serve(QLocalSocket* peer) {
    const auto drop = [peer] {
        peer->abort();
        peer->deleteLater();
    };
    if (openPeers_ >= MaxOpenPeers) {
        drop();
        return;
    }
    ++openPeers_;
    connect(peer, &QObject::destroyed, this, [this] { --openPeers_; });
    connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    // Never buffer more than the one line a peer may send.
    peer->setReadBufferSize(MaxRequest);

    auto* deadline = new QTimer(peer);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, peer, drop);
    deadline->start(PeerTimeoutMs);

    connect(peer, &QLocalSocket::readyRead, this, [this, peer, drop] {
        const QByteArray head = peer->peek(MaxRequest);
        const qsizetype end = head.indexOf('\n');
        if (end < 0) {
            if (!CouldBecomeRequest(head) || head.size() >= MaxRequest) {
                drop();
            }
            return; // the rest of the line is still on its way
        }
        const QByteArray line = head.left(end + 1);
        QString fileName;
        if (!ParseRequest(line, fileName)) {
            drop();
            return;
        }
        peer->skip(line.size());
        disconnect(peer, &QLocalSocket::readyRead, this, nullptr);
        // Answered first: the running copy may now ask its save question, which waits on the
        // person, and the later copy should not wait with it.
        peer->write(AnswerMessage.data(), AnswerMessage.size());
        peer->disconnectFromServer();
        emit activationRequested(fileName);
    });
}

SingleInstance::HandOver SingleInstance::AskRunningCopy(int patienceMs, const QByteArray& request) {
    QEventLoop loop;
    std::optional<HandOver> outcome;
    QByteArray reply;
    bool connected = false;
    QLocalSocket socket;
    const auto finish = [&](HandOver result) {
        if (!outcome) {
            outcome = result;
            loop.quit();
        }
    };
    const auto readReply = [&] {
        reply += socket.read(AnswerMessage.size() - reply.size());
        if (reply.size() >= AnswerMessage.size()) {
            finish(reply == AnswerMessage ? HandOver::Answered : HandOver::Unanswered);
        }
    };
    connect(&socket, &QLocalSocket::connected, &loop, [&] {
        connected = true;
        socket.write(request);
    });
    connect(&socket, &QLocalSocket::readyRead, &loop, readReply);
    connect(&socket, &QLocalSocket::errorOccurred, &loop, [&](QLocalSocket::LocalSocketError) {
        if (!connected) {
            finish(HandOver::NobodyListening);
            return;
        }
        readReply(); // the answer may come together with the close
        finish(HandOver::Unanswered);
    });
    connect(&socket, &QLocalSocket::disconnected, &loop, [&] {
        readReply();
        finish(HandOver::Unanswered);
    });
    QTimer::singleShot(patienceMs, &loop, [&] {
        finish(connected ? HandOver::Unanswered : HandOver::NobodyListening);
    });
    socket.connectToServer(socketPath_);
    if (!outcome) {
        loop.exec();
    }
    QObject::disconnect(&socket, nullptr, &loop, nullptr);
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
