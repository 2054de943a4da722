/*
 * Reads ZIP archives through libzip. open() lists the members with their stored names and claimed
 * sizes, and read(), openStream() and extract() inflate one member under a byte limit counted over
 * the bytes actually produced. read() and extract() share the inflate() template, which pulls 64
 * KiB blocks and passes each to a sink that can end the loop. openStream() instead wraps the open
 * libzip file in a sequential QIODevice that applies the same limit on each read. The archive is
 * opened read-only and discarded on destruction, and isUnsafeName vets member names before they
 * are joined to a directory.
 */
#include "workbook/zip_archive.h"

#include <zip.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace workbook {
namespace {

QString libzipMessage(int code)
{
    zip_error_t error;
    // Turns the bare code that zip_open returned into text; the error is freed once the text is
    // copied.
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(const QString& path, QString* error)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        setError(error, QStringLiteral("%1 cannot be read as a ZIP archive: %2")
                            .arg(QDir::toNativeSeparators(path), libzipMessage(code)));
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<ZipArchive> archive(new ZipArchive);
    archive->m_zip = zip;
    archive->m_path = path;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // Entries that cannot be stat'ed or have no name are left out. index keeps libzip's own
        // numbering, so the list may skip numbers.
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            continue;
        ZipMember member;
        member.index = int(i);
        member.name = QString::fromUtf8(stat.name);
        // -1 marks a size the directory does not give.
        member.size = (stat.valid & ZIP_STAT_SIZE) ? qint64(stat.size) : -1;
        member.compressedSize = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : -1;
        archive->m_members.append(member);
    }
    return archive;
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

const ZipMember* ZipArchive::member(const QString& name) const
{
    for (const ZipMember& m : m_members)
        if (m.name == name)
            return &m;
    return nullptr;
}

template <typename Sink>
bool ZipArchive::inflate(const ZipMember& member, qint64 maxBytes, QString* error, Sink&& sink) const
{
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(member.index), 0);
    if (!file) {
        setError(error, QStringLiteral("%1 in %2 cannot be read: %3")
                            .arg(member.name, QDir::toNativeSeparators(m_path),
                                 QString::fromUtf8(zip_strerror(m_zip))));
        return false;
    }
    char buffer[64 * 1024];
    qint64 total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            setError(error, QStringLiteral("%1 in %2 is damaged: %3")
                                .arg(member.name, QDir::toNativeSeparators(m_path),
                                     QString::fromUtf8(zip_file_strerror(file))));
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // The limit is checked on the running total before a block is passed on, so the sink never
        // gets bytes past maxBytes. With maxBytes 100000, the first 65536-byte block is passed and
        // the second, reaching 131072, fails without being passed.
        total += got;
        if (total > maxBytes) {
            setError(error, QStringLiteral("%1 in %2 inflates to more than %3 bytes; it was not read")
                                .arg(member.name, QDir::toNativeSeparators(m_path))
                                .arg(maxBytes));
            ok = false;
            break;
        }
        // A sink returning false ends the read; the sink sets its own message.
        if (!sink(buffer, got)) {
            ok = false;
            break;
        }
    }
    // The file is closed on every path out of the loop.
    zip_fclose(file);
    return ok;
}

std::optional<QByteArray> ZipArchive::read(const ZipMember& member, qint64 maxBytes, QString* error) const
{
    QByteArray content;
    // The claimed size is only used to reserve memory when it is positive and within the limit.
    if (member.size > 0 && member.size <= maxBytes)
        content.reserve(member.size);
    const bool ok = inflate(member, maxBytes, error, [&](const char* data, qint64 size) {
        // Grown by hand, so that the buffer never takes more than the limit allows
        // (appending alone would double it past the limit).
        const qint64 needed = content.size() + size;
        // Capacity at least doubles but never past maxBytes: with capacity 65536 and 98304 needed,
        // the capacity becomes min(131072, maxBytes).
        if (needed > content.capacity())
            content.reserve(std::min(std::max(needed, qint64(content.capacity()) * 2), maxBytes));
        content.append(data, size);
        return true;
    });
    if (!ok)
        return std::nullopt;
    return content;
}

