#include "shell/single_instance.h"

#include <memory>

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

constexpr qsizetype lengthBytes = 4;
// A command line is far shorter; a longer announced length is no hand-over.
constexpr quint32 maxMessageBytes = 16 * 1024 * 1024;

enum class Received { Incomplete, Complete, Invalid };

// The arguments once the whole message is in the buffer.
Received takeMessage(const QByteArray& buffer, QStringList* arguments)
{
    if (buffer.size() < lengthBytes)
        return Received::Incomplete;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length > maxMessageBytes)
        return Received::Invalid;
    if (buffer.size() < lengthBytes + qsizetype(length))
        return Received::Incomplete;
    QDataStream stream(buffer.mid(lengthBytes, length));
    stream >> *arguments;
    return stream.status() == QDataStream::Ok ? Received::Complete : Received::Invalid;
}

} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent), m_key(key)
{
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

QString SingleInstance::defaultKey()
{
    // Lets a test run its own copies beside a copy the user has open.
    const QString forced = qEnvironmentVariable("VARNOKA_INSTANCE_KEY");
    if (!forced.isEmpty())
        return forced;
    return u"varnoka-single-instance-"_s + QString::number(::getuid());
}

bool SingleInstance::handOverToRunningCopy(const QStringList& arguments, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    socket.write(message(arguments));
    // A long list leaves in several writes.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(deadline.remainingTime()))) {
    }
    // Wait until the running copy has read it, so the message is not lost.
    if (socket.state() == QLocalSocket::ConnectedState)
        socket.waitForDisconnected(int(deadline.remainingTime()));
    return true;
}

QByteArray SingleInstance::message(const QStringList& arguments)
{
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << arguments;
    QByteArray bytes(lengthBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(payload.size()), bytes.data());
    return bytes + payload;
}

bool SingleInstance::listen()
{
    if (m_server.listen(m_key))
        return true;
    if (m_server.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Another copy that started at the same moment answers: it is the running one.
    QLocalSocket probe;
    probe.connectToServer(m_key);
    if (probe.waitForConnected(500)) {
        probe.disconnectFromServer();
        return false;
    }
    // A socket left behind by a copy that crashed: nobody answers on it.
    QLocalServer::removeServer(m_key);
    return m_server.listen(m_key);
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        // A message may come in several reads; a sender that stalls or sends no
        // message is dropped, so the window never waits for it.
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        deadline->start(m_messageTimeoutMs);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, deadline, buffer] {
            buffer->append(socket->readAll());
            QStringList arguments;
            const Received received = takeMessage(*buffer, &arguments);
            if (received == Received::Incomplete) {
                ++m_incompleteReads;
                return;
            }
            deadline->stop();
            if (received == Received::Invalid) {
                socket->abort();
                socket->deleteLater();
                return;
            }
            socket->disconnectFromServer();
            Q_EMIT activationRequested(arguments);
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

} // namespace shell
