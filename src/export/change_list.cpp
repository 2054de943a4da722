#include "export/change_list.h"

#include <algorithm>

#include <QByteArrayView>
#include <QFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// Reads a file line by line (CR LF or LF) in large pieces, without holding it; each
// line is given as bytes, valid until the next.
template <typename Visit>
bool forEachLine(const QString& path, Visit visit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    constexpr qint64 piece = 4 * 1024 * 1024;
    QByteArray pending;
    QByteArray buffer(piece, Qt::Uninitialized);
    const auto give = [&visit](QByteArrayView line) {
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        visit(line);
    };
    for (;;) {
        const qint64 got = file.read(buffer.data(), piece);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        QByteArrayView data(buffer.constData(), got);
        qsizetype start = 0;
        for (;;) {
            const qsizetype end = data.indexOf('\n', start);
            if (end < 0)
                break;
            if (pending.isEmpty()) {
                give(data.sliced(start, end - start));
            } else {
                pending.append(data.sliced(start, end - start));
                give(pending);
                pending.clear();
            }
            start = end + 1;
        }
        pending.append(data.sliced(start));
    }
    if (!pending.isEmpty())
        give(pending);
    return true;
}

// The fields of a storefront line, as bytes: "~a~,~b~" gives a and b (the shop's
// importer knows no escape, so "~,~" always separates two fields).
QList<QByteArrayView> fieldsOf(QByteArrayView line)
{
    if (line.startsWith('~'))
        line = line.sliced(1);
    if (line.endsWith('~'))
        line.chop(1);
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = line.indexOf("~,~", start);
        if (end < 0) {
            fields.append(line.sliced(start));
            return fields;
        }
        fields.append(line.sliced(start, end - start));
        start = end + 3;
    }
}

std::vector<size_t> fieldHashes(const QList<QByteArrayView>& fields)
{
    std::vector<size_t> hashes;
    hashes.reserve(size_t(fields.size()));
    for (const QByteArrayView f : fields)
        hashes.push_back(qHash(f, size_t(0x9e3779b97f4a7c15ULL)));
    return hashes;
}

QStringList texts(const QList<QByteArrayView>& fields)
{
    QStringList out;
    out.reserve(fields.size());
    for (const QByteArrayView f : fields)
        out.append(QString::fromUtf8(f));
    return out;
}

} // namespace

struct ChangeComparison {
    static const QHash<QString, std::vector<size_t>>& lines(const FileSnapshot& s) { return s.m_lines; }
    static QHash<QString, std::vector<size_t>>& lines(FileSnapshot& s) { return s.m_lines; }
    static QStringList& header(FileSnapshot& s) { return s.m_header; }
};

std::optional<FileSnapshot> FileSnapshot::read(const QString& path)
{
    FileSnapshot snapshot;
    bool first = true;
    const bool read = forEachLine(path, [&](QByteArrayView line) {
        const QList<QByteArrayView> fields = fieldsOf(line);
        if (first) {
            snapshot.m_header = texts(fields);
            first = false;
        } else if (!line.isEmpty()) {
            snapshot.m_lines.insert(QString::fromUtf8(fields.first()), fieldHashes(fields));
        }
    });
    if (!read)
        return std::nullopt;
    return snapshot;
}

QString changeKindText(ProductChange::Kind kind)
{
    switch (kind) {
    case ProductChange::Kind::Added:
        return u"added"_s;
    case ProductChange::Kind::Removed:
        return u"removed"_s;
    case ProductChange::Kind::Changed:
        break;
    }
    return u"changed"_s;
}

QList<ProductChange> compareFile(const std::optional<FileSnapshot>& before, const QString& path,
                                 const QString& file)
{
    QList<ProductChange> changes;
    QSet<QString> seen;
    QStringList header;
    bool first = true;
    forEachLine(path, [&](QByteArrayView line) {
        const QList<QByteArrayView> fields = fieldsOf(line);
        if (first) {
            header = texts(fields);
            first = false;
            return;
        }
        if (line.isEmpty())
            return;
        const QString key = QString::fromUtf8(fields.first());
        seen.insert(key);
        const auto old = before ? ChangeComparison::lines(*before).constFind(key)
                                : QHash<QString, std::vector<size_t>>::const_iterator();
        if (!before || old == ChangeComparison::lines(*before).cend()) {
            changes.append({key, file, ProductChange::Kind::Added, {}});
            return;
        }
        const std::vector<size_t> now = fieldHashes(fields);
        if (now == *old)
            return;
        QStringList differing;
        for (size_t i = 0; i < std::max(now.size(), old->size()); ++i) {
            if (i >= now.size() || i >= old->size() || now[i] != (*old)[i])
                differing.append(header.value(qsizetype(i), u"field "_s + QString::number(i + 1)));
        }
        changes.append({key, file, ProductChange::Kind::Changed, differing});
    });
    if (before) {
        QStringList removed;
        for (auto it = ChangeComparison::lines(*before).cbegin(); it != ChangeComparison::lines(*before).cend(); ++it) {
            if (!seen.contains(it.key()))
                removed.append(it.key());
        }
        removed.sort();
        for (const QString& key : std::as_const(removed))
            changes.append({key, file, ProductChange::Kind::Removed, {}});
    }
    return changes;
}

QStringList changeSummary(const QStringList& files, const QList<ProductChange>& changes)
{
    if (changes.isEmpty())
        return {u"No product changed in the files this run replaced."_s};
    QStringList lines;
    for (const QString& file : files) {
        int counts[3] = {0, 0, 0};
        for (const ProductChange& c : changes) {
            if (c.file == file)
                ++counts[int(c.kind)];
        }
        lines.append(file + u": "_s + QString::number(counts[0]) + u" added, "_s + QString::number(counts[1])
                     + u" removed, "_s + QString::number(counts[2]) + u" changed"_s);
    }
    return lines;
}

} // namespace exporting
