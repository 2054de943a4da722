#include "export/feed_check.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include <QFile>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include "common/text_ci.h"
#include "export/feed_schema.h"
#include "workbook/workbook_reader.h"
#include "workbook/xml_push_reader.h"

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
        if (m_lines.size() < maxProblems)
            m_lines.append(m_name + u": "_s + reason);
        ++m_count;
    }
    bool empty() const { return m_count == 0; }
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

// One CSV record after the other, fed in pieces of UTF-8 of any size. The separator
// and the quote are ASCII, which no byte of a longer UTF-8 sequence is.
class CsvReader {
public:
    CsvReader(const CsvFeedShape& shape, Problems& problems)
        : m_shape(shape), m_problems(problems), m_separator(char(shape.separator.unicode())),
          m_quote(char(shape.quote.unicode()))
    {
    }

    void feed(QByteArrayView text)
    {
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            // The long texts of a feed are quoted fields nobody reads: skip to their end.
            if (m_state == State::Quoted && !m_keeping) {
                qsizetype quote = text.indexOf(m_quote, i);
                if (quote < 0)
                    quote = size;
                m_line += std::count(text.begin() + i, text.begin() + quote, '\n');
                i = quote;
                if (i == size)
                    break;
            }
            step(text.at(i));
        }
    }

    void finish()
    {
        if (m_state == State::Quoted) {
            m_problems.add(m_quoteLine, u"a quoted field is not closed"_s);
            return;
        }
        if (m_inRecord) {
            m_problems.add(m_recordLine, u"the last line does not end in CR LF"_s);
            endField();
            endRecord();
        }
    }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteSeen, AfterQuote, CarriageReturn };

    void step(char c)
    {
        m_inRecord = true;
        switch (m_state) {
        case State::FieldStart:
            m_keeping = !m_header
                && (m_shape.urlColumns.contains(m_index) || m_shape.priceColumns.contains(m_index));
            if (c == m_quote) {
                m_state = State::Quoted;
                m_quoteLine = m_line;
                return;
            }
            m_state = State::Unquoted;
            unquoted(c);
            return;
        case State::Unquoted:
            unquoted(c);
            return;
        case State::Quoted:
            if (c == m_quote) {
                m_state = State::QuoteSeen;
                return;
            }
            if (c == '\n')
                ++m_line;
            keep(c);
            return;
        case State::QuoteSeen:
            if (c == m_quote) { // a doubled quote stands for one
                keep(c);
                m_state = State::Quoted;
                return;
            }
            m_state = State::AfterQuote;
            afterQuote(c);
            return;
        case State::AfterQuote:
            afterQuote(c);
            return;
        case State::CarriageReturn:
            if (c == '\n') {
                ++m_line;
                endField();
                endRecord();
                return;
            }
            badBreak();
            m_state = State::Unquoted;
            unquoted(c);
            return;
        }
    }

    // A separator or a line break ends the field the same way after any field.
    bool endsField(char c)
    {
        if (c == m_separator)
            endField();
        else if (c == '\r')
            m_state = State::CarriageReturn;
        else if (c == '\n')
            lineBreakInRecord();
        else
            return false;
        return true;
    }

    void unquoted(char c)
    {
        if (endsField(c))
            return;
        if (c == m_quote)
            fault(u"a quote inside an unquoted field"_s);
        keep(c);
    }

    void afterQuote(char c)
    {
        if (endsField(c))
            return;
        fault(u"text after a closing quote"_s);
        m_state = State::Unquoted;
    }

    void keep(char c)
    {
        if (m_keeping)
            m_field.append(c);
    }
    // The first fault of a record is told; its field count is then no news.
    void fault(const QString& reason)
    {
        if (!m_bad)
            m_problems.add(m_line, reason);
        m_bad = true;
    }
    void badBreak() { fault(u"a line break other than CR LF outside quotes"_s); }
    void lineBreakInRecord()
    {
        badBreak();
        ++m_line;
    }

    void endField()
    {
        if (m_keeping)
            m_kept.insert(m_index, QString::fromUtf8(m_field));
        m_field.clear();
        m_keeping = false;
        ++m_index;
        m_state = State::FieldStart;
    }

    void endRecord()
    {
        if (!m_bad) {
            if (m_index != m_shape.columns) {
                m_problems.add(m_recordLine, QString::number(m_index) + u" fields, "_s
                                                 + QString::number(m_shape.columns) + u" expected"_s);
            } else if (!m_header) {
                for (const int column : m_shape.urlColumns) {
                    if (!isAbsoluteHttpUrl(m_kept.value(column)))
                        m_problems.add(m_recordLine, u"field "_s + QString::number(column + 1)
                                                         + u" is not an absolute http(s) URL: "_s + m_kept.value(column));
                }
                for (const int column : m_shape.priceColumns) {
                    if (const QString why = priceProblem(m_kept.value(column)); !why.isEmpty())
                        m_problems.add(m_recordLine, u"field "_s + QString::number(column + 1) + u": "_s + why);
                }
            }
        }
        m_header = false;
        m_bad = false;
        m_inRecord = false;
        m_index = 0;
        m_kept.clear();
        m_recordLine = m_line;
        m_state = State::FieldStart;
    }

    const CsvFeedShape& m_shape;
    Problems& m_problems;
    State m_state = State::FieldStart;
    qint64 m_line = 1;       // the physical line being read
    qint64 m_recordLine = 1; // where the record began
    qint64 m_quoteLine = 1;  // where the open quoted field began
    int m_index = 0;         // the field being read
    bool m_header = true;
    bool m_bad = false;
    bool m_inRecord = false;
    bool m_keeping = false;
    const char m_separator;
    const char m_quote;
    QByteArray m_field; // UTF-8
    QHash<int, QString> m_kept;
};

