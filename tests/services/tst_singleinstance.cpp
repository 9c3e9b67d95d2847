// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/services/SingleInstance.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace tessaline;

namespace {

// Exercises SingleInstance with real lock files, Unix sockets and processes: the first copy in a
// directory listens, and later ones hand it an activation or a file and step aside. Child starts
// this same executable again with a flag that makes main call RunChild, whose printed lines the
// tests read back. StrayPeer and MakeDeadSocketFile play foreign clients and the remains of a
// crash. Where the first copy lives in the test process, it answers from the test's own thread, so
// waits have to keep events running. Directories are temporary, which keeps tests apart from one
// another.
const QString Product = QStringLiteral("Tessaline");
// Has to leave room for the 1500 ms that simultaneous copies wait before they start.
constexpr int ChildTimeoutMs = 20000;

// The test program run again as one more copy of the product:
//   --instance-child <directory> serve|crash [start at, ms since the epoch]
// It prints "first" or "second". A first copy that serves prints "activation" for each later copy
// and runs until it is ended; one that crashes ends at once, leaving its lock and socket behind.
int RunChild(const QStringList& args) {
    // Argument 0 is the program and 1 the flag. value() gives an empty string for a missing
    // argument instead of reading out of range.
    const QString directory = args.value(2);
    const QString mode = args.value(3);
    if (args.size() > 4) {
        const qint64 startAt = args.value(4).toLongLong();
        // Processes take different times to launch, so each polls the wall clock in 1 ms steps up
        // to a shared moment instead of sleeping for a fixed span.
        while (QDateTime::currentMSecsSinceEpoch() < startAt) {
            ::usleep(1000);
        }
    }
    SingleInstance instance(Product, directory);
    const bool first = instance.ActivatePreviousInstance();
    QTextStream out(stdout);
    // Qt::endl flushes. Without it the line would be lost at _Exit, which flushes nothing, and the
    // parent would not see it while a serving copy still runs.
    out << (first ? "first" : "second") << Qt::endl;
    if (!first) {
        return 0;
    }
    if (mode == u"crash") {
        // _Exit runs no destructors, so the lock and socket stay on disk; a plain return would
        // destroy the instance and tidy them up.
        std::_Exit(0);
    }
    QObject::connect(&instance, &SingleInstance::activationRequested,
                     [&out] { out << "activation" << Qt::endl; });
    // Should the test forget it.
    QTimer::singleShot(60000, QCoreApplication::instance(), &QCoreApplication::quit);
    return QCoreApplication::exec();
}

// Owns one child process from start to end. The destructor kills it if it still runs, so a failing
// check, which returns from the test early, leaves no process behind.
class Child {
public:
    explicit Child(const QString& directory, const QString& mode, qint64 startAt = 0) {
        QStringList args{"--instance-child", directory, mode};
        // Without a start time the argument is left out, and RunChild, seeing four arguments,
        // starts at once.
        if (startAt > 0) {
            args << QString::number(startAt);
        }
        // The child's errors go to the test's own error stream; its standard output stays apart
        // for Lines to read.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QCoreApplication::applicationFilePath(), args);
        process_.waitForStarted();
        // Stored now because QProcess reports 0 once the process has ended.
        pid_ = process_.processId();
    }
    ~Child() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Keeps the event loop running, so that a first copy in this process can answer meanwhile.
    bool WaitForEnd() {
        // Checked first, because a finished signal sent before the spy exists would be missed and
        // the wait would run to its full timeout.
        if (process_.state() == QProcess::NotRunning) {
            return true;
        }
        QSignalSpy ended(&process_, &QProcess::finished);
        return ended.wait(ChildTimeoutMs);
    }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    QStringList Lines() {
        // Reading empties the process's buffer, so the output is gathered here and each call
        // returns all lines so far, not just the new ones.
        output_ += process_.readAllStandardOutput();
        return QString::fromUtf8(output_).split(u'\n', Qt::SkipEmptyParts);
    }
    // Still known after the process has ended.
    qint64 Pid() const { return pid_; }

private:
    QProcess process_;
    QByteArray output_;
    qint64 pid_ = 0;
};

// Fills in a Unix socket address, or returns false when the path and its terminating zero do not
// fit, rather than cutting the path short.
bool SocketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray native = QFile::encodeName(path);
    // Zeroing the whole structure supplies the terminating zero, since the copy below takes just
    // the bytes of the path.
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // Equality is refused as well, to keep one byte for the zero: with the 108 bytes Linux has
    // here, 107 is the longest path.
    if (static_cast<std::size_t>(native.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
    return true;
}

// A socket file such as a copy that crashed leaves: bound once, nobody listening.
bool MakeDeadSocketFile(const QString& path) {
    sockaddr_un address{};
    if (!SocketAddress(path, address)) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    // Binding creates the file and closing the descriptor does not remove it. As listen is not
    // called, later connections to it are refused.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A client that is not a copy of the program: it says what it is given and waits. It never
// blocks, since the running copy it talks to answers in this same thread.
class StrayPeer {
public:
    StrayPeer() = default;
    ~StrayPeer() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    StrayPeer(const StrayPeer&) = delete;
    StrayPeer& operator=(const StrayPeer&) = delete;

    bool Connect(const QString& path) {
        sockaddr_un address{};
        if (!SocketAddress(path, address)) {
            return false;
        }
        // Non-blocking, so that send and recv return at once and the copy under test gets its turn
        // in this thread.
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // A Unix socket connects without waiting for accept, so success means a place in the
        // listener's queue, not that the running copy has noticed the peer.
        return fd_ >= 0 &&
               ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    void Say(const QByteArray& bytes) {
        // Bytes the socket buffer cannot take yet stay queued, and later calls of HungUp send
        // them; the 1 MiB flood depends on this.
        unsent_ += bytes;
        Push();
    }
    // True once the other end has hung up; until then it sends what is left and keeps what comes.
    bool HungUp() {
        Push();
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got > 0) {
                received_.append(buffer, got);
                continue;
            }
            // Zero is an orderly close. The three error codes mean the connection is still open
            // with nothing to read now; other errors, such as a reset because the far end closed
            // with unread bytes, count as hung up.
            return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        }
    }
    QByteArray Received() const { return received_; }

private:
    void Push() {
        while (!unsent_.isEmpty()) {
            // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE
            // would end the test program.
            const ssize_t sent = ::send(fd_, unsent_.constData(),
                                        static_cast<std::size_t>(unsent_.size()), MSG_NOSIGNAL);
            if (sent <= 0) {
                return; // full for now, or gone: HungUp tells which
            }
            // send may take part of the data, so just that part is removed and the loop tries the
            // rest.
            unsent_.remove(0, sent);
        }
    }

    int fd_ = -1;
    QByteArray unsent_;
    QByteArray received_;
};

} // namespace

// Tests clean up through local objects, whose destructors also run when a failed check returns
// early. This matters for child processes, temporary directories and the umask.
class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void laterCopyHandsOver();
    void laterCopyHandsOverItsFile_data();
    void laterCopyHandsOverItsFile();
    void namesArePerUserAndProduct();
    void socketIsUserOnly_data();
    void socketIsUserOnly();
    void socketPathAtTheAddressLimit_data();
    void socketPathAtTheAddressLimit();
    void leftoversOfACrashAreRecovered_data();
    void leftoversOfACrashAreRecovered();
    void strayPeersAreDropped_data();
    void strayPeersAreDropped();
    void peersPastTheLimitAreHungUp();
    void simultaneousStartsLeaveOne_data();
    void simultaneousStartsLeaveOne();
    void bringForward();
    void unusableFolderFallsBackToTheCache_data();
    void unusableFolderFallsBackToTheCache();
};

