// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets one copy of the program run per user: a later copy hands over to the running one and ends.

#include <memory>
#include <QObject>
#include <QString>

class QLockFile;
class QWidget;

namespace tessaline {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // name: the product name; directory: where the lock file and the socket live, by default the
    // user's own runtime directory (which Qt keeps readable by the user alone).
    explicit SingleInstance(const QString& name, const QString& directory = {},
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy runs: this one now holds the lock and listens. False when another
    // copy runs and has been asked to come forward (and to open fileName, when one is given);
    // the caller then ends without a window.
    bool ActivatePreviousInstance(const QString& fileName = {});

    // The line a later copy sends: "activate", or "open " and an absolute path. Empty when the
    // path cannot travel (relative, too long, or holding a control character).
    static QByteArray Request(const QString& fileName);
    // The longest line a running copy reads, line end included.
    static constexpr int MaxRequest = 4102;

    QString LockFilePath() const { return lockPath_; }
    QString SocketPath() const { return socketPath_; }

signals:
    // In the running copy, when a later copy starts; fileName is the survey it was given, or
    // empty.
    void activationRequested(const QString& fileName);

private:
    bool BecomeFirst();
    void Listen();
    enum class HandOver { Answered, Unanswered, NobodyListening };
    HandOver AskRunningCopy(int patienceMs, const QByteArray& request);
    void AcceptPeers();
    // Takes the connected descriptor over.
    void Serve(int descriptor);

    QString lockPath_;
    QString socketPath_;
    bool usable_ = false;
    std::unique_ptr<QLockFile> lock_;
    struct Listener;
    std::unique_ptr<Listener> listener_;
    int openPeers_ = 0;
};

// Shows the window restored from a minimised state, raises it and gives it the focus; when a
// modal window is open above it, that one gets the focus instead.
void BringForward(QWidget& window);

} // namespace tessaline
