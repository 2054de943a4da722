#include "export/export_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QThread>

#include "export/side_by_side.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

const QString stagingSuffix = u".varnoka-new"_s;
const QString backupSuffix = u".varnoka-old"_s;
const QString wholeSuffix = u".varnoka-whole"_s; // a file another writer makes whole
const QByteArray journalHeader = "varnoka export set";

QString beside(const QString& target, const QString& suffix)
{
    const QFileInfo info(target);
    return info.dir().filePath(u'.' + info.fileName() + suffix);
}

// The run's own part before a suffix: ".products.csv.<run>.varnoka-new".
QString ofRun(const QString& run, const QString& suffix)
{
    if (run.isEmpty())
        return suffix;
    return u'.' + run + suffix;
}

// Shared by every run making its files in the folder (see ExportFiles).
QString atWorkPath(const QString& root)
{
    return QDir(root).filePath(u".varnoka-export-runs"_s);
}

// What a failed system call on a path says; a full disk in so many words.
QString systemError(const QString& path, int error)
{
    const QString why = QString::fromLocal8Bit(std::strerror(error));
    if (error == ENOSPC || error == EDQUOT)
        return path + u": the disk is full ("_s + why + u')';
    return path + u": "_s + why;
}

QString anotherExport(const QString& root)
{
    return u"Another export is putting its files into "_s + root;
}

// rename(2): atomic, and it replaces what it may replace (QFile::rename never does).
bool renamePath(const QString& from, const QString& to, QStringList& errors)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    errors.append(to + u": "_s + QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// A site's files all go to its folder: a folder that cannot be made is one failure,
// told once however many of its files were started.
void appendOnce(QStringList& errors, const QString& error)
{
    if (!errors.contains(error))
        errors.append(error);
}

bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// A previous file steps aside only when it is a file: a folder of that name stays and
// the new file cannot take its place.
bool isFileLike(const QString& path)
{
    const QFileInfo info(path);
    return info.isSymLink() || info.isFile();
}

qint64 freeSpaceOf(const QString& folder)
{
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

// "512 bytes", "1.5 KB", "2.9 MB", "5.0 GB".
QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + u" bytes"_s;
    const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QString::number(value, 'f', 1) + u' ' + QLatin1StringView(units[unit]);
}

// A target and the staging file its new version waits in.
using Staged = std::pair<QString, QString>;

QList<Staged> readJournal(const QString& root)
{
    QFile file(ExportFiles::journalPath(root));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != journalHeader)
        return {};
    const QDir dir(root);
    QList<Staged> set;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            continue;
        // "target<TAB>staging file"; a set of an earlier version names its targets only.
        const QList<QByteArray> fields = lines.at(i).split('\t');
        const QString target = dir.filePath(QString::fromUtf8(fields.at(0)));
        set.append({target, fields.size() > 1 ? dir.filePath(QString::fromUtf8(fields.at(1)))
                                              : ExportFiles::stagingPath(target)});
    }
    return set;
}

bool writeJournal(const QString& root, const QStringList& targets, const QString& run, QStringList& errors)
{
    QSaveFile file(ExportFiles::journalPath(root));
    const QDir dir(root);
    QByteArray text = journalHeader + '\n';
    for (const QString& target : targets) {
        text += dir.relativeFilePath(target).toUtf8() + '\t'
            + dir.relativeFilePath(ExportFiles::stagingPath(target, run)).toUtf8() + '\n';
    }
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    errors.append(file.fileName() + u": "_s + file.errorString());
    return false;
}

} // namespace