// Where the last whole UTF-8 character of bytes ends: a sequence cut by the end of a
// piece waits for the next piece.
qsizetype wholeCharacters(QByteArrayView bytes)
{
    qsizetype start = bytes.size();
    // A character is at most 4 bytes: look back at most 3 for its lead byte.
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto c = static_cast<unsigned char>(bytes.at(bytes.size() - back));
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte
        if (c >= 0xC0) {
            const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            if (length > back)
                start = bytes.size() - back;
        }
        break;
    }
    return start;
}

// Hands the file's bytes to take piece by piece (a feed runs to hundreds of megabytes),
// each piece whole UTF-8 characters. False, with the problem told, when the file cannot
// be opened or is not UTF-8; *any tells whether it held a byte.
bool readPieces(const QString& path, Problems& problems, const std::function<void(QByteArrayView)>& take,
                bool* any = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems.addFile(u"cannot be read back: "_s + file.errorString());
        return false;
    }
    QByteArray piece;
    qsizetype held = 0; // a character cut by the last piece's end
    for (;;) {
        piece.resize(held + (1 << 20));
        const qint64 got = file.read(piece.data() + held, piece.size() - held);
        if (got < 0) {
            problems.addFile(u"cannot be read back: "_s + file.errorString());
            return false;
        }
        const qsizetype size = held + qsizetype(got);
        if (got == 0 && held == 0)
            break;
        if (any)
            *any = true;
        const QByteArrayView bytes(piece.constData(), size);
        const qsizetype whole = got == 0 ? size : wholeCharacters(bytes);
        if (!bytes.first(whole).isValidUtf8()) {
            problems.addFile(u"is not UTF-8"_s);
            return false;
        }
        take(bytes.first(whole));
        if (got == 0)
            break;
        held = size - whole;
        std::memmove(piece.data(), piece.constData() + whole, size_t(held));
    }
    return true;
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
    // Only the fields that are checked are kept.
    CsvReader reader(shape, problems);
    bool any = false;
    if (!readPieces(path, problems, [&reader](QByteArrayView text) { reader.feed(text); }, &any))
        return problems.lines();
    if (!any) {
        problems.addFile(u"is empty: not even the header line"_s);
        return problems.lines();
    }
    reader.finish();
    return problems.lines();
}

