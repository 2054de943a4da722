#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

struct zip;

// Read access to a ZIP file (workbooks, suppliers' packed price lists). Sizes in the
// directory are what the archive claims; reading never trusts them and stops at the
// caller's limit, so a crafted member cannot fill memory or the disk.
namespace workbook {

struct ZipMember {
    int index = 0;
    QString name;            // as stored, '/' separated; may hold "..", a drive or a leading '/'
    qint64 size = 0;         // inflated size as claimed
    qint64 compressedSize = 0;
};

class ZipArchive {
public:
    // Opens an existing archive for reading; nullptr with a message when it is not one.
    static std::unique_ptr<ZipArchive> open(const QString& path, QString* error);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const QList<ZipMember>& members() const { return m_members; }
    const ZipMember* member(const QString& name) const;

    // The member's whole content, or nullopt with a message: unreadable, or inflating
    // past maxBytes (counted while inflating).
    std::optional<QByteArray> read(const ZipMember& member, qint64 maxBytes, QString* error) const;
    // The member as a sequential device that inflates as it is read, so that a large
    // part never sits in memory whole; a read past maxBytes fails, and errorString()
    // then names the member and the limit. nullptr with a message when it cannot be opened.
    std::unique_ptr<QIODevice> openStream(const ZipMember& member, qint64 maxBytes, QString* error) const;
    // Why a stream from openStream stopped early (its limit, damaged data); empty when
    // it did not.
    static QString streamFailure(const QIODevice& stream);
    // Writes the member to destinationFile whole or not at all (a partial file is removed).
    bool extract(const ZipMember& member, const QString& destinationFile, qint64 maxBytes,
                 QString* error) const;

    // A name that would leave the destination directory when joined to it: "..",
    // an absolute path, a drive letter or a backslash path.
    static bool isUnsafeName(const QString& name);

private:
    ZipArchive() = default;
    template <typename Sink>
    bool inflate(const ZipMember& member, qint64 maxBytes, QString* error, Sink&& sink) const;

    ::zip* m_zip = nullptr;
    QString m_path;
    QList<ZipMember> m_members;
};

} // namespace workbook