ExportFiles::ExportFiles(QString root)
    : m_root(std::move(root)),
      m_run(QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0'))
{
}

ExportFiles::~ExportFiles()
{
    discard();
}

QString ExportFiles::stagingPath(const QString& target, const QString& run)
{
    return beside(target, ofRun(run, stagingSuffix));
}

QString ExportFiles::wholePath(const QString& target, const QString& run)
{
    return beside(target, ofRun(run, wholeSuffix));
}

QString ExportFiles::backupPath(const QString& target)
{
    return beside(target, backupSuffix);
}

QString ExportFiles::journalPath(const QString& root)
{
    return QDir(root).filePath(u".varnoka-export-journal"_s);
}

QString ExportFiles::lockPath(const QString& root)
{
    return QDir(root).filePath(u".varnoka-export.lock"_s);
}

QString ExportFiles::diskFullMessage(const QString& folder, qint64 needed, qint64 available)
{
    if (available < 0 || needed <= available)
        return {};
    return u"The disk is full: the export files need at least "_s + sizeText(needed) + u" in "_s
        + QDir::toNativeSeparators(folder) + u"; free there: "_s + sizeText(available);
}

QString ExportFiles::directoryOf(const QString& language) const
{
    return QDir(m_root).filePath(language);
}

ExportFiles::File* ExportFiles::find(const QString& language, const QString& name)
{
    if (File* file = m_found.value({language, name}))
        return file;
    const auto found = m_files.find(QDir(directoryOf(language)).filePath(name));
    if (found == m_files.end())
        return nullptr;
    m_found.insert({language, name}, &found->second); // a map's entries stay where they are
    return &found->second;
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

void ExportFiles::sendToDisk(File& file)
{
#ifdef Q_OS_LINUX
    if (file.written > file.sent && file.file && file.file->isOpen() && file.file->flush()
        && file.file->handle() >= 0) {
        ::sync_file_range(file.file->handle(), file.sent, file.written - file.sent, SYNC_FILE_RANGE_WRITE);
        file.sent = file.written;
    }
#else
    Q_UNUSED(file);
#endif
}

void ExportFiles::startWritingOut()
{
    for (auto& [path, file] : m_files) {
        if (!file.failed)
            sendToDisk(file);
    }
}

void ExportFiles::write(File& file, const QByteArray& bytes)
{
    // Counted after a failure too: a full disk is told with what the whole set needs.
    m_bytes += bytes.size();
    if (file.failed)
        return;
    if (file.file->write(bytes) != bytes.size()) {
        file.failed = true;
        m_errors.append(file.file->fileName() + u": "_s + file.file->errorString());
        return;
    }
    file.written += bytes.size();
    // The disk is told to start on what is written every 32 MB: it writes while the run
    // goes on.
    constexpr qint64 stride = 32 * 1024 * 1024;
    if (file.written - file.sent >= stride)
        sendToDisk(file);
}

bool ExportFiles::claimFolder()
{
    if (m_atWork.locked())
        return true;
    // Held exclusively only by a starting run sweeping up after killed ones, briefly.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (m_atWork.tryLock(atWorkPath(m_root), FileLock::Mode::Shared)) {
        case FileLock::Result::Locked:
            return true;
        case FileLock::Result::Failed:
            appendOnce(m_errors, systemError(atWorkPath(m_root), m_atWork.error()));
            return false;
        case FileLock::Result::Busy:
            break;
        }
        if (waited.elapsed() >= m_lockWait) {
            appendOnce(m_errors, anotherExport(m_root));
            return false;
        }
        QThread::msleep(20);
    }
}

ExportFiles::File* ExportFiles::open(const QString& language, const QString& name)
{
    const QString path = QDir(directoryOf(language)).filePath(name);
    if (m_files.contains(path))
        return nullptr;
    File& file = m_files[path];
    // A site's folder is made with its first file: a site with nothing to write gets none.
    if (!QDir().mkpath(directoryOf(language))) {
        file.failed = true;
        appendOnce(m_errors, u"Cannot create the directory "_s + directoryOf(language));
        return nullptr;
    }
    if (!claimFolder()) {
        file.failed = true;
        return nullptr;
    }
    // The temporary file becomes the staging file at commit, never the target itself.
    file.file = std::make_unique<QSaveFile>(stagingPath(path, m_run));
    if (!file.file->open(QIODevice::WriteOnly)) {
        file.failed = true;
        m_errors.append(path + u": "_s + file.file->errorString());
        return nullptr;
    }
    return &file;
}

void ExportFiles::start(const QString& language, const QString& name, const QString& header)
{
    if (File* file = open(language, name))
        write(*file, encode(header));
}

void ExportFiles::startWithoutHeader(const QString& language, const QString& name)
{
    open(language, name);
}

void ExportFiles::append(const QString& language, const QString& name, const QByteArray& line)
{
    if (File* file = find(language, name)) {
        write(*file, line);
        ++file->lines;
    }
}

qsizetype ExportFiles::lineCount(const QString& language, const QString& name) const
{
    const auto found = m_files.find(QDir(directoryOf(language)).filePath(name));
    return found == m_files.end() ? 0 : found->second.lines;
}

QString ExportFiles::startWhole(const QString& language, const QString& name)
{
    const QString path = QDir(directoryOf(language)).filePath(name);
    File& file = m_files[path];
    if (!QDir().mkpath(directoryOf(language))) {
        file.failed = true;
        appendOnce(m_errors, u"Cannot create the directory "_s + directoryOf(language));
        return {};
    }
    if (!claimFolder()) {
        file.failed = true;
        return {};
    }
    return wholePath(path, m_run);
}

