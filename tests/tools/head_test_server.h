#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A web server on 127.0.0.1 for the picture checks: it answers every request after a
// delay with the status a rule picks for its target (the path, or the whole address
// when it is used as a proxy), keeps connections open between requests, and counts the
// requests it holds at once.
class HeadTestServer {
public:
    struct Answer {
        int status = 200;
        int delayMs = 0;
        bool never = false; // keep the request waiting for ever
    };
    using Rule = std::function<Answer(const QByteArray& target)>;

    explicit HeadTestServer(Rule rule) : m_rule(std::move(rule))
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    int requests() const { return m_requests; }
    int mostAtOnce() const { return m_mostAtOnce; }
    int connections() const { return m_connections; }
    const QList<QByteArray>& targets() const { return m_targets; }
    const QList<QByteArray>& methods() const { return m_methods; }

private:
    struct Connection {
        QByteArray buffer;
        bool busy = false;
    };

    void serve(QTcpSocket* socket)
    {
        ++m_connections;
        auto state = std::make_shared<Connection>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, state] {
            state->buffer += socket->readAll();
            next(socket, state);
        });
    }

    // Answers the next whole request on the connection, one at a time.
    void next(QTcpSocket* socket, const std::shared_ptr<Connection>& state)
    {
        const qsizetype end = state->buffer.indexOf("\r\n\r\n");
        if (state->busy || end < 0)
            return;
        const QByteArray head = state->buffer.left(end);
        state->buffer.remove(0, end + 4);
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray target = requestLine.value(1);
        m_methods.append(requestLine.value(0));
        m_targets.append(target);
        ++m_requests;
        ++m_atOnce;
        m_mostAtOnce = std::max(m_mostAtOnce, m_atOnce);
        state->busy = true;
        const Answer answer = m_rule(target);
        if (answer.never)
            return;
        QPointer<QTcpSocket> alive(socket);
        QTimer::singleShot(answer.delayMs, socket, [this, alive, state, answer] {
            --m_atOnce;
            if (!alive)
                return;
            QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n"
                                  "Content-Length: 0\r\nConnection: keep-alive\r\n";
            if (answer.status == 301 || answer.status == 302)
                response += "Location: /ok.jpg\r\n"; // followed, it would be found
            alive->write(response + "\r\n");
            state->busy = false;
            next(alive, state);
        });
    }

    Rule m_rule;
    QTcpServer m_server;
    int m_requests = 0;
    int m_atOnce = 0;
    int m_mostAtOnce = 0;
    int m_connections = 0;
    QList<QByteArray> m_targets;
    QList<QByteArray> m_methods;
};
