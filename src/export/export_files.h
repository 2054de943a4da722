#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QFile>
#include <QSaveFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include "export/file_lock.h"

// The files of one export run. Lines go to a temporary file beside each target as they
// are generated, so a run needs little memory; nothing replaces an existing file until
// the whole run has been generated. commit() then replaces the set as a whole: every
// new file is first made complete under a staging name, a journal beside the site
// folders names the set, and only then do the previous files step aside for the new
// ones. A failure on the way puts every previous file back; a run killed during the
// renames is finished by the next run (recover()). Files of the folder that the run
// did not write are left alone.
//
// Runs may go side by side into one folder: the names a run stages under carry a part
// of its own, and the sets go in one after the other, each under the folder's lock
// (flock(2) on .varnoka-export.lock, which the kernel lets go when a run dies). While a
// run makes its files it shares .varnoka-export-runs with the other runs at work, so
// that a starting run sweeps away what killed runs left only when no run is at work.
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
    // Tells the disk to start on everything written so far, without waiting for it (on
    // Linux; nothing elsewhere): called when files are whole, the set's flush to disk at
    // the end then has little left to do.
    void startWritingOut();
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

    // The files a commit replaces that are to be read once it is done (the change list):
    // keep(target) says which. Each new file and the one it replaced are opened before
    // the previous one goes, so they are read after the commit, outside the folder's
    // lock, as the very files of the set (an open file stays readable once it is gone).
    struct Replaced {
        QString target;
        std::unique_ptr<QFile> previous; // null: there was none
        std::unique_ptr<QFile> placed;
    };
    void setKeepReplaced(std::function<bool(const QString& target)> keep) { m_keepReplaced = std::move(keep); }
    std::vector<Replaced> takeReplaced() { return std::exchange(m_replaced, {}); }

    // Puts every file into place, all or none. False when any file failed to be
    // written or renamed (the failures are in errors()); every previous file is then
    // where it was.
    bool commit();
    // Drops every temporary file; the previous files stay.
    void discard();

    // How long commit() waits for another run's set to go in first (60 s).
    void setLockWait(int milliseconds) { m_lockWait = milliseconds; }
    // Called every 50 ms or so while commit() waits for another run: the caller keeps
    // its window going, and may leave by an exception (nothing of the set is staged yet).
    void setWhileWaiting(std::function<void()> waiting) { m_whileWaiting = std::move(waiting); }
    // How many bytes the disk of a folder has free (QStorageInfo; -1: not known).
    using FreeSpace = std::function<qint64(const QString& folder)>;
    void setFreeSpace(FreeSpace measure) { m_freeSpace = std::move(measure); }

    // Finishes a set whose renames were cut short (the journal says which), and drops
    // the staging files of runs that never reached their journal; the files killed runs
    // were still making go once no run is at work. A run putting its set in at the
    // moment finishes a cut-short set itself: then this does nothing. Returns the paths
    // put into place; problems go to errors.
    static QStringList recover(const QString& root, QStringList* errors = nullptr);

    // What a failed set says when the folder's disk lacks room for it: the bytes the
    // set needs against those free there. Empty when they fit (the failure was
    // something else) or the free space is not known (available < 0).
    static QString diskFullMessage(const QString& folder, qint64 needed, qint64 available);

    QStringList errors() const { return m_errors; }
    // Paths of the files written by commit().
    QStringList written() const { return m_written; }
    bool failed() const { return !m_errors.isEmpty(); }

    // The names beside a target: the new file complete (of the run; without one, as
    // earlier versions named it), a whole file while its writer makes it, the previous
    // file during the renames.
    static QString stagingPath(const QString& target, const QString& run = {});
    static QString wholePath(const QString& target, const QString& run);
    static QString backupPath(const QString& target);
    static QString journalPath(const QString& root);
    // The folder's lock: held while a set goes in.
    static QString lockPath(const QString& root);

private:
    struct File {
        std::unique_ptr<QSaveFile> file; // null for a file written whole elsewhere
        bool failed = false;
        FileCheck check;
        qsizetype lines = 0; // appended, the header not counted
        qint64 written = 0;  // bytes handed to the file
        qint64 sent = 0;     // of those, the ones the disk was told to take (see write())
    };
    File* find(const QString& language, const QString& name);
    // A new file of the run; nullptr when it was started already or cannot be made.
    File* open(const QString& language, const QString& name);
    // Before the run's first file: this run is at work in the folder.
    bool claimFolder();
    bool lockFolder(FileLock& folder);
    void write(File& file, const QByteArray& bytes);
    // Tells the disk to start on the bytes written to the file since the last time.
    static void sendToDisk(File& file);
    bool replaceAll(const QStringList& targets);
    // The set is not written: every file of the run goes, and a disk too full for the
    // set is named. staged: targets whose staging file may be there.
    bool failCommit(const QStringList& staged);
    static QStringList recoverLocked(const QString& root, QStringList& problems);

    QString m_root;
    QString m_run;
    FileLock m_atWork; // shared with the other runs at work in the folder
    int m_lockWait = 60000;
    std::function<void()> m_whileWaiting;
    FreeSpace m_freeSpace;
    qint64 m_bytes = 0; // of the set: every line appended (failed ones too), the whole files staged
    std::map<QString, File> m_files; // by target path, in name order
    // find() by site and name, so that a line's file is found without making its path.
    QHash<std::pair<QString, QString>, File*> m_found;
    QStringList m_errors;
    QStringList m_written;
    QStringList m_checkFailures;
    std::vector<std::pair<QString, std::function<void(const QString&)>>> m_placedSteps;
    std::function<bool(const QString&)> m_keepReplaced;
    std::vector<Replaced> m_replaced;
};

} // namespace exporting