QStringList checkVateraFeed(const QString& path, const QString& name, const SplitFeedShape& shape)
{
    Problems problems(name);
    qint64 line = 0;
    const char separator = char(shape.separator.unicode()); // ASCII, as no byte of a longer character is
    const auto record = [&](QByteArrayView text) {
        ++line;
        QList<QByteArrayView> fields;
        qsizetype from = 0;
        while (fields.size() < shape.fields - 1) {
            const qsizetype at = text.indexOf(separator, from);
            if (at < 0)
                break;
            fields.append(text.sliced(from, at - from));
            from = at + 1;
        }
        fields.append(text.sliced(from));
        if (fields.size() != shape.fields) {
            problems.add(line, QString::number(fields.size()) + u" fields, "_s + QString::number(shape.fields)
                                   + u" expected"_s);
            return;
        }
        for (qsizetype i = 0; i + 1 < fields.size(); ++i) {
            if (fields.at(i).contains('\r') || fields.at(i).contains('\n'))
                problems.add(line, u"field "_s + QString::number(i + 1) + u" holds a line break"_s);
        }
        for (const int f : shape.urlFields) {
            const QString url = QString::fromUtf8(fields.value(f));
            if (!isAbsoluteHttpUrl(url))
                problems.add(line, u"field "_s + QString::number(f + 1) + u" is not an absolute http(s) URL: "_s + url);
        }
        for (const int f : shape.priceFields) {
            if (const QString why = priceProblem(QString::fromUtf8(fields.value(f))); !why.isEmpty())
                problems.add(line, u"field "_s + QString::number(f + 1) + u": "_s + why);
        }
    };
    // A record ends at CR LF, wherever a piece ends.
    QByteArray pending;
    const bool read = readPieces(path, problems, [&](QByteArrayView text) {
        pending += text;
        qsizetype from = 0;
        for (qsizetype end; (end = pending.indexOf("\r\n", from)) >= 0; from = end + 2)
            record(QByteArrayView(pending).sliced(from, end - from));
        pending.remove(0, from);
    });
    if (!read)
        return problems.lines();
    if (!pending.isEmpty()) {
        record(pending);
        problems.add(line, u"the last line does not end in CR LF"_s);
    }
    return problems.lines();
}

const QList<XmlFeedKind>& xmlFeedKinds()
{
    static const QList<XmlFeedKind> kinds{
        {XmlFeed::Argep, u"termeklista"_s, u"Árgép feed"_s,
         {u"termek"_s, -1, {u"fotolink"_s, u"termeklink"_s}, {u"ar"_s}, false, XmlFeed::Argep}},
        {XmlFeed::Grando, u"products"_s, u"Grando feed"_s,
         {u"product"_s, -1, {u"page_link"_s, u"image_url"_s}, {u"price"_s, u"discount_price"_s}, false,
          XmlFeed::Grando}},
        {XmlFeed::Heureka, u"SHOP"_s, u"Heureka SK feed"_s,
         {u"SHOPITEM"_s, -1, {u"URL"_s, u"IMGURL"_s, u"IMGURL_ALTERNATIVE"_s}, {u"PRICE_VAT"_s}, true,
          XmlFeed::Heureka}},
    };
    return kinds;
}

const XmlFeedKind& xmlFeedKind(XmlFeed feed)
{
    for (const XmlFeedKind& kind : xmlFeedKinds()) {
        if (kind.feed == feed)
            return kind;
    }
    return xmlFeedKinds().first(); // every feed is in the list
}

const XmlFeedKind* xmlFeedKindByRoot(const QString& root)
{
    for (const XmlFeedKind& kind : xmlFeedKinds()) {
        if (kind.root == root)
            return &kind;
    }
    return nullptr;
}

QString xmlRootElement(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"cannot be read: "_s + file.errorString();
        return {};
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name().toString();
    }
    if (error)
        *error = xml.hasError() ? u"not XML: "_s + xml.errorString() : u"no element"_s;
    return {};
}

