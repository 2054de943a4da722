#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QSaveFile>
#include <QString>
#include <QStringList>

// The files of one export run. Lines go to a temporary file beside each target as they
// are generated, so a run needs little memory; nothing replaces an existing file until
// the whole run has been generated. commit() then replaces the set as a whole: every
// new file is first made complete under a staging name, a journal beside the site
// folders names the set, and only then do the previous files step aside for the new
// ones. A failure on the way puts every previous file back; a run killed during the
// renames is finished by the next run (recover()). Files of the folder that the run
// did not write are left alone.
namespace exporting {

class ExportFiles {
public:
    // root: the export directory; a site's files go to root/<language code>/.
    explicit ExportFiles(QString root);
    ~ExportFiles();

    const QString& root() const { return m_root; }
    QString directoryOf(const QString& language) const;

    // Whether the file was started in this run.
    bool started(const QString& language, const QString& name) const;
    // Starts the file with its header line unless it was started already; the site's
    // folder is made when missing.
    void start(const QString& language, const QString& name, const QString& header);
    // The same for a file without a header line.
    void startWithoutHeader(const QString& language, const QString& name);
    // A line as the files hold it: UTF-8, ending in CR LF.
    static QByteArray encode(const QString& line);
    // Appends one encoded line to a started file.
    void append(const QString& language, const QString& name, const QByteArray& line);
    // The lines appended to a file so far, its header not counted.
    qsizetype lineCount(const QString& language, const QString& name) const;
    // A file another writer makes whole (a workbook): the path it is to be written to,
    // which joins the set at commit; empty when the site's folder cannot be made.
    QString startWhole(const QString& language, const QString& name);
    // That writer failed: the run's set is not written.
    void failWhole(const QString& language, const QString& name, const QString& error);

    // Reads a started file back once it is complete, before anything is replaced; the
    // problems it returns keep the file out of the set (its previous version stays)
    // and are listed in checkFailures(). The other files go into place.
    using FileCheck = std::function<QStringList(const QString& path)>;
    void setCheck(const QString& language, const QString& name, FileCheck check);
    QStringList checkFailures() const { return m_checkFailures; }
    // Work on a file once it is in place (a converter); run by runPlacedSteps().
    void whenPlaced(const QString& language, const QString& name, std::function<void(const QString& path)> step);
    void runPlacedSteps();

    // Puts every file into place, all or none. False when any file failed to be
    // written or renamed (the failures are in errors()); every previous file is then
    // where it was.
    bool commit();
    // Drops every temporary file; the previous files stay.
    void discard();

    // Finishes a set whose renames were cut short (the journal says which), and drops
    // the staging files of runs that never reached their journal. Returns the paths
    // put into place; problems go to errors.
    static QStringList recover(const QString& root, QStringList* errors = nullptr);

    QStringList errors() const { return m_errors; }
    // Paths of the files written by commit().
    QStringList written() const { return m_written; }
    bool failed() const { return !m_errors.isEmpty(); }

    // The names beside a target during a commit.
    static QString stagingPath(const QString& target);
    static QString backupPath(const QString& target);
    static QString journalPath(const QString& root);

private:
    struct File {
        std::unique_ptr<QSaveFile> file; // null for a file written whole elsewhere
        bool failed = false;
        FileCheck check;
        qsizetype lines = 0; // appended, the header not counted
    };
    File* find(const QString& language, const QString& name);
    // A new file of the run; nullptr when it was started already or cannot be made.
    File* open(const QString& language, const QString& name);
    void write(File& file, const QByteArray& bytes);
    bool replaceAll(const QStringList& targets);
    static QStringList recoverLocked(const QString& root, QStringList& problems, bool wholeFilesToo);

    QString m_root;
    std::map<QString, File> m_files; // by target path, in name order
    QStringList m_errors;
    QStringList m_written;
    QStringList m_checkFailures;
    std::vector<std::pair<QString, std::function<void(const QString&)>>> m_placedSteps;
};

} // namespace exporting
