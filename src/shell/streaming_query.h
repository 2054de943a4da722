#pragma once

#include <optional>
#include <string_view>

#include <QString>

struct st_mysql;
struct st_mysql_res;

namespace shell {

class Connection;

// Reads a large result row by row as it comes from the server, straight from the
// client library on the connection's own session: nothing is copied or converted
// until a field is asked for, so a million rows cost what their bytes cost.
// For reads only (a lost session is reopened and the statement sent once more).
// While a result is open the session belongs to it; the destructor or the next exec
// reads the rest of it away.
class StreamingQuery {
public:
    explicit StreamingQuery(Connection& connection);
    ~StreamingQuery();
    StreamingQuery(const StreamingQuery&) = delete;
    StreamingQuery& operator=(const StreamingQuery&) = delete;

    bool exec(const QString& sql);
    // The next row; false at the end or on an error (errorText() tells which).
    bool next();
    int columnCount() const { return m_columns; }
    bool isNull(int column) const;
    // The field's bytes as the server sent them (UTF-8 text; numbers as digits), valid
    // until the next row.
    std::string_view bytes(int column) const;
    // The field as text, empty for NULL.
    QString text(int column) const;
    // The field as a whole number; nullopt for NULL or anything else.
    std::optional<qint64> integer(int column) const;
    // The field read as a flag: any whole number but 0.
    bool flag(int column) const;

    QString lastSql() const { return m_sql; }
    QString errorText() const { return m_error; }
    bool failed() const { return !m_error.isEmpty(); }

private:
    void finish();
    st_mysql* session() const;

    Connection& m_connection;
    st_mysql_res* m_result = nullptr;
    char** m_row = nullptr;
    unsigned long* m_lengths = nullptr;
    int m_columns = 0;
    QString m_sql;
    QString m_error;
};

} // namespace shell
