#include "export/change_list.h"

#include <algorithm>

#include <QFile>
#include <QSet>

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// Reads a file line by line (CR LF or LF), without holding it.
template <typename Visit>
bool forEachLine(const QString& path, Visit visit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        visit(QString::fromUtf8(line));
    }
    return true;
}

std::vector<size_t> fieldHashes(const QStringList& fields)
{
    std::vector<size_t> hashes;
    hashes.reserve(size_t(fields.size()));
    for (const QString& f : fields)
        hashes.push_back(qHash(f, size_t(0x9e3779b97f4a7c15ULL)));
    return hashes;
}

} // namespace

QStringList storefrontFields(const QString& line)
{
    QString inner = line;
    if (inner.startsWith(u'~'))
        inner.remove(0, 1);
    if (inner.endsWith(u'~'))
        inner.chop(1);
    return inner.split(u"~,~"_s);
}

struct ChangeComparison {
    static const QHash<QString, std::vector<size_t>>& lines(const FileSnapshot& s) { return s.m_lines; }
    static QHash<QString, std::vector<size_t>>& lines(FileSnapshot& s) { return s.m_lines; }
    static QStringList& header(FileSnapshot& s) { return s.m_header; }
};

std::optional<FileSnapshot> FileSnapshot::read(const QString& path)
{
    FileSnapshot snapshot;
    bool first = true;
    const bool read = forEachLine(path, [&](const QString& line) {
        const QStringList fields = storefrontFields(line);
        if (first) {
            snapshot.m_header = fields;
            first = false;
        } else if (!line.isEmpty()) {
            snapshot.m_lines.insert(fields.first(), fieldHashes(fields));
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
    forEachLine(path, [&](const QString& line) {
        const QStringList fields = storefrontFields(line);
        if (first) {
            header = fields;
            first = false;
            return;
        }
        if (line.isEmpty())
            return;
        const QString& key = fields.first();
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
