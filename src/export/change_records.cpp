#include "export/change_records.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <QByteArrayView>
#include <QFile>
#include <QHash>
#include <QIODevice>

#include "export/vatera_generators.h"
#include "workbook/workbook_reader.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// Where needle next starts in data, from from on; -1 when it is not there. Found by its
// first byte (a plain byte search), as records are long and the needles' first bytes
// ("~" of "~,~", "]" of "]]>") seldom stand in them otherwise.
qsizetype findBytes(QByteArrayView data, QByteArrayView needle, qsizetype from)
{
    const char* const bytes = data.data();
    const qsizetype size = data.size();
    const qsizetype length = needle.size();
    while (from >= 0 && from + length <= size) {
        const auto* first = static_cast<const char*>(std::memchr(bytes + from, needle.front(), size_t(size - from - length + 1)));
        if (!first)
            return -1;
        const qsizetype at = first - bytes;
        if (std::memcmp(first + 1, needle.data() + 1, size_t(length - 1)) == 0)
            return at;
        from = at + 1;
    }
    return -1;
}

qsizetype storefrontSeparator(QByteArrayView line, qsizetype from)
{
    return findBytes(line, "~,~", from);
}

// Reads a device in large pieces and gives one record's bytes at a time; a record is a
// view into the buffer, valid until the next call.
class RecordReader {
public:
    RecordReader(QIODevice& device, RecordFormat format) : m_device(device), m_format(format) {}

    bool next(QByteArrayView& record) { return m_format == RecordFormat::Xml ? nextElement(record) : nextLine(record); }

private:
    // Appends the next piece, first dropping what lies before keep; false at the end.
    bool fill(qsizetype keep)
    {
        if (m_ended)
            return false;
        m_buffer.remove(0, keep);
        m_pos -= keep;
        m_scan -= keep;
        if (m_item >= 0)
            m_item -= keep;
        constexpr qint64 piece = 4 * 1024 * 1024;
        const qsizetype had = m_buffer.size();
        m_buffer.resize(had + piece);
        const qint64 got = m_device.read(m_buffer.data() + had, piece);
        m_buffer.resize(had + std::max<qint64>(got, 0));
        m_ended = got <= 0;
        return !m_ended;
    }

    // A line (its CR LF or LF cut off). A record goes on past a line break inside a
    // field: in quoted CSV while the quotes so far are odd; in a storefront file until it
    // has as many fields as the header line (a generated text may hold a CR LF).
    bool nextLine(QByteArrayView& record)
    {
        const bool quoted = m_format == RecordFormat::QuotedCsv;
        const bool storefront = m_format == RecordFormat::Storefront;
        for (;;) {
            const qsizetype end = m_buffer.indexOf('\n', m_scan);
            if (end < 0) {
                if (fill(m_pos))
                    continue;
                if (m_pos >= m_buffer.size())
                    return false;
                record = cut(QByteArrayView(m_buffer).sliced(m_pos));
                m_pos = m_scan = m_buffer.size();
                return true;
            }
            const QByteArrayView line = QByteArrayView(m_buffer).sliced(m_scan, end - m_scan);
            m_scan = end + 1;
            if (quoted)
                m_quotes += std::count(line.cbegin(), line.cend(), '"');
            if (storefront)
                m_separators += separators(line);
            if ((quoted && m_quotes % 2 != 0) || (storefront && m_header >= 0 && m_separators < m_header))
                continue;
            record = cut(QByteArrayView(m_buffer).sliced(m_pos, end - m_pos));
            if (m_header < 0)
                m_header = m_separators;
            m_pos = m_scan;
            m_quotes = 0;
            m_separators = 0;
            return true;
        }
    }

    // The "~,~" between two fields of a storefront line.
    static qsizetype separators(QByteArrayView line)
    {
        qsizetype count = 0;
        for (qsizetype at = storefrontSeparator(line, 0); at >= 0; at = storefrontSeparator(line, at + 3))
            ++count;
        return count;
    }

    static QByteArrayView cut(QByteArrayView line)
    {
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return line;
    }

    bool nextElement(QByteArrayView& record);