void ExportFiles::failWhole(const QString& language, const QString& name, const QString& error)
{
    if (File* file = find(language, name))
        file->failed = true;
    m_errors.append(QDir(directoryOf(language)).filePath(name) + u": "_s + error);
}

void ExportFiles::setCheck(const QString& language, const QString& name, FileCheck check)
{
    if (File* file = find(language, name))
        file->check = std::move(check);
}

void ExportFiles::whenPlaced(const QString& language, const QString& name,
                             std::function<void(const QString& path)> step)
{
    m_placedSteps.emplace_back(QDir(directoryOf(language)).filePath(name), std::move(step));
}

void ExportFiles::runPlacedSteps()
{
    auto steps = std::exchange(m_placedSteps, {});
    for (const auto& [target, step] : steps) {
        if (m_written.contains(target))
            step(target);
    }
}

bool ExportFiles::lockFolder(FileLock& folder)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        switch (folder.tryLock(lockPath(m_root))) {
        case FileLock::Result::Locked:
            return true;
        case FileLock::Result::Failed:
            m_errors.append(systemError(lockPath(m_root), folder.error()));
            return false;
        case FileLock::Result::Busy:
            break;
        }
        if (waited.elapsed() >= m_lockWait) {
            m_errors.append(anotherExport(m_root));
            return false;
        }
        if (m_whileWaiting)
            m_whileWaiting();
        QThread::msleep(50);
    }
}

bool ExportFiles::commit()
{
    // One failed file fails the run: then none replaces its previous version.
    if (!m_errors.isEmpty())
        return failCommit({});
    if (m_files.empty())
        return true;
    // Another run's set goes in first; meanwhile nothing of this one is staged.
    FileLock folder;
    if (!lockFolder(folder))
        return failCommit({});
    recoverLocked(m_root, m_errors);

    QStringList targets;
    bool staged = m_errors.isEmpty();
    for (auto& [path, file] : m_files) {
        targets.append(path);
        if (!staged)
            continue;
        const QString staging = stagingPath(path, m_run);
        if (!file.file) {
            const QString whole = wholePath(path, m_run);
            if (!QFileInfo(whole).isFile()) {
                m_errors.append(path + u": not written"_s);
                staged = false;
            } else {
                m_bytes += QFileInfo(whole).size();
                if (!renamePath(whole, staging, m_errors)) {
                    staged = false;
                } else {
                    // Its writer's private temporary file is readable by its owner only.
                    QFile::setPermissions(staging, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ReadGroup | QFileDevice::ReadOther);
                }
            }
        } else if (!file.file->commit()) {
            m_errors.append(path + u": "_s + file.file->errorString());
            staged = false;
        }
    }
    if (!staged)
        return failCommit(targets);
    // Complete files are read back: one that fails its check keeps its previous version.
    // Each check reads its own file alone, so they run side by side; what they find is
    // told in the files' order.
    std::vector<std::pair<QString, FileCheck*>> checks;
    for (auto& [path, file] : m_files) {
        if (file.check)
            checks.emplace_back(path, &file.check);
    }
    std::vector<QStringList> found(checks.size());
    sideBySide(
        checks.size(), [&](size_t i) { return QFileInfo(stagingPath(checks[i].first, m_run)).size(); },
        [&](size_t i) {
            try {
                found[i] = (*checks[i].second)(stagingPath(checks[i].first, m_run));
            } catch (const std::exception& error) {
                found[i] = {checks[i].first + u": could not be checked: "_s + QString::fromLocal8Bit(error.what())};
            }
        });
    for (size_t i = 0; i < checks.size(); ++i) {
        if (found[i].isEmpty())
            continue;
        m_checkFailures.append(found[i]);
        QFile::remove(stagingPath(checks[i].first, m_run));
        targets.removeOne(checks[i].first);
    }
    m_files.clear();
    m_found.clear();
    if (targets.isEmpty()) {
        m_atWork.release();
        return true;
    }
    // From the journal on, the set goes in whole: here, or by the next run's recover().
    if (!writeJournal(m_root, targets, m_run, m_errors))
        return failCommit(targets);
    const bool replaced = replaceAll(targets);
    m_atWork.release();
    return replaced;
}

bool ExportFiles::failCommit(const QStringList& staged)
{
    discard();
    for (const QString& target : staged)
        QFile::remove(stagingPath(target, m_run));
    // With the run's files gone, the free space is what the set had to fit in. A write
    // that failed for want of room says little ("No space left on device", or nothing
    // at all when only the final flush failed): the set's size and the room say it all.
    const qint64 available = m_freeSpace ? m_freeSpace(m_root) : freeSpaceOf(m_root);
    if (const QString full = diskFullMessage(m_root, m_bytes, available); !full.isEmpty())
        m_errors = QStringList{full};
    return false;
}