void TestSingleInstance::laterCopyHandsOver() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QWidget window;
    window.showMinimized();

    // Held by pointer so that the test can end the first copy midway.
    auto first = std::make_unique<SingleInstance>(Product, dir.path());
    QSignalSpy asked(first.get(), &SingleInstance::activationRequested);
    connect(first.get(), &SingleInstance::activationRequested, &window,
            [&window] { BringForward(window); });
    QVERIFY(first->ActivatePreviousInstance());
    QVERIFY(first->ActivatePreviousInstance()); // asking again changes nothing
    QCOMPARE(asked.count(), 0);

    {
        // The scope ends this copy before the next starts. The child below must still report
        // "second", so a later copy going away must not take the first one's lock with it.
        SingleInstance second(Product, dir.path());
        QVERIFY(!second.ActivatePreviousInstance());
    }
    // Checked without waiting: the request has been handled by the time the second copy's call
    // returns, although both live in one thread.
    QCOMPARE(asked.count(), 1);
    QVERIFY(!window.isMinimized());

    Child other(dir.path(), "serve");
    // The wait runs the event loop, which lets the first copy answer the child.
    QVERIFY(other.WaitForEnd());
    QCOMPARE(other.Lines(), QStringList{"second"});
    QCOMPARE(asked.count(), 2);

    // Ending takes the lock and the socket away; the next copy is first again.
    const QString lockPath = first->LockFilePath();
    const QString socketPath = first->SocketPath();
    // The paths were read beforehand, since the object that knows them ends here.
    first.reset();
    QVERIFY(!QFileInfo::exists(lockPath));
    QVERIFY(!QFileInfo::exists(socketPath));
    // Crash mode is used because it ends straight after printing, where a serving copy that is
    // first would keep running.
    Child next(dir.path(), "crash");
    QVERIFY(next.WaitForEnd());
    QCOMPARE(next.Lines(), QStringList{"first"});
}