    QIODevice& m_device;
    const RecordFormat m_format;
    QByteArray m_buffer;
    qsizetype m_pos = 0;  // the record under way starts here
    qsizetype m_scan = 0; // read up to here
    qsizetype m_quotes = 0;
    qsizetype m_separators = 0; // storefront: in the record so far
    qsizetype m_header = -1;    // storefront: in the header line (-1: not read yet)
    int m_depth = 0;       // XML: elements open at m_scan
    qsizetype m_item = -1; // XML: where the open child of the root starts
    bool m_ended = false;
};

enum class Token { Text, Open, Close, Empty, Other };

// The XML token at p (data[p] is '<'): where it ends (past its '>'), or -1 when the
// data ends first.
qsizetype tokenEnd(QByteArrayView data, qsizetype p, Token& token)
{
    const auto past = [&](QByteArrayView closing) {
        const qsizetype at = findBytes(data, closing, p + 1);
        return at < 0 ? qsizetype(-1) : at + closing.size();
    };
    const QByteArrayView rest = data.sliced(p);
    if (rest.size() < 9 && QByteArrayView("<![CDATA[").startsWith(rest))
        return -1;
    token = Token::Other;
    if (rest.startsWith("<![CDATA["))
        return past("]]>");
    if (rest.startsWith("<!--"))
        return past("-->");
    if (rest.startsWith("<?"))
        return past("?>");
    const qsizetype end = past(">");
    if (end < 0 || rest.startsWith("<!"))
        return end;
    token = rest.startsWith("</") ? Token::Close : data.at(end - 2) == '/' ? Token::Empty : Token::Open;
    return end;
}

bool RecordReader::nextElement(QByteArrayView& record)
{
    for (;;) {
        const qsizetype p = m_buffer.indexOf('<', m_scan);
        Token token = Token::Text;
        const qsizetype end = p < 0 ? -1 : tokenEnd(m_buffer, p, token);
        if (end < 0) {
            // The token is read again once there is more; text outside the children of
            // the root is not kept.
            m_scan = p < 0 ? m_buffer.size() : p;
            if (m_item < 0)
                m_pos = m_scan;
            if (!fill(m_item >= 0 ? m_item : m_pos))
                return false;
            continue;
        }
        m_scan = end;
        if (token == Token::Open && ++m_depth == 2) {
            m_item = p;
        } else if ((token == Token::Close && --m_depth == 1 && m_item >= 0)
                   || (token == Token::Empty && m_depth == 1)) {
            const qsizetype start = token == Token::Empty ? p : m_item;
            record = QByteArrayView(m_buffer).sliced(start, end - start);
            m_item = -1;
            m_pos = end;
            return true;
        }
    }
}

size_t fieldHash(QByteArrayView bytes)
{
    const size_t hash = qHash(bytes, size_t(0x9e3779b97f4a7c15ULL));
    return hash == 0 ? 1 : hash; // 0: the field is not there
}

// "a" of a quoted field, the field itself otherwise.
QByteArray unquoted(QByteArrayView field)
{
    if (field.size() < 2 || !field.startsWith('"') || !field.endsWith('"'))
        return field.toByteArray();
    return field.sliced(1, field.size() - 2).toByteArray().replace("\"\"", "\"");
}

