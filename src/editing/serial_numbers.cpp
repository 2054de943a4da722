/*
 * Hands out the next free product serial. The newest serials by id give a start value, skipping
 * any that contain "AKC", and that start is then checked against the table and counted up by one
 * until no product carries it. All reads go through one Query on a working connection opened for
 * the call. Every failure ends the search with nullopt after the reason is shown.
 */
#include "editing/serial_numbers.h"

#include "common/numbers.h"
#include "common/numeric.h"
#include "common/text.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace editing {

namespace {

const QString newestSerials = u"SELECT sorszam FROM laptop_adatbazis ORDER BY id DESC LIMIT 10;"_s;
const QString newestWholeNumberSerial =
    u"SELECT sorszam FROM laptop_adatbazis WHERE sorszam REGEXP '^[0-9]+$' ORDER BY id DESC LIMIT 1;"_s;

bool isHandNumbered(const QString& serial)
{
    return common::asciiUpper(serial).contains(u"AKC"_s);
}

std::optional<qint64> wholeNumber(const QString& text)
{
    return common::strictToInt64(text);
}

struct Start {
    // The default kind is Failed, so an empty brace return in startValue means a statement failed.
    enum class Kind { Serial, Nothing, Failed } kind = Kind::Failed;
    QString serial;
};

// The serial to count from; Nothing when there is no plain number to count from.
Start startValue(shell::Query& query, shell::Interaction& io)
{
    if (!shell::RunQuery(io, query, newestSerials))
        return {};
    QStringList serials;
    while (query.next())
        serials.append(query.text(0));
    if (serials.isEmpty())
        return {Start::Kind::Nothing, {}};
    // Newest first: the first serial without "AKC" wins, even one that is not a whole number. That
    // case then fails in GetNextSorszam unless the serial itself is free.
    for (const QString& serial : serials) {
        if (!isHandNumbered(serial))
            return {Start::Kind::Serial, serial};
    }
    // Only hand-numbered serials among the newest: an "AKC" serial is no number, so
    // count on from the newest plain number further back.
    if (!shell::RunQuery(io, query, newestWholeNumberSerial))
        return {};
    if (!query.next())
        return {Start::Kind::Nothing, {}};
    return {Start::Kind::Serial, query.text(0)};
}

} // namespace

bool SorszamAvailable(const QString& serial, shell::Query& query, shell::Interaction& io, bool* failed)
{
    const QString sql = u"SELECT sorszam FROM laptop_adatbazis WHERE sorszam="_s + shell::sqlQuote(serial)
        + u" ORDER BY id DESC LIMIT 1;"_s;
    const bool ran = shell::RunQuery(io, query, sql);
    // *failed is written on success too, so the caller can tell a taken serial (false, *failed
    // false) from a failed check.
    if (failed)
        *failed = !ran;
    return ran && !query.next();
}

std::optional<QString> GetNextSorszam(const shell::Connection& mainConnection, shell::Interaction& io)
{
    if (!mainConnection.isConnected())
        return QString();
    const std::unique_ptr<shell::Connection> working = mainConnection.openWorkingConnection();
    if (!working->isConnected())
        return QString();
    shell::Query query(*working);

    const Start start = startValue(query, io);
    if (start.kind == Start::Kind::Failed)
        return std::nullopt;
    // No plain number in the table: "0000" cannot be taken, no check needed.
    if (start.kind == Start::Kind::Nothing)
        return common::MakeMinimal4CharNumber(u"0"_s);

    // The start is usually taken already, so the loop normally steps on: for example, start "457"
    // is taken and "458" is checked next. QString::number adds no leading zeros to a counted-up
    // serial.
    QString candidate = start.serial;
    for (;;) {
        bool failed = false;
        if (SorszamAvailable(candidate, query, io, &failed))
            return candidate;
        if (failed)
            return std::nullopt;
        const std::optional<qint64> number = wholeNumber(candidate);
        if (!number) {
            io.message(u"'"_s + candidate + u"' is not a valid integer value"_s);
            return std::nullopt;
        }
        candidate = QString::number(*number + 1);
    }
}

} // namespace editing