void TestSingleInstance::laterCopyHandsOverItsFile_data() {
    QTest::addColumn<QString>("given");    // as the later copy was given it
    QTest::addColumn<QString>("received"); // what the running copy hears, from the scratch folder
    QTest::addColumn<bool>("carried");     // false: only an activation travels
    QTest::newRow("plain") << "ANN.ITC"
                           << "ANN.ITC" << true;
    QTest::newRow("spaces and accents") << "Year 11/Zo\u00eb Smith.itc"
                                        << "Year 11/Zo\u00eb Smith.itc" << true;
    // The path is tidied as text: neither a nor b exists in the scratch folder, yet "a/.." drops
    // out and "./" vanishes.
    QTest::newRow("dots in the path") << "a/../b/./c.ITC"
                                      << "b/c.ITC" << true;
    // A request is one line, such as "open /tmp/Ann.ITC", so a name holding a line break would end
    // it too early.
    QTest::newRow("line break in the name") << "two\nlines.ITC"
                                            << "" << false;
    // 5000 characters is past PATH_MAX, which is 4096 on Linux.
    QTest::newRow("longer than any path") << QString(5000, u'x') << "" << false;
}

void TestSingleInstance::laterCopyHandsOverItsFile() {
    QFETCH(QString, given);
    QFETCH(QString, received);
    QFETCH(bool, carried);
    QTemporaryDir dir;
    SingleInstance first(Product, dir.path());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    QVERIFY(first.ActivatePreviousInstance());
    const QString absolute = dir.filePath(given);
    // An empty request is how Request reports a path it cannot carry.
    QCOMPARE(SingleInstance::Request(absolute).isEmpty(), !carried);
    if (!carried) {
        // Has to come before the call that warns. It also makes the test fail if the warning does
        // not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot hand "));
    }
    SingleInstance second(Product, dir.path());
    // The later copy steps aside even when its file cannot be carried; the running one is then
    // activated without a file.
    QVERIFY(!second.ActivatePreviousInstance(absolute));
    QTRY_COMPARE(asked.count(), 1);
    // The signal's first argument is the file, empty for a plain activation.
    const QString heard = asked.at(0).at(0).toString();
    QCOMPARE(heard, carried ? QDir(dir.path()).filePath(received) : QString());
}