// The text an element's content stands for: CDATA sections as they are, entities read.
QByteArray xmlText(QByteArrayView content)
{
    QByteArray text;
    qsizetype i = 0;
    while (i < content.size()) {
        if (content.sliced(i).startsWith("<![CDATA[")) {
            const qsizetype end = findBytes(content, "]]>", i + 9);
            const qsizetype stop = end < 0 ? content.size() : end;
            text += content.sliced(i + 9, stop - i - 9);
            i = end < 0 ? stop : end + 3;
        } else if (content.at(i) == '&') {
            const qsizetype semi = content.indexOf(';', i);
            const QByteArrayView name = semi < 0 ? QByteArrayView() : content.sliced(i + 1, semi - i - 1);
            static const std::pair<const char*, const char*> named[] = {
                {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
            const auto known = std::find_if(std::begin(named), std::end(named),
                                            [&](const auto& e) { return name == QByteArrayView(e.first); });
            if (known != std::end(named)) {
                text += known->second;
            } else if (name.startsWith('#')) {
                const bool hex = name.startsWith("#x");
                const char32_t code = name.sliced(hex ? 2 : 1).toByteArray().toUInt(nullptr, hex ? 16 : 10);
                text += QString::fromUcs4(&code, 1).toUtf8();
            } else {
                text += content.sliced(i, semi < 0 ? content.size() - i : semi + 1 - i);
            }
            i = semi < 0 ? content.size() : semi + 1;
        } else {
            text += content.at(i++);
        }
    }
    return text;
}

// The value of utm_medium in a page address; the address itself when it has none.
QByteArray trackingValue(const QByteArray& address)
{
    const qsizetype at = address.indexOf("utm_medium=");
    if (at < 0)
        return address;
    const qsizetype start = at + 11;
    const qsizetype end = address.indexOf('&', start);
    return QByteArray::fromPercentEncoding(address.mid(start, end < 0 ? -1 : end - start));
}

// The field names of both files in one numbering; a record's hashes are indexed by it.
class FieldNames {
public:
    int id(const QString& name)
    {
        const auto found = m_ids.constFind(name);
        if (found != m_ids.cend())
            return *found;
        m_names.append(name);
        return *m_ids.insert(name, int(m_names.size() - 1));
    }
    QString name(int id) const { return m_names.value(id); }
    int count() const { return int(m_names.size()); }

private:
    QHash<QString, int> m_ids;
    QStringList m_names;
};

// One file's records as their keys and field hashes (dense by field id, 0: absent).
class RecordParser {
public:
    // hashFields false: only the keys are wanted (every field is given the hash 1).
    RecordParser(const ChangeLayout& layout, FieldNames& names, bool hashFields)
        : m_layout(layout), m_names(names), m_keyName(layout.key.toUtf8()), m_hashFields(hashFields)
    {
        if (layout.format == RecordFormat::Semicolon)
            setColumns(layout.columns);
    }

    // Whether parse would give the record (it is not the header line, nor empty),
    // without reading its fields.
    bool isRecord(QByteArrayView record)
    {
        if (record.isEmpty())
            return false;
        if (m_layout.format == RecordFormat::Xml || m_header)
            return true;
        m_header = true;
        return false;
    }

    // False when the record is the header line, or empty.
    bool parse(QByteArrayView record, QByteArray& key, std::vector<size_t>& hashes)
    {
        if (record.isEmpty())
            return false;
        hashes.assign(size_t(m_names.count()), 0);
        if (m_layout.format == RecordFormat::Xml)
            return parseElement(record, key, hashes);
        const QList<QByteArrayView> fields = split(record);
        if (!m_header) {
            m_header = true;
            QStringList columns;
            for (const QByteArrayView field : fields)
                columns.append(QString::fromUtf8(unquoted(field)));
            setColumns(columns);
            return false;
        }
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int id = i < m_columnIds.size() ? m_columnIds.at(i) : m_names.id(u"field "_s + QString::number(i + 1));
            if (size_t(id) >= hashes.size())
                hashes.resize(size_t(id) + 1, 0);
            hashes[size_t(id)] = m_hashFields ? fieldHash(fields.at(i)) : 1;
        }
        const QByteArray value = m_key >= 0 && m_key < fields.size() ? unquoted(fields.at(m_key)) : QByteArray();
        key = m_layout.trackingKey ? trackingValue(value) : value;
        return true;
    }

private:
    void setColumns(const QStringList& columns)
    {
        m_header = true;
        m_columnIds.clear();
        for (const QString& column : columns)
            m_columnIds.append(m_names.id(column));
        m_key = int(columns.indexOf(m_layout.key));
    }

    QList<QByteArrayView> split(QByteArrayView line) const
    {
        QList<QByteArrayView> fields;
        switch (m_layout.format) {
        case RecordFormat::Storefront: {
            // The shop's importer knows no escape: "~,~" always separates two fields.
            if (line.startsWith('~'))
                line = line.sliced(1);
            if (line.endsWith('~'))
                line.chop(1);
            for (qsizetype start = 0;;) {
                const qsizetype end = storefrontSeparator(line, start);
                fields.append(line.sliced(start, (end < 0 ? line.size() : end) - start));
                if (end < 0)
                    return fields;
                start = end + 3;
            }
        }
        case RecordFormat::Semicolon:
            for (qsizetype start = 0;;) {
                const qsizetype end = line.indexOf(';', start);
                fields.append(line.sliced(start, (end < 0 ? line.size() : end) - start));
                if (end < 0)
                    return fields;
                start = end + 1;
            }
        default:
            break;
        }
        // Quoted CSV: a field in quotes ends at a quote that is not doubled.
        qsizetype i = 0;
        for (;;) {
            const qsizetype start = i;
            if (i < line.size() && line.at(i) == '"') {
                for (++i; i < line.size(); ++i) {
                    if (line.at(i) == '"') {
                        if (i + 1 < line.size() && line.at(i + 1) == '"')
                            ++i;
                        else
                            break;
                    }
                }
                i = std::min(i + 1, line.size());
            }
            const qsizetype comma = line.indexOf(',', i);
            const qsizetype end = comma < 0 ? line.size() : comma;
            fields.append(line.sliced(start, end - start));
            if (comma < 0)
                return fields;
            i = comma + 1;
        }
    }

    // The element's children: each a field of its name (the raw bytes of the whole
    // child; children of one name make one field); the key is the key child's text.
    bool parseElement(QByteArrayView element, QByteArray& key, std::vector<size_t>& hashes)
    {
        key.clear();
        int depth = 0; // the element's own start tag makes 1
        qsizetype childStart = -1;
        qsizetype contentStart = -1;
        QByteArrayView childName;
        qsizetype ordinal = 0;
        for (qsizetype p = element.indexOf('<'); p >= 0; p = element.indexOf('<', p)) {
            Token token = Token::Text;
            const qsizetype end = tokenEnd(element, p, token);
            if (end < 0)
                break;
            if (token == Token::Open) {
                if (depth == 1) {
                    childStart = p;
                    contentStart = end;
                    childName = tagName(element.sliced(p + 1, end - p - 1));
                }
                ++depth;
            } else if (token == Token::Empty && depth == 1) {
                addField(tagName(element.sliced(p + 1, end - p - 1)), element.sliced(p, end - p), {}, key, hashes,
                         ordinal++);
            } else if (token == Token::Close && --depth == 1 && childStart >= 0) {
                addField(childName, element.sliced(childStart, end - childStart),
                         element.sliced(contentStart, p - contentStart), key, hashes, ordinal++);
                childStart = -1;
            }
            p = end;
        }
        return true;
    }

    void addField(QByteArrayView name, QByteArrayView bytes, QByteArrayView content, QByteArray& key,
                  std::vector<size_t>& hashes, qsizetype ordinal)
    {
        const size_t id = size_t(childId(ordinal, name));
        if (id >= hashes.size())
            hashes.resize(id + 1, 0);
        const size_t hash = m_hashFields ? fieldHash(bytes) : 1;
        // Children of one name (pictures, parameters) make one field, in their order.
        hashes[id] = hashes[id] == 0 ? hash : (qHashMulti(0, hashes[id], hash) | 1);
        if (name == m_keyName) {
            key = xmlText(content);
            if (m_layout.trackingKey)
                key = trackingValue(key);
        }
    }

    // The field id of the child at ordinal; the products of a feed have their children in
    // one order, so a name is looked up once, not once per product.
    int childId(qsizetype ordinal, QByteArrayView name)
    {
        if (ordinal < qsizetype(m_children.size()) && m_children[size_t(ordinal)].first == name)
            return m_children[size_t(ordinal)].second;
        const int id = m_names.id(QString::fromUtf8(name));
        if (ordinal >= qsizetype(m_children.size()))
            m_children.resize(size_t(ordinal) + 1);
        m_children[size_t(ordinal)] = {name.toByteArray(), id};
        return id;
    }

    static QByteArrayView tagName(QByteArrayView tag)
    {
        qsizetype n = 0;
        while (n < tag.size() && tag.at(n) != ' ' && tag.at(n) != '\t' && tag.at(n) != '\r' && tag.at(n) != '\n'
               && tag.at(n) != '/' && tag.at(n) != '>')
            ++n;
        return tag.first(n);
    }

    const ChangeLayout& m_layout;
    FieldNames& m_names;
    const QByteArray m_keyName;
    const bool m_hashFields;
    std::vector<std::pair<QByteArray, int>> m_children; // XML: by ordinal, the last name seen and its id
    bool m_header = false;
    QList<int> m_columnIds;
    int m_key = -1;
};

// The previous file's products: per key where its hashes start in one flat store.
struct PreviousRecord {
    size_t offset = 0; // counted only: the hash of the whole record
    size_t count = 0;
    bool seen = false;
};

// One hash for a record's fields (absent fields at the end do not count).
size_t recordHash(const std::vector<size_t>& hashes)
{
    size_t end = hashes.size();
    while (end > 0 && hashes[end - 1] == 0)
        --end;
    return qHashRange(hashes.cbegin(), hashes.cbegin() + qsizetype(end));
}

} // namespace