bool ExportFiles::replaceAll(const QStringList& targets)
{
    QStringList moved;   // targets whose new file is in place
    QStringList stepped; // targets whose previous file is at its backup name
    bool ok = true;
    for (const QString& target : targets) {
        const QString backup = backupPath(target);
        if (isFileLike(target)) {
            QFile::remove(backup);
            if (!renamePath(target, backup, m_errors)) {
                ok = false;
                break;
            }
            stepped.append(target);
        }
        if (!renamePath(stagingPath(target, m_run), target, m_errors)) {
            ok = false;
            break;
        }
        moved.append(target);
    }
    if (!ok) {
        // Every previous file back where it was; a target that had none is removed.
        for (const QString& target : moved)
            QFile::remove(target);
        for (const QString& target : stepped)
            renamePath(backupPath(target), target, m_errors);
        for (const QString& target : targets)
            QFile::remove(stagingPath(target, m_run));
        QFile::remove(journalPath(m_root));
        return false;
    }
    if (m_keepReplaced) {
        for (const QString& target : targets) {
            if (!m_keepReplaced(target))
                continue;
            Replaced kept{target, nullptr, std::make_unique<QFile>(target)};
            if (stepped.contains(target))
                kept.previous = std::make_unique<QFile>(backupPath(target));
            // A file that cannot be opened is not compared; the set is in place all the same.
            if (kept.placed->open(QIODevice::ReadOnly | QIODevice::Unbuffered)
                && (!kept.previous || kept.previous->open(QIODevice::ReadOnly | QIODevice::Unbuffered)))
                m_replaced.push_back(std::move(kept));
        }
    }
    for (const QString& target : stepped)
        QFile::remove(backupPath(target));
    QFile::remove(journalPath(m_root));
    m_written = targets;
    return true;
}

QStringList ExportFiles::recover(const QString& root, QStringList* errors)
{
    QStringList ignored;
    QStringList& problems = errors ? *errors : ignored;
    if (!QFileInfo(root).isDir())
        return {};
    FileLock folder;
    switch (folder.tryLock(lockPath(root))) {
    case FileLock::Result::Locked:
        return recoverLocked(root, problems);
    case FileLock::Result::Busy:
        return {}; // the run holding the folder finishes a cut-short set before its own
    case FileLock::Result::Failed:
        problems.append(systemError(lockPath(root), folder.error()));
        return {};
    }
    return {};
}

QStringList ExportFiles::recoverLocked(const QString& root, QStringList& problems)
{
    QStringList placed;
    const QList<Staged> journal = readJournal(root);
    for (const auto& [target, staging] : journal) {
        if (!exists(staging))
            continue; // already in place
        const QString backup = backupPath(target);
        if (isFileLike(target) && !exists(backup) && !renamePath(target, backup, problems))
            continue;
        if (renamePath(staging, target, problems))
            placed.append(target);
    }
    for (const Staged& entry : journal)
        QFile::remove(backupPath(entry.first));
    QFile::remove(journalPath(root));

    // Staging and backup files are made only under the folder's lock: found now, their
    // run stopped before its journal, and wrote nothing.
    QStringList patterns{u".*"_s + stagingSuffix, u".*"_s + backupSuffix};
    // The files a run is still making (temporary and whole files) are its own while it
    // is at work: those of killed runs go once no run is.
    FileLock atWork;
    if (atWork.tryLock(atWorkPath(root)) == FileLock::Result::Locked)
        patterns << u".*"_s + stagingSuffix + u".*"_s << u".*"_s + wholeSuffix + u"*"_s;
    QDirIterator it(root, patterns, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(backupSuffix)) {
            // A previous file whose run stopped before its journal: it belongs back.
            const QFileInfo info(path);
            const QString target = info.dir().filePath(info.fileName().mid(1).chopped(backupSuffix.size()));
            if (!exists(target))
                renamePath(path, target, problems);
            else
                QFile::remove(path);
        } else {
            QFile::remove(path);
        }
    }
    return placed;
}

void ExportFiles::discard()
{
    for (auto& [path, file] : m_files) {
        if (file.file && file.file->isOpen())
            file.file->cancelWriting();
        else if (!file.file)
            QFile::remove(wholePath(path, m_run));
    }
    m_files.clear();
    m_found.clear();
    m_atWork.release();
}

} // namespace exporting