void TestSingleInstance::namesArePerUserAndProduct() {
    QTemporaryDir dir;
    SingleInstance tessaline(Product, dir.path());
    SingleInstance other(QStringLiteral("Other Program"), dir.path());
    QVERIFY(tessaline.ActivatePreviousInstance());
    QVERIFY(other.ActivatePreviousInstance()); // a different product does not meet this one

    // A product name with slashes and dots must not lead out of the directory. The paths are known
    // from construction, so this copy need not be activated.
    const SingleInstance climbing(QStringLiteral("../../etc/x"), dir.path());
    const QString uid = QString::number(::getuid());
    for (const QString& path : {tessaline.LockFilePath(), tessaline.SocketPath(),
                                climbing.LockFilePath(), climbing.SocketPath()}) {
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
        // With the user's number in the names, two users sharing a directory do not meet.
        QVERIFY2(QFileInfo(path).fileName().contains(uid), qPrintable(path));
    }
    QVERIFY(tessaline.LockFilePath() != other.LockFilePath());
    QVERIFY(tessaline.SocketPath() != other.SocketPath());

    // A directory that does not exist yet is made, for the user alone.
    SingleInstance deeper(Product, dir.path() + "/made");
    QVERIFY(deeper.ActivatePreviousInstance());
    QVERIFY(QFileInfo::exists(deeper.SocketPath()));
    // Masks out the owner's bits and expects none of the group's or others' to be left.
    QCOMPARE(QFileInfo(dir.path() + "/made").permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                  QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions{});
}

void TestSingleInstance::socketIsUserOnly_data() {
    QTest::addColumn<int>("mask"); // the umask the copy starts under
    QTest::newRow("usual umask") << 022;
    QTest::newRow("no umask") << 0;
    // A socket is created with 0777 less the umask, here 0500. Connecting needs write permission,
    // so without further care the user could not reach the socket.
    QTest::newRow("umask taking the owner's write") << 0277;
}

void TestSingleInstance::socketIsUserOnly() {
    QFETCH(int, mask);
    QTemporaryDir dir;
    SingleInstance first(Product, dir.path());
    {
        // The umask belongs to the whole process, so the guard puts it back even when the check
        // below returns early; otherwise later tests would create files under it.
        const mode_t before = ::umask(static_cast<mode_t>(mask));
        const auto restore = qScopeGuard([before] { ::umask(before); });
        QVERIFY(first.ActivatePreviousInstance());
    }
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(first.SocketPath()).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    // The mask 07777 strips the file type and keeps the permission bits, which must be 0600
    // whatever the umask was.
    QCOMPARE(info.st_mode & 07777, static_cast<mode_t>(S_IRUSR | S_IWUSR));
    QCOMPARE(info.st_uid, ::getuid());
    // The user can still reach it.
    SingleInstance later(Product, dir.path());
    QVERIFY(!later.ActivatePreviousInstance());
}

void TestSingleInstance::socketPathAtTheAddressLimit_data() {
    QTest::addColumn<int>("over"); // bytes past the longest path a socket address holds
    QTest::newRow("longest that fits") << 0;
    QTest::newRow("one byte too long") << 1;
}

void TestSingleInstance::socketPathAtTheAddressLimit() {
    QFETCH(int, over);
    QTemporaryDir dir;
    // These short-lived objects supply just the file names, which must not vary with the folder if
    // the sum below is to hold.
    const QString socketName =
        QFileInfo(SingleInstance(Product, dir.path()).SocketPath()).fileName();
    const QString lockName =
        QFileInfo(SingleInstance(Product, dir.path()).LockFilePath()).fileName();
    // One byte of the address goes to the terminating zero.
    const int longest = static_cast<int>(sizeof(sockaddr_un::sun_path)) - 1;
    // The 2 stands for the separators on either side of the padding. With a 20-byte folder and a
    // 30-byte socket name, 107 + 0 - 52 leaves 55, and 20 + 1 + 55 + 1 + 30 is 107 again.
    const qsizetype padding = longest + over - (dir.path().size() + 2 + socketName.size());
    if (padding < 1) {
        QSKIP("The temporary folder's path alone is too long for a socket address");
    }
    const QString folder = dir.filePath(QString(padding, u'd'));
    SingleInstance first(Product, folder);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    // Confirms the sum in encoded bytes, the unit in which the address is limited.
    QCOMPARE(QFile::encodeName(first.SocketPath()).size(), longest + over);
    const bool fits = over == 0;
    if (!fits) {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Cannot listen for later copies at "));
    }
    QVERIFY(first.ActivatePreviousInstance()); // it runs, unreachable, rather than refuse to start
    // Never a socket under a name cut short.
    const QStringList expected = fits ? QStringList{lockName, socketName} : QStringList{lockName};
    // QDir::System is needed for sockets to be listed at all. Entries come sorted by name, so the
    // lock is expected before the socket.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                    QDir::NoDotAndDotDot),
             expected);

    QElapsedTimer clock;
    clock.start();
    SingleInstance later(Product, folder);
    // The lock alone decides who is first, so this copy steps aside even where there is no socket
    // to reach the other through.
    QVERIFY(!later.ActivatePreviousInstance());
    QCOMPARE(asked.count(), fits ? 1 : 0);
    // A later copy that finds nobody listening gives up after its five seconds of patience.
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
}