const QList<ChangeLayout>& changeLayouts()
{
    static const QList<ChangeLayout> layouts = [] {
        QStringList vatera = vateraColumns();
        return QList<ChangeLayout>{
            {u"products.csv"_s, RecordFormat::Storefront, u"product_sku"_s},
            {u"no_adatlap_products.csv"_s, RecordFormat::Storefront, u"product_sku"_s},
            {u"arukereso.csv"_s, RecordFormat::QuotedCsv, u"product_url"_s, true},
            {u"argep.xml"_s, RecordFormat::Xml, u"termeklink"_s, true},
            {u"shopmania.csv"_s, RecordFormat::QuotedCsv, u"id"_s},
            {u"olcsobbat.xlsx"_s, RecordFormat::Workbook, u"id"_s},
            {u"grando.xml"_s, RecordFormat::Xml, u"product_id"_s},
            {u"vatera.csv"_s, RecordFormat::Semicolon, u"sajat_termek_azonosito"_s, false, vatera},
            {u"heureka.xml"_s, RecordFormat::Xml, u"ITEM_ID"_s},
        };
    }();
    return layouts;
}

const ChangeLayout* changeLayoutOf(const QString& fileName)
{
    for (const ChangeLayout& layout : changeLayouts()) {
        if (layout.file == fileName)
            return &layout;
    }
    return nullptr;
}

