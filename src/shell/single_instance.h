#pragma once

#include <atomic>

#include <QLocalServer>
#include <QObject>
#include <QStringList>

namespace shell {

// At most one copy of the program runs per user: the first copy listens on a local
// socket; a later copy hands its command line over and ends.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& key, QObject* parent = nullptr);

    // Default key: one per user account (VARNOKA_INSTANCE_KEY overrides it).
    static QString defaultKey();

    // True when another copy already runs; it has then been given our arguments.
    bool handOverToRunningCopy(const QStringList& arguments, int timeoutMs = 2000);

    // Becomes the running copy. False when the socket cannot be taken, or another copy
    // took it first (then hand over to it).
    bool listen();

    // The bytes a hand-over sends: the length of the argument list's stream, then the
    // stream, so the running copy knows when it has all of it.
    static QByteArray message(const QStringList& arguments);

    // How long the running copy waits for the rest of a message before dropping it.
    void setMessageTimeout(int ms) { m_messageTimeoutMs = ms; }
    // Reads so far that left a message incomplete (safe to ask from any thread).
    int incompleteReads() const { return m_incompleteReads; }

Q_SIGNALS:
    // Another start was attempted; the window should come to the front.
    void activationRequested(const QStringList& arguments);

private:
    void acceptConnection();

    QString m_key;
    QLocalServer m_server;
    int m_messageTimeoutMs = 5000;
    std::atomic<int> m_incompleteReads = 0;
};

} // namespace shell