void TestSingleInstance::leftoversOfACrashAreRecovered_data() {
    QTest::addColumn<bool>("byHand");
    QTest::newRow("crashed copy") << false;
    QTest::newRow("lock naming an ended process, dead socket") << true;
}

void TestSingleInstance::leftoversOfACrashAreRecovered() {
    QFETCH(bool, byHand);
    QTemporaryDir dir;
    // Used just for its paths; it is not activated and so takes no lock.
    const SingleInstance names(Product, dir.path());

    if (byHand) {
        // The child runs in a directory of its own, so that it supplies an ended process's number
        // without leaving files where the test puts its own.
        QTemporaryDir scratch;
        Child ended(scratch.path(), "crash");
        QVERIFY(ended.WaitForEnd());
        QFile lock(names.LockFilePath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(ended.Pid()) + "\n");
        lock.close();
        QVERIFY(MakeDeadSocketFile(names.SocketPath()));
    } else {
        Child crashed(dir.path(), "crash");
        QVERIFY(crashed.WaitForEnd());
        QCOMPARE(crashed.Lines(), QStringList{"first"});
    }
    // Without both leftovers in place the recovery below would prove nothing.
    QVERIFY(QFileInfo::exists(names.LockFilePath()));
    QVERIFY(QFileInfo::exists(names.SocketPath()));

    SingleInstance next(Product, dir.path());
    QSignalSpy asked(&next, &SingleInstance::activationRequested);
    QVERIFY(next.ActivatePreviousInstance());
    // It listens at the path the dead socket held.
    SingleInstance after(Product, dir.path());
    QVERIFY(!after.ActivatePreviousInstance());
    QCOMPARE(asked.count(), 1);
}

void TestSingleInstance::strayPeersAreDropped_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("command") << QByteArray("rm -rf ~\n");
    // The command is matched by case.
    QTest::newRow("other case") << QByteArray("ACTIVATE\n");
    // Without a line end the request is incomplete, so it must not count, however long the peer
    // waits.
    QTest::newRow("no line end, then silence") << QByteArray("activate");
    QTest::newRow("silence") << QByteArray();
    // 1 << 20 is 1,048,576 bytes without a line end; the running copy has to hang up instead of
    // waiting for one.
    QTest::newRow("flood") << QByteArray(1 << 20, 'a');
    QTest::newRow("relative file") << QByteArray("open Ann.ITC\n");
    QTest::newRow("control character in the file") << QByteArray("open /tmp/a\tb.ITC\n");
    // The bytes 0xff and 0xfe cannot occur in valid UTF-8.
    QTest::newRow("not UTF-8") << QByteArray("open /tmp/\xff\xfe.ITC\n");
    QTest::newRow("empty file") << QByteArray("open \n");
    QTest::newRow("file past the bound") << QByteArray("open /") + QByteArray(5000, 'a') + "\n";
    QTest::newRow("file, then silence") << QByteArray("open /tmp/Ann.ITC");
}