namespace {

using TakeRecord = std::function<void(const QByteArray& key, const std::vector<size_t>& hashes)>;

// The rows of a workbook under its heading row, each as its key and a hash per cell.
// The previous file is already gone from its folder: it is read through the process's
// own open handle.
bool workbookRecords(QIODevice& device, const ChangeLayout& layout, FieldNames& names, bool hashFields,
                     const TakeRecord& take)
{
    const auto* file = qobject_cast<QFile*>(&device);
    if (!file || file->handle() < 0)
        return false;
    QString error;
    const std::unique_ptr<workbook::SheetReader> reader =
        workbook::SheetReader::open(u"/proc/self/fd/"_s + QString::number(file->handle()), &error);
    if (!reader)
        return false;
    workbook::SheetRow row;
    QHash<int, int> columnIds; // sheet column -> field id
    int keyColumn = -1;
    bool headings = false;
    std::vector<size_t> hashes;
    QByteArray key;
    while (reader->next(row)) {
        if (!headings) {
            headings = true;
            for (const workbook::SheetCell& cell : std::as_const(row.cells)) {
                columnIds.insert(cell.column, names.id(cell.content));
                if (cell.content == layout.key)
                    keyColumn = cell.column;
            }
            continue;
        }
        hashes.assign(size_t(names.count()), 0);
        key.clear();
        for (const workbook::SheetCell& cell : std::as_const(row.cells)) {
            auto id = columnIds.constFind(cell.column);
            if (id == columnIds.cend())
                id = columnIds.insert(cell.column, names.id(u"column "_s + QString::number(cell.column)));
            if (size_t(*id) >= hashes.size())
                hashes.resize(size_t(*id) + 1, 0);
            hashes[size_t(*id)] = hashFields ? qHash(cell.content) | 1 : 1;
            if (cell.column == keyColumn)
                key = cell.content.toUtf8();
        }
        take(key, hashes);
    }
    return reader->error().isEmpty();
}

// Every record of a file as its key and field hashes (or only its key: see RecordParser).
void fileRecords(QIODevice& device, const ChangeLayout& layout, FieldNames& names, bool hashFields,
                 const TakeRecord& take)
{
    if (layout.format == RecordFormat::Workbook) {
        workbookRecords(device, layout, names, hashFields, take);
        return;
    }
    RecordReader reader(device, layout.format);
    RecordParser parser(layout, names, hashFields);
    QByteArrayView record;
    QByteArray key;
    std::vector<size_t> hashes;
    while (reader.next(record)) {
        if (parser.parse(record, key, hashes))
            take(key, hashes);
    }
}

// How many records the file has, without reading their fields.
qsizetype countFileRecords(QIODevice& device, const ChangeLayout& layout, FieldNames& names)
{
    qsizetype count = 0;
    if (layout.format == RecordFormat::Workbook) {
        workbookRecords(device, layout, names, false, [&count](const QByteArray&, const std::vector<size_t>&) {
            ++count;
        });
        return count;
    }
    RecordReader reader(device, layout.format);
    RecordParser parser(layout, names, false);
    QByteArrayView record;
    while (reader.next(record)) {
        if (parser.isRecord(record))
            ++count;
    }
    return count;
}

} // namespace

