#include "export/export_files.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace exporting {

ExportFiles::ExportFiles(QString root) : m_root(std::move(root)) {}

ExportFiles::~ExportFiles()
{
    discard();
}

QString ExportFiles::directoryOf(const QString& language) const
{
    return QDir(m_root).filePath(language);
}

bool ExportFiles::makeDirectory(const QString& language)
{
    const QString dir = directoryOf(language);
    if (QDir().mkpath(dir))
        return true;
    m_errors.append(u"Cannot create the directory "_s + dir);
    return false;
}

ExportFiles::File* ExportFiles::find(const QString& language, const QString& name)
{
    const auto found = m_files.find(QDir(directoryOf(language)).filePath(name));
    return found == m_files.end() ? nullptr : &found->second;
}

bool ExportFiles::started(const QString& language, const QString& name) const
{
    return m_files.contains(QDir(directoryOf(language)).filePath(name));
}

QByteArray ExportFiles::encode(const QString& line)
{
    QByteArray bytes = line.toUtf8();
    bytes += "\r\n";
    return bytes;
}

void ExportFiles::write(File& file, const QByteArray& bytes)
{
    if (file.failed)
        return;
    if (file.file->write(bytes) != bytes.size()) {
        file.failed = true;
        m_errors.append(file.file->fileName() + u": "_s + file.file->errorString());
    }
}

void ExportFiles::start(const QString& language, const QString& name, const QString& header)
{
    const QString path = QDir(directoryOf(language)).filePath(name);
    if (m_files.contains(path))
        return;
    File& file = m_files[path];
    file.file = std::make_unique<QSaveFile>(path);
    if (!file.file->open(QIODevice::WriteOnly)) {
        file.failed = true;
        m_errors.append(path + u": "_s + file.file->errorString());
        return;
    }
    write(file, encode(header));
}

void ExportFiles::append(const QString& language, const QString& name, const QByteArray& line)
{
    if (File* file = find(language, name))
        write(*file, line);
}

bool ExportFiles::commit()
{
    // One failed file fails the run: then none replaces its previous version.
    if (!m_errors.isEmpty()) {
        discard();
        return false;
    }
    for (auto& [path, file] : m_files) {
        if (file.file->commit())
            m_written.append(path);
        else
            m_errors.append(path + u": "_s + file.file->errorString());
    }
    m_files.clear();
    return m_errors.isEmpty();
}

void ExportFiles::discard()
{
    for (auto& entry : m_files) {
        if (entry.second.file && entry.second.file->isOpen())
            entry.second.file->cancelWriting();
    }
    m_files.clear();
}

} // namespace exporting
