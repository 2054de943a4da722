#pragma once

#include <map>
#include <memory>

#include <QSaveFile>
#include <QString>
#include <QStringList>

// The files of one export run. Lines go to a temporary file beside each target as they
// are generated, so a run needs little memory; nothing replaces an existing file until
// the whole run has been generated and commit() renames them all into place. A run
// that fails or is abandoned leaves the previous files untouched.
namespace exporting {

class ExportFiles {
public:
    // root: the export directory; a site's files go to root/<language code>/.
    explicit ExportFiles(QString root);
    ~ExportFiles();

    const QString& root() const { return m_root; }
    QString directoryOf(const QString& language) const;
    // Creates the site's directory with its missing parents; false (with error()) when
    // it cannot be made.
    bool makeDirectory(const QString& language);

    // Whether the file was started in this run.
    bool started(const QString& language, const QString& name) const;
    // Starts the file with its header line unless it was started already.
    void start(const QString& language, const QString& name, const QString& header);
    // A line as the files hold it: UTF-8, ending in CR LF.
    static QByteArray encode(const QString& line);
    // Appends one encoded line to a started file.
    void append(const QString& language, const QString& name, const QByteArray& line);

    // Renames every file into place. False when any file failed to be written or
    // renamed; the failures are in errors().
    bool commit();
    // Drops every temporary file; the previous files stay.
    void discard();

    QStringList errors() const { return m_errors; }
    // Paths of the files written by commit().
    QStringList written() const { return m_written; }
    bool failed() const { return !m_errors.isEmpty(); }

private:
    struct File {
        std::unique_ptr<QSaveFile> file;
        bool failed = false;
    };
    File* find(const QString& language, const QString& name);
    void write(File& file, const QByteArray& bytes);

    QString m_root;
    std::map<QString, File> m_files; // by path, in name order
    QStringList m_errors;
    QStringList m_written;
};

} // namespace exporting