RecordComparison compareFileRecords(const ChangeLayout& layout, QIODevice* previous, QIODevice& placed,
                                    const QString& file, bool keepChanges)
{
    FieldNames names;
    QHash<QByteArray, PreviousRecord> before;
    std::vector<size_t> store;
    if (previous) {
        fileRecords(*previous, layout, names, true, [&](const QByteArray& key, const std::vector<size_t>& hashes) {
            if (!keepChanges) {
                // Whether a product changed needs one hash, not one a field.
                before.insert(key, PreviousRecord{recordHash(hashes), 0});
                return;
            }
            before.insert(key, PreviousRecord{store.size(), hashes.size()});
            store.insert(store.end(), hashes.cbegin(), hashes.cend());
        });
    }
    RecordComparison result;
    if (!previous && !keepChanges) {
        // Nothing to compare with and no change to keep: each record is one added.
        result.counts.added = countFileRecords(placed, layout, names);
        return result;
    }
    // With no previous file every record is added: its fields need no hashes.
    fileRecords(placed, layout, names, previous != nullptr, [&](const QByteArray& key, const std::vector<size_t>& hashes) {
        const auto old = before.find(key);
        if (old == before.end()) {
            ++result.counts.added;
            if (keepChanges)
                result.changes.append({QString::fromUtf8(key), file, ProductChange::Kind::Added, {}, {}});
            return;
        }
        old->seen = true;
        if (!keepChanges) {
            if (recordHash(hashes) != old->offset)
                ++result.counts.changed;
            return;
        }
        QStringList differing;
        for (size_t i = 0; i < std::max(hashes.size(), old->count); ++i) {
            const size_t was = i < old->count ? store[old->offset + i] : 0;
            if ((i < hashes.size() ? hashes[i] : 0) != was)
                differing.append(names.name(int(i)));
        }
        if (differing.isEmpty())
            return;
        ++result.counts.changed;
        result.changes.append({QString::fromUtf8(key), file, ProductChange::Kind::Changed, differing, {}});
    });
    QStringList removed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it->seen)
            continue;
        ++result.counts.removed;
        if (keepChanges)
            removed.append(QString::fromUtf8(it.key()));
    }
    removed.sort();
    for (const QString& gone : std::as_const(removed))
        result.changes.append({gone, file, ProductChange::Kind::Removed, {}, {}});
    return result;
}

} // namespace exporting
