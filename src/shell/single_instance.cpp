#include "shell/single_instance.h"

#include <QDataStream>
#include <QLocalSocket>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace shell {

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
    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << arguments;
    socket.write(payload);
    socket.waitForBytesWritten(timeoutMs);
    // Wait until the running copy has read it, so the message is not lost.
    socket.waitForDisconnected(timeoutMs);
    return true;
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
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QStringList arguments;
            QDataStream stream(socket->readAll());
            stream >> arguments;
            socket->disconnectFromServer();
            Q_EMIT activationRequested(arguments);
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

} // namespace shell
