#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>

#include "workbook/workbook_reader.h"
#include "workbook/zip_archive.h"

class QXmlStreamAttributes;
class QXmlStreamReader;

// The parts of a workbook package the readers share: the package and its parts'
// budget, relationships, the shared-string table and the cell styles.
namespace workbook {

// Reads the parts of one package: small parts whole, against one budget, so that many
// members that each stay under the limit cannot add up to a bomb either; large parts
// as streams that inflate as they are read.
class Package {
public:
    Package(std::unique_ptr<ZipArchive> zip, const QString& path, const WorkbookLimits& limits)
        : m_zip(std::move(zip)), m_path(path), m_limits(limits)
    {
    }

    bool has(const QString& name) const { return find(name) != nullptr; }

    std::optional<QByteArray> read(const QString& name, QString* error)
    {
        const ZipMember* member = findOrSay(name, error);
        if (!member)
            return std::nullopt;
        const qint64 left = m_limits.maxTotalBytes - m_used;
        const qint64 limit = std::min(m_limits.maxPartBytes, left);
        std::optional<QByteArray> data = m_zip->read(*member, limit, error);
        if (!data)
            return std::nullopt;
        m_used += data->size();
        return data;
    }

    std::unique_ptr<QIODevice> stream(const QString& name, qint64 limit, QString* error)
    {
        const ZipMember* member = findOrSay(name, error);
        if (!member)
            return nullptr;
        return m_zip->openStream(*member, limit, error);
    }

    QString shown() const { return QDir::toNativeSeparators(m_path); }
    const WorkbookLimits& limits() const { return m_limits; }

private:
    const ZipMember* findOrSay(const QString& name, QString* error) const
    {
        const ZipMember* member = find(name);
        if (!member)
            *error = QStringLiteral("%1 is not a workbook: it has no part %2").arg(shown(), name);
        return member;
    }

    // Part names are case-insensitive in a package.
    const ZipMember* find(const QString& name) const
    {
        if (const ZipMember* exact = m_zip->member(name))
            return exact;
        for (const ZipMember& m : m_zip->members())
            if (m.name.compare(name, Qt::CaseInsensitive) == 0)
                return &m;
        return nullptr;
    }

    std::unique_ptr<ZipArchive> m_zip;
    QString m_path;
    WorkbookLimits m_limits;
    qint64 m_used = 0;
};

struct Relationship {
    QString type;
    QString target; // resolved to a part name
};

// The shared-string table, kept as one text and where each item ends: a few bytes an
// item, not an object each.
class SharedStrings {
public:
    qsizetype size() const { return qsizetype(m_ends.size()); }
    QString at(qsizetype index) const
    {
        const quint32 from = index == 0 ? 0 : m_ends[size_t(index - 1)];
        return m_text.mid(from, m_ends[size_t(index)] - from);
    }
    void append(const QString& item)
    {
        m_text += item;
        m_ends.push_back(quint32(m_text.size()));
    }
    qsizetype characters() const { return m_text.size(); }

private:
    QString m_text;
    std::vector<quint32> m_ends;
};

struct CellStyle {
    QString format;
    bool date = false;
};

// The message for a part that is not well-formed XML: the parser's reason and line.
QString damagedXml(const Package& package, const QString& part, const QString& why, int line);

// Why the XML of a part could not be read: the stream's own failure (a limit, damaged
// data) when it has one, else the parser's.
QString xmlError(const Package& package, const QString& part, const QXmlStreamReader& xml);

// The value of the attribute with this local name in any namespace (r:id and the like).
QString namespacedAttribute(const QXmlStreamAttributes& attributes, QStringView localName);

// A part's relationships, keyed by Id; targets resolved against the part's folder.
std::optional<QHash<QString, Relationship>> readRelationships(Package& package, const QString& part,
                                                              bool required, QString* error);

std::optional<QString> relationshipOfType(const QHash<QString, Relationship>& rels, QStringView typeEnd);

bool readSharedStrings(Package& package, const QString& part, SharedStrings& strings, QString* error);

// The number format of every cell style (cellXfs), by style index.
std::optional<QList<CellStyle>> readStyles(Package& package, const QString& part, QString* error);

} // namespace workbook