namespace {

// The read-back of an XML feed: its items counted, its link and price elements' texts
// checked, as libxml2's parser tells them; line tells where the parser stands.
class XmlReadBack final : public workbook::XmlEvents {
public:
    XmlReadBack(const XmlFeedShape& shape, Problems& problems) : m_shape(shape), m_problems(problems)
    {
        for (const QString& e : shape.urlElements)
            m_urls.append(e.toUtf8());
        for (const QString& e : shape.priceElements)
            m_prices.append(e.toUtf8());
        m_item = shape.item.toUtf8();
    }
    void setLine(std::function<int()> line) { m_lineNow = std::move(line); }

    void startElement(std::string_view name, const workbook::XmlAttributes&) override
    {
        const QByteArrayView n(name.data(), qsizetype(name.size()));
        if (m_collecting) {
            // An element inside a checked one: its text is not a value of its own.
            ++m_nested;
            return;
        }
        if (n == m_item) {
            ++m_items;
            return;
        }
        m_isUrl = m_urls.contains(n);
        m_isPrice = m_prices.contains(n);
        if (m_isUrl || m_isPrice) {
            m_collecting = true;
            m_nested = 0;
            m_element = QString::fromUtf8(n);
            m_line = m_lineNow();
            m_text.truncate(0);
        }
    }

    void endElement(std::string_view) override
    {
        m_lastLine = m_lineNow();
        if (!m_collecting)
            return;
        if (m_nested > 0) {
            --m_nested; // a nested element ends; the checked one is still open
            return;
        }
        m_collecting = false;
        const QString value = QString::fromUtf8(m_text);
        if (m_isUrl && !isAbsoluteHttpUrl(value))
            m_problems.add(m_line, m_element + u" is not an absolute http(s) URL: "_s + value);
        if (m_isPrice) {
            const QString price = m_shape.decimalComma ? QString(value).replace(u',', u'.') : value;
            if (const QString why = priceProblem(price); !why.isEmpty())
                m_problems.add(m_line, m_element + u": "_s + why);
        }
    }

    void text(std::string_view utf8) override
    {
        if (m_collecting && m_nested == 0)
            m_text.append(utf8.data(), qsizetype(utf8.size()));
    }

    qsizetype items() const { return m_items; }
    qint64 lastLine() const { return m_lastLine; }

private:
    const XmlFeedShape& m_shape;
    Problems& m_problems;
    std::function<int()> m_lineNow;
    QByteArray m_item;
    QList<QByteArray> m_urls;
    QList<QByteArray> m_prices;
    qsizetype m_items = 0;
    qint64 m_lastLine = 1; // where the last element ended
    bool m_collecting = false;
    int m_nested = 0; // elements open inside the checked one
    bool m_isUrl = false;
    bool m_isPrice = false;
    QString m_element;
    qint64 m_line = 0;
    QByteArray m_text;
};

} // namespace

