#include "export/feed_check.h"

#include <QFile>
#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

#include "common/text_ci.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// A file with thousands of broken lines is told by its first ones.
constexpr qsizetype maxProblems = 20;

class Problems {
public:
    explicit Problems(QString name) : m_name(std::move(name)) {}
    void add(qint64 line, const QString& reason)
    {
        if (m_lines.size() < maxProblems)
            m_lines.append(m_name + u", line "_s + QString::number(line) + u": "_s + reason);
        ++m_count;
    }
    void addFile(const QString& reason)
    {
        m_lines.append(m_name + u": "_s + reason);
        ++m_count;
    }
    QStringList lines() const
    {
        QStringList result = m_lines;
        if (m_count > m_lines.size())
            result.append(m_name + u": "_s + QString::number(m_count - m_lines.size()) + u" more problem(s)"_s);
        return result;
    }

private:
    QString m_name;
    QStringList m_lines;
    qsizetype m_count = 0;
};

void checkValues(Problems& problems, qint64 line, const QStringList& fields, const CsvFeedShape& shape)
{
    for (const int column : shape.urlColumns) {
        if (column < fields.size() && !isAbsoluteHttpUrl(fields.at(column)))
            problems.add(line, u"field "_s + QString::number(column + 1) + u" is not an absolute http(s) URL: "_s
                                   + fields.at(column));
    }
    for (const int column : shape.priceColumns) {
        if (column < fields.size()) {
            if (const QString why = priceProblem(fields.at(column)); !why.isEmpty())
                problems.add(line, u"field "_s + QString::number(column + 1) + u": "_s + why);
        }
    }
}

} // namespace

bool isAbsoluteHttpUrl(const QString& text)
{
    // A blank inside a picture's name is how the shops name their files, and browsers
    // and the services fetch it; line breaks, tabs and blanks around the URL are not.
    if (text != text.trimmed())
        return false;
    for (const QChar c : text) {
        if ((c.isSpace() && c != u' ') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    if (!common::startsWithCI(text, u"http://"_s) && !common::startsWithCI(text, u"https://"_s))
        return false;
    const QUrl url(text, QUrl::TolerantMode);
    return url.isValid() && !url.host().isEmpty();
}

QString priceProblem(const QString& price)
{
    if (price.isEmpty())
        return u"the price is empty"_s;
    bool number = false;
    const double value = price.toDouble(&number);
    if (!number)
        return u"the price is not a number: "_s + price;
    if (value == 0)
        return u"the price is 0"_s;
    return {};
}

QStringList checkCsvFeed(const QString& path, const QString& name, const CsvFeedShape& shape)
{
    Problems problems(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems.addFile(u"cannot be read back: "_s + file.errorString());
        return problems.lines();
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(file.readAll());
    if (decoder.hasError()) {
        problems.addFile(u"is not UTF-8"_s);
        return problems.lines();
    }
    if (text.isEmpty()) {
        problems.addFile(u"is empty: not even the header line"_s);
        return problems.lines();
    }

    qint64 line = 1;       // the physical line being read
    qint64 recordLine = 1; // where the record began
    bool header = true;
    QStringList fields;
    QString field;
    bool badRecord = false;
    const auto endRecord = [&] {
        fields.append(field);
        field.clear();
        if (!badRecord) {
            if (fields.size() != shape.columns)
                problems.add(recordLine, QString::number(fields.size()) + u" fields, "_s
                                             + QString::number(shape.columns) + u" expected"_s);
            else if (!header)
                checkValues(problems, recordLine, fields, shape);
        }
        header = false;
        badRecord = false;
        fields.clear();
    };
    const qsizetype size = text.size();
    qsizetype i = 0;
    bool atFieldStart = true;
    while (i < size) {
        const QChar c = text.at(i);
        if (atFieldStart && c == shape.quote) {
            // A quoted field: up to the quote that is not doubled.
            const qint64 opened = line;
            ++i;
            bool closed = false;
            while (i < size) {
                const QChar q = text.at(i);
                if (q == shape.quote) {
                    if (i + 1 < size && text.at(i + 1) == shape.quote) {
                        field.append(q);
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (q == u'\n')
                    ++line;
                field.append(q);
                ++i;
            }
            if (!closed) {
                problems.add(opened, u"a quoted field is not closed"_s);
                return problems.lines();
            }
            atFieldStart = false;
            if (i < size && text.at(i) != shape.separator && text.at(i) != u'\r' && text.at(i) != u'\n') {
                if (!badRecord)
                    problems.add(line, u"text after a closing quote"_s);
                badRecord = true;
            }
            continue;
        }
        if (c == shape.separator) {
            fields.append(field);
            field.clear();
            atFieldStart = true;
            ++i;
        } else if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') {
            endRecord();
            i += 2;
            ++line;
            recordLine = line;
            atFieldStart = true;
        } else if (c == u'\r' || c == u'\n') {
            if (!badRecord)
                problems.add(line, u"a line break other than CR LF outside quotes"_s);
            badRecord = true;
            if (c == u'\n')
                ++line;
            ++i;
        } else {
            if (c == shape.quote && !badRecord) {
                problems.add(line, u"a quote inside an unquoted field"_s);
                badRecord = true;
            }
            field.append(c);
            atFieldStart = false;
            ++i;
        }
    }
    if (!atFieldStart || !fields.isEmpty() || !field.isEmpty()) {
        problems.add(recordLine, u"the last line does not end in CR LF"_s);
        endRecord();
    }
    return problems.lines();
}

QStringList checkXmlFeed(const QString& path, const QString& name, const XmlFeedShape& shape)
{
    Problems problems(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems.addFile(u"cannot be read back: "_s + file.errorString());
        return problems.lines();
    }
    QXmlStreamReader xml(&file);
    qsizetype items = 0;
    qint64 lastLine = 1; // where the last element ended
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            lastLine = xml.lineNumber();
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString element = xml.name().toString();
        if (element == shape.item) {
            ++items;
        } else if (shape.urlElements.contains(element) || shape.priceElements.contains(element)) {
            const qint64 line = xml.lineNumber();
            const QString value = xml.readElementText();
            if (xml.hasError())
                break;
            if (shape.urlElements.contains(element) && !isAbsoluteHttpUrl(value))
                problems.add(line, element + u" is not an absolute http(s) URL: "_s + value);
            if (shape.priceElements.contains(element)) {
                if (const QString why = priceProblem(value); !why.isEmpty())
                    problems.add(line, element + u": "_s + why);
            }
        }
    }
    if (xml.hasError()) {
        problems.add(xml.lineNumber(), xml.errorString());
        return problems.lines();
    }
    if (shape.items >= 0 && items != shape.items)
        problems.add(lastLine, QString::number(items) + u" "_s + shape.item + u" items, "_s
                                           + QString::number(shape.items) + u" expected (one per product)"_s);
    return problems.lines();
}

} // namespace exporting
