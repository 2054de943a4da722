/*
 * Serves the headless program's questions and reports over two C streams: every message and
 * progress line is written and flushed at once, and answers are read one line at a time. Each
 * question first checks that the input is a terminal; without one, or once input has ended, it
 * throws InteractionUnavailable instead of waiting. queryError records that a statement failed and
 * reports it whole when verbose, otherwise as one shortened line. progress() hands out
 * TerminalProgress objects that write to the same output.
 */
#include "shell/terminal_interaction.h"

#include <algorithm>

#include <unistd.h>

#include "common/text.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// By length, never as a C string: a NUL inside a stored text is written, not an end.
void writeText(std::FILE* out, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

// Whether a log line is a statement the operation runs.
bool isStatement(const QString& line)
{
    static const QStringList verbs{u"SELECT "_s, u"INSERT "_s, u"UPDATE "_s, u"DELETE "_s, u"REPLACE "_s,
                                   u"TRUNCATE "_s, u"CREATE "_s, u"DROP "_s, u"ALTER "_s, u"RENAME "_s};
    // startsWith is case-sensitive and each verb carries its trailing blank, so "select 1" or
    // "SELECTED" is not a statement and is written even when not verbose.
    return std::any_of(verbs.cbegin(), verbs.cend(), [&](const QString& verb) { return line.startsWith(verb); });
}

class TerminalProgress : public Progress {
public:
    TerminalProgress(std::FILE* out, const QString& caption, bool verbose) : m_out(out), m_verbose(verbose)
    {
        setCaption(caption);
    }
    void setCaption(const QString& caption) override { write(caption); }
    void setRange(int minimum, int maximum) override { m_min = minimum; m_max = maximum; }
    void setValue(int value) override
    {
        // Report every tenth of the way, not every product.
        if (m_max <= m_min)
            return;
        // Integer division gives tenths. For example, a range of 0..200 with value 57 gives 570 /
        // 200 = 2 and writes "20%"; the maximum gives 10 and writes "100%". Because m_lastStep
        // starts at -1, the first call always writes.
        const int step = (value - m_min) * 10 / (m_max - m_min);
        if (step != m_lastStep) {
            m_lastStep = step;
            write(u"%1%"_s.arg(step * 10));
        }
    }
    void log(const QString& line) override
    {
        // When verbose, every line is written; otherwise only lines that are not statements.
        if (m_verbose || !isStatement(line))
            write(line);
    }

private:
    void write(const QString& text)
    {
        writeText(m_out, text + u'\n');
        std::fflush(m_out);
    }
    std::FILE* m_out;
    bool m_verbose;
    int m_min = 0;
    int m_max = 0;
    int m_lastStep = -1;
};

QString oneLine(QString text)
{
    // CRLF is replaced first so that the pair becomes one LF, not two.
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

TerminalInteraction::TerminalInteraction(std::FILE* in, std::FILE* out) : m_in(in), m_out(out) {}

bool TerminalInteraction::canAsk() const
{
    // A null input stream cannot ask; otherwise only a real terminal can.
    return m_in && ::isatty(::fileno(m_in));
}

void TerminalInteraction::cannotAsk(const QString& question) const
{
    throw InteractionUnavailable(
        QString(u"cannot ask \""_s + oneLine(question) + u"\": standard input is not a terminal"_s)
            .toStdString());
}

std::optional<QString> TerminalInteraction::readLine(const QString& prompt)
{
    writeText(m_out, prompt);
    std::fflush(m_out);
    QByteArray line;
    int c;
    // Reads raw bytes, so a multi-byte UTF-8 character is decoded only once the whole line is in.
    while ((c = std::fgetc(m_in)) != EOF && c != '\n')
        line.append(static_cast<char>(c));
    // A last line without a newline is still returned. Only an end of input with nothing read
    // gives nullopt; a bare Enter gives an empty string.
    if (c == EOF && line.isEmpty())
        return std::nullopt;
    // Drops the CR of a CRLF line ending.
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

void TerminalInteraction::message(const QString& text)
{
    writeText(m_out, oneLine(text) + u'\n');
    std::fflush(m_out);
}

bool TerminalInteraction::confirm(const QString& text)
{
    if (!canAsk())
        cannotAsk(text);
    // Any other answer, an empty one included, shows the question again.
    for (;;) {
        const std::optional<QString> answer = readLine(oneLine(text) + u" [y/n] "_s);
        if (!answer)
            throw InteractionUnavailable("standard input ended");
        const QString a = common::asciiLower(common::trim(*answer));
        if (a == u"y"_s || a == u"yes"_s)
            return true;
        if (a == u"n"_s || a == u"no"_s)
            return false;
    }
}

std::optional<QString> TerminalInteraction::askText(const QString& title, const QString& prompt,
                                                    const QString& initial)
{
    if (!canAsk())
        cannotAsk(prompt);
    // For example, title "Open", prompt "File to open (*.csv)" and initial "data" show "Open: File
    // to open (*.csv) [data] ".
    QString shown = title.isEmpty() ? prompt : title + u": "_s + prompt;
    if (!initial.isEmpty())
        shown += u" ["_s + initial + u']';
    // Nothing more can be typed after the end of input (Ctrl-D); answering "Cancel"
    // would only bring the same question back.
    std::optional<QString> answer = readLine(oneLine(shown) + u" "_s);
    if (!answer)
        throw InteractionUnavailable("standard input ended");
    // The line comes back as typed, so a bare Enter gives an empty string, not the bracketed
    // initial.
    return answer;
}

void TerminalInteraction::queryError(const QString& sql, const QString& serverMessage)
{
    // Set in both modes, before the report, so statementFailed() holds even when the message
    // cannot be written.
    m_statementFailed = true;
    if (m_verbose) {
        message(queryErrorText(sql, serverMessage));
        return;
    }
    const auto flat = [](QString text) {
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        return text.simplified();
    };
    QString statement = flat(sql);
    // Cut after flattening, so the 200 characters count the text with its runs of blanks
    // collapsed.
    if (statement.size() > 200)
        statement = statement.left(200) + u"..."_s;
    message(u"query failed: "_s + flat(serverMessage) + (statement.isEmpty() ? QString() : u" ("_s + statement + u')')
            + u" (--verbose shows it whole)"_s);
}

QString TerminalInteraction::chooseOpenFile(const QString& filter, const QString& dir)
{
    // The directory is only shown in brackets; typing nothing gives an empty name.
    return askText(u"Open"_s, u"File to open ("_s + filter + u")"_s, dir).value_or(QString());
}

QString TerminalInteraction::chooseSaveFile(const QString& filter, const QString& dir)
{
    return askText(u"Save"_s, u"File to write ("_s + filter + u")"_s, dir).value_or(QString());
}

std::unique_ptr<Progress> TerminalInteraction::progress(const QString& caption)
{
    // Verbosity is copied now, so a later setVerbose does not change a progress already handed
    // out.
    return std::make_unique<TerminalProgress>(m_out, caption, m_verbose);
}

} // namespace shell