void TestSingleInstance::strayPeersAreDropped() {
    QFETCH(QByteArray, sent);
    QTemporaryDir dir;
    SingleInstance first(Product, dir.path());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    QVERIFY(first.ActivatePreviousInstance());

    StrayPeer peer;
    QVERIFY(peer.Connect(first.SocketPath()));
    peer.Say(sent);
    // The check is repeated with events running in between, so the peer sends more of its data and
    // the first copy gets to read it. Silent peers are dropped when their time is up, hence the
    // long limit.
    QTRY_VERIFY_WITH_TIMEOUT(peer.HungUp(), 10000);
    // A stray peer gets no answer, not even a refusal.
    QCOMPARE(peer.Received(), QByteArray());
    QCOMPARE(asked.count(), 0);

    // A real later copy must still get through after the stray one has been dropped.
    SingleInstance later(Product, dir.path());
    QVERIFY(!later.ActivatePreviousInstance());
    QCOMPARE(asked.count(), 1);
}

void TestSingleInstance::peersPastTheLimitAreHungUp() {
    QTemporaryDir dir;
    SingleInstance first(Product, dir.path());
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    QVERIFY(first.ActivatePreviousInstance());
    // Has to be more than the running copy holds at once, or none would be hung up early.
    constexpr int Peers = 20;
    std::vector<std::unique_ptr<StrayPeer>> peers;
    for (int i = 0; i < Peers; ++i) {
        peers.push_back(std::make_unique<StrayPeer>());
        QVERIFY(peers.back()->Connect(first.SocketPath()));
    }
    const auto hungUp = [&peers] {
        // Asks every peer anew each time. A closed connection keeps reading as closed, so the
        // count does not fall back.
        return std::count_if(peers.begin(), peers.end(), [](const auto& p) { return p->HungUp(); });
    };
    // Those past the limit go at once; the silent ones held meanwhile only when their time is up.
    QTRY_VERIFY_WITH_TIMEOUT(hungUp() > 0, 1000);
    // Some must still be held here, which shows that the early ones went because of the limit and
    // not because their time was up.
    QVERIFY(hungUp() < Peers);
    QTRY_COMPARE_WITH_TIMEOUT(hungUp(), Peers, 10000);
    // None of them keeps a place taken.
    SingleInstance later(Product, dir.path());
    QVERIFY(!later.ActivatePreviousInstance());
    QCOMPARE(asked.count(), 1);
}

void TestSingleInstance::simultaneousStartsLeaveOne_data() {
    QTest::addColumn<bool>("afterCrash");
    QTest::newRow("clean directory") << false;
    QTest::newRow("leftovers of a crash") << true;
}

void TestSingleInstance::simultaneousStartsLeaveOne() {
    QFETCH(bool, afterCrash);
    QTemporaryDir dir;
    if (afterCrash) {
        Child crashed(dir.path(), "crash");
        QVERIFY(crashed.WaitForEnd());
    }
    constexpr int Copies = 6;
    // Each copy waits for the same moment, so that they really start together.
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 1500;
    std::vector<std::unique_ptr<Child>> copies;
    for (int i = 0; i < Copies; ++i) {
        // The constructor waits for the process to start, so all six launches have to fit into the
        // 1500 ms before the shared moment.
        copies.push_back(std::make_unique<Child>(dir.path(), "serve", startAt));
    }
    const auto ended = [&copies] {
        return std::count_if(copies.begin(), copies.end(),
                             [](const auto& c) { return !c->Running(); });
    };
    // Exactly five of the six must end; the one that is first goes on serving.
    QTRY_COMPARE_WITH_TIMEOUT(ended(), Copies - 1, ChildTimeoutMs);
    // Had two copies both been first, neither would end and the wait above would fail.

    int firsts = 0;
    Child* running = nullptr;
    for (const auto& copy : copies) {
        const QStringList lines = copy->Lines();
        QVERIFY2(!lines.isEmpty(), "a copy said nothing");
        // Just the first line tells which role a copy took, since the running one may already have
        // added "activation" lines. The others must have printed "second" and nothing else.
        if (lines.first() == u"first") {
            ++firsts;
            running = copy.get();
        } else {
            QCOMPARE(lines, QStringList{"second"});
            QVERIFY(!copy->Running());
        }
    }
    QCOMPARE(firsts, 1);
    QVERIFY(running->Running());
    // Every later copy reached it.
    QTRY_COMPARE_WITH_TIMEOUT(running->Lines().count(u"activation"), Copies - 1, ChildTimeoutMs);
}

