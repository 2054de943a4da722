/*
 * Listens on the loopback address and buffers each socket's bytes until a blank line ends a
 * request's headers. It then records the request line and sends the one scripted answer. Any
 * request body is not read. Every answer closes the connection, except Silent, which leaves it
 * open, and Drop, which resets it.
 */
#include "support/scripted_http_server.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace testing_support {

ScriptedHttpServer::ScriptedHttpServer(Answer answer, QByteArray body) : m_answer(answer), m_body(std::move(body))
{
    // Port 0 lets the system pick a free port; url() reads back the one chosen.
    EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        // Each pending connection is taken in the loop, since one signal can stand for several.
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
    });
}

QString ScriptedHttpServer::url(const QString& path) const
{
    return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path);
}

void ScriptedHttpServer::serve(QTcpSocket* socket)
{
    // One buffer per socket, because a request can arrive in several reads.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    qsizetype end;
    while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
        // Only the first header line is kept, as in "GET /list.zip HTTP/1.1".
        m_requests.append(QString::fromLatin1(buffer.left(buffer.indexOf("\r\n"))));
        // The +4 drops the blank line too, so a second request already in the buffer is answered
        // on the next pass.
        buffer.remove(0, end + 4);
        respond(socket);
    }
}

void ScriptedHttpServer::respond(QTcpSocket* socket)
{
    const auto send = [socket](const QByteArray& status, const QByteArray& headers, const QByteArray& body) {
        socket->write("HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    };
    switch (m_answer) {
    case Answer::Ok: send("200 OK", {}, m_body); break;
    case Answer::NotFound: send("404 Not Found", {}, "no such list"); break;
    // The redirect points back at this same server, at /moved, which gets the same scripted
    // answer.
    case Answer::Moved: send("301 Moved Permanently", "Location: " + url(u"/moved"_s).toLatin1() + "\r\n", {}); break;
    case Answer::ServerError: send("500 Internal Server Error", {}, "broken"); break;
    // Silent sends nothing and keeps the socket open, so only the client's own timeout ends the
    // wait.
    case Answer::Silent: break;
    case Answer::Drop: socket->abort(); break;
    }
}

} // namespace testing_support