namespace {

// A member read through libzip as it is asked for.
class MemberStream : public QIODevice {
public:
    MemberStream(zip_file_t* file, QString name, qint64 maxBytes)
        : m_file(file), m_name(std::move(name)), m_maxBytes(maxBytes)
    {
        // The device is open for reading at once, so the caller never opens it.
        QIODevice::open(QIODevice::ReadOnly);
    }
    ~MemberStream() override
    {
        if (m_file)
            zip_fclose(m_file);
    }
    // Sequential: no seeking, and no size to know in advance.
    bool isSequential() const override { return true; }
    // True only once libzip reported the end and QIODevice's own buffer is empty.
    bool atEnd() const override { return m_finished && QIODevice::atEnd(); }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // After the end or a failure, every further read returns 0 or -1 again.
        if (m_finished || !m_file)
            return m_failed ? -1 : 0;
        if (maxSize <= 0)
            return 0; // asked for nothing: says nothing about the end
        const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(maxSize));
        if (got < 0) {
            setErrorString(QStringLiteral("%1 is damaged: %2").arg(m_name, QString::fromUtf8(zip_file_strerror(m_file))));
            return fail();
        }
        if (got == 0) {
            m_finished = true;
            return 0;
        }
        m_total += got;
        // m_total counts every byte returned so far. The read that crosses the limit fails and its
        // bytes are not returned, though earlier reads were.
        if (m_total > m_maxBytes) {
            setErrorString(QStringLiteral("%1 inflates to more than %2 bytes; it was not read").arg(m_name).arg(m_maxBytes));
            return fail();
        }
        return got;
    }
    // The stream is read-only; any write is refused.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    qint64 fail()
    {
        m_failed = true;
        m_finished = true;
        return -1;
    }

    zip_file_t* m_file;
    QString m_name;
    qint64 m_maxBytes;
    qint64 m_total = 0;
    bool m_finished = false;
    bool m_failed = false;
};

} // namespace

std::unique_ptr<QIODevice> ZipArchive::openStream(const ZipMember& member, qint64 maxBytes, QString* error) const
{
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(member.index), 0);
    if (!file) {
        setError(error, QStringLiteral("%1 in %2 cannot be read: %3")
                            .arg(member.name, QDir::toNativeSeparators(m_path), QString::fromUtf8(zip_strerror(m_zip))));
        return nullptr;
    }
    return std::make_unique<MemberStream>(file, QStringLiteral("%1 in %2").arg(member.name, QDir::toNativeSeparators(m_path)),
                                          maxBytes);
}

QString ZipArchive::streamFailure(const QIODevice& stream)
{
    // Any other kind of QIODevice, or a member stream that simply ended, gives an empty string.
    const auto* member = dynamic_cast<const MemberStream*>(&stream);
    return member && member->failed() ? member->errorString() : QString();
}

bool ZipArchive::extract(const ZipMember& member, const QString& destinationFile, qint64 maxBytes,
                         QString* error) const
{
    // QSaveFile writes beside the destination and replaces it only on commit().
    QSaveFile out(destinationFile);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("%1 cannot be written: %2")
                            .arg(QDir::toNativeSeparators(destinationFile), out.errorString()));
        return false;
    }
    const bool ok = inflate(member, maxBytes, error, [&](const char* data, qint64 size) {
        if (out.write(data, size) == size)
            return true;
        setError(error, QStringLiteral("%1 cannot be written: %2")
                            .arg(QDir::toNativeSeparators(destinationFile), out.errorString()));
        return false;
    });
    if (!ok) {
        // Leaves the destination as it was before the call.
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        setError(error, QStringLiteral("%1 cannot be written: %2")
                            .arg(QDir::toNativeSeparators(destinationFile), out.errorString()));
        return false;
    }
    return true;
}

bool ZipArchive::isUnsafeName(const QString& name)
{
    // A backslash anywhere is rejected, not only at the start.
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\') || name.contains(u'\\'))
        return true;
    // Any name whose second character is ':', such as "C:x".
    if (name.size() >= 2 && name.at(1) == u':')
        return true;
    // Only ".." as a whole segment counts: "a/../b" is rejected while "a..b" passes, and "." or
    // empty segments are allowed.
    const QStringList parts = name.split(u'/');
    return parts.contains(QStringLiteral(".."));
}

} // namespace workbook