void TestSingleInstance::bringForward() {
    QWidget window;
    // Maximized before being minimized, so that bringing it back has a state to restore; simply
    // showing it at normal size would fail the check below.
    window.showMaximized();
    window.showMinimized();
    QVERIFY(window.isMinimized());
    BringForward(window);
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isMaximized());
    QVERIFY(window.isVisible());
    // Activation arrives through events, so it is awaited rather than checked once.
    QTRY_VERIFY(window.isActiveWindow());

    // With a modal window open, that one keeps the focus.
    QWidget elsewhere;
    QDialog dialog(&window);
    dialog.setModal(true);
    dialog.show();
    elsewhere.show();
    // Takes the focus away from the dialog first, so that finding it active afterwards is the work
    // of BringForward.
    elsewhere.activateWindow();
    window.showMinimized();
    BringForward(window);
    QVERIFY(!window.isMinimized());
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);

    // A window that has not been shown yet must be shown, not just raised.
    QWidget hidden;
    BringForward(hidden);
    QVERIFY(hidden.isVisible());
}

void TestSingleInstance::unusableFolderFallsBackToTheCache_data() {
    QTest::addColumn<QString>("folder"); // inside the test's folder
    QTest::newRow("a file where the folder should be") << QStringLiteral("file");
    // "file" is a regular file, so no folder can be made below it.
    QTest::newRow("a folder that cannot be made") << QStringLiteral("file/below");
    QTest::newRow("a folder others may write to") << QStringLiteral("open");
}

void TestSingleInstance::unusableFolderFallsBackToTheCache() {
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QTemporaryDir cache;
    QVERIFY(dir.isValid() && cache.isValid());
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkdir("open"));
    // chmod sets the mode exactly, whereas mkdir's result depends on the umask.
    QCOMPARE(::chmod(QFile::encodeName(dir.filePath("open")).constData(), 0777), 0);
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    // Points the cache at a temporary folder, so the test leaves the user's own alone.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString unusable = dir.filePath(folder);
    // Both copies are built while the variable is changed but activated after it is restored, so
    // the constructor has to settle the folder.
    SingleInstance first(Product, unusable);
    SingleInstance second(Product, unusable);
    // A null value means the variable was not set, which differs from set but empty, so it is
    // removed again rather than set to nothing.
    if (oldCache.isNull()) {
        qunsetenv("XDG_CACHE_HOME");
    } else {
        qputenv("XDG_CACHE_HOME", oldCache);
    }
    // Both meet in the same folder of the user's cache, which only the user may enter.
    const QString fallback = QFileInfo(first.LockFilePath()).absolutePath();
    QVERIFY2(fallback.startsWith(QFileInfo(cache.path()).absoluteFilePath()), qPrintable(fallback));
    QCOMPARE(QFileInfo(second.SocketPath()).absolutePath(), fallback);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(fallback).constData(), &info), 0);
    // The fallback folder must be open to its owner alone, with no special bits set.
    QCOMPARE(info.st_mode & 07777, 0700u);
    QVERIFY(first.ActivatePreviousInstance());
    QVERIFY(!second.ActivatePreviousInstance());
    // The file that stood in the way must not have been replaced by a folder.
    QVERIFY(QFileInfo(dir.filePath("file")).isFile());
}

int main(int argc, char** argv) {
    // Decided before any test setup: a child needs no windows, so it gets a plain QCoreApplication
    // and does not run the tests.
    if (argc > 1 && std::strcmp(argv[1], "--instance-child") == 0) {
        QCoreApplication app(argc, argv);
        return RunChild(QCoreApplication::arguments());
    }
    // Lets the window tests run without a display, while a platform chosen from outside is kept.
    // It must be set before QApplication is built, which reads it.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    TestSingleInstance t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_singleinstance.moc"