QStringList checkXmlFeed(const QString& path, const QString& name, const XmlFeedShape& shape, qsizetype* itemsRead)
{
    if (itemsRead)
        *itemsRead = 0;
    Problems problems(name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problems.addFile(u"cannot be read back: "_s + file.errorString());
        return problems.lines();
    }
    // With a schema, the file is read once: the validator's parse hands its events to
    // the read-back too. Its faults are told only when the read-back found none. A file
    // that is not well-formed is read again without it, and told as that reading tells it.
    std::optional<XmlReadBack> readBack(std::in_place, shape, problems);
    Problems schemaProblems(name);
    SchemaRead read{&*readBack};
    QString failure;
    if (shape.schema) {
        readBack->setLine([&read] { return read.line ? read.line() : 0; });
        failure = validateFeedSchema(
            path, *shape.schema, shape.item,
            [&](const SchemaFault& fault) {
                const QString where = fault.item > 0 ? u"item "_s + QString::number(fault.item) + u": "_s : QString();
                if (fault.line > 0)
                    schemaProblems.add(fault.line, where + fault.message);
                else
                    schemaProblems.addFile(where + fault.message);
            },
            &read);
    }
    if (!read.parsed || read.notWellFormed) {
        // No schema, one that could not be used, or a broken file: the read-back reads
        // on its own.
        problems = Problems(name);
        readBack.emplace(shape, problems);
        workbook::XmlPushReader xml(file, *readBack);
        readBack->setLine([&xml] { return xml.lineNumber(); });
        while (xml.feed()) {
        }
        if (!xml.errorString().isEmpty()) {
            if (itemsRead)
                *itemsRead = readBack->items();
            problems.add(xml.lineNumber(), xml.errorString());
            return problems.lines();
        }
        if (read.notWellFormed)
            problems.addFile(u"the document is not well-formed"_s); // as the validator's parser found
    }
    const qsizetype items = readBack->items();
    if (itemsRead)
        *itemsRead = items;
    if (file.error() != QFileDevice::NoError) {
        problems.addFile(u"cannot be read back: "_s + file.errorString());
        return problems.lines();
    }
    if (shape.items >= 0 && items != shape.items)
        problems.add(readBack->lastLine(), QString::number(items) + u" "_s + shape.item + u" items, "_s
                                                  + QString::number(shape.items) + u" expected (one per product)"_s);
    // A fault the reading found is not told a second time by the schema.
    if (!problems.empty())
        return problems.lines();
    if (!failure.isEmpty())
        schemaProblems.addFile(failure);
    return schemaProblems.lines();
}

QStringList checkWorkbookFeed(const QString& path, const QString& name, const WorkbookFeedShape& shape)
{
    Problems problems(name);
    QString error;
    // Read as a stream, twice: the headings and the row count first, then every row,
    // so that a feed of any size is checked in little memory.
    const std::unique_ptr<workbook::SheetReader> sheet = workbook::SheetReader::open(path, &error);
    workbook::SheetRow headings;
    int lastRow = 0;
    if (sheet) {
        workbook::SheetRow row;
        while (sheet->next(row)) {
            if (row.number == 1)
                headings = row;
            lastRow = row.number;
        }
        error = sheet->error();
    }
    if (!sheet || !error.isEmpty()) {
        problems.addFile(u"cannot be read back: "_s + error);
        return problems.lines();
    }
    for (qsizetype column = 0; column < shape.titles.size(); ++column) {
        if (headings.content(int(column) + 1) != shape.titles.at(column)) {
            problems.add(1, u"column "_s + QString::number(column + 1) + u" is not \""_s + shape.titles.at(column)
                                + u"\""_s);
        }
    }
    const int rows = lastRow - 1;
    if (shape.rows >= 0 && rows != shape.rows)
        problems.addFile(QString::number(rows) + u" product rows instead of "_s + QString::number(shape.rows));
    const auto check = [&](int number, const workbook::SheetRow& row) {
        for (const int column : shape.urlColumns) {
            if (!isAbsoluteHttpUrl(row.content(column + 1)))
                problems.add(number, u"column "_s + QString::number(column + 1) + u" is not an absolute http(s) URL"_s);
        }
        for (const int column : shape.priceColumns) {
            if (const QString why = priceProblem(row.content(column + 1)); !why.isEmpty())
                problems.add(number, u"column "_s + QString::number(column + 1) + u": "_s + why);
        }
    };
    if (!sheet->rewind()) {
        problems.addFile(u"cannot be read back: "_s + sheet->error());
        return problems.lines();
    }
    const workbook::SheetRow empty;
    int next = 2;
    workbook::SheetRow row;
    while (sheet->next(row)) {
        if (row.number < 2)
            continue;
        for (; next < row.number; ++next)
            check(next, empty); // a row with no cell at all
        check(row.number, row);
        next = row.number + 1;
    }
    if (!sheet->error().isEmpty())
        problems.addFile(u"cannot be read back: "_s + sheet->error());
    return problems.lines();
}

} // namespace exporting
