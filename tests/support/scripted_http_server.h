#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

namespace testing_support {

// An HTTP server on 127.0.0.1 that gives every request the same scripted answer and
// keeps the request lines it was sent. It answers while an event loop runs.
class ScriptedHttpServer {
public:
    enum class Answer { Ok, NotFound, Moved, ServerError, Silent, Drop };

    explicit ScriptedHttpServer(Answer answer, QByteArray body = {});
    QString url(const QString& path = QStringLiteral("/list.zip")) const;
    const QStringList& requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket);
    void respond(QTcpSocket* socket);

    QTcpServer m_server;
    Answer m_answer;
    QByteArray m_body;
    QStringList m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

} // namespace testing_support
