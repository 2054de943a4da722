#include "export/export_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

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

// Two runs on the same folder put their sets into place one after the other.
class CommitLock {
public:
    explicit CommitLock(const QString& root) : m_lock(QDir(root).filePath(u".varnoka-export.lock"_s))
    {
        m_lock.setStaleLockTime(0); // a lock of a process that is gone is stale at once
        m_locked = m_lock.tryLock(60000);
    }
    bool locked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

QStringList readJournal(const QString& root)
{
    QFile file(ExportFiles::journalPath(root));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty() || lines.first() != journalHeader)
        return {};
    QStringList targets;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines.at(i).isEmpty())
            targets.append(QDir(root).filePath(QString::fromUtf8(lines.at(i))));
    }
    return targets;
}

bool writeJournal(const QString& root, const QStringList& targets, QStringList& errors)
{
    QSaveFile file(ExportFiles::journalPath(root));
    QByteArray text = journalHeader + '\n';
    for (const QString& target : targets)
        text += QDir(root).relativeFilePath(target).toUtf8() + '\n';
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return true;
    errors.append(file.fileName() + u": "_s + file.errorString());
    return false;
}

} // namespace

ExportFiles::ExportFiles(QString root) : m_root(std::move(root)) {}

ExportFiles::~ExportFiles()
{
    discard();
}

QString ExportFiles::stagingPath(const QString& target)
{
    return beside(target, stagingSuffix);
}

QString ExportFiles::backupPath(const QString& target)
{
    return beside(target, backupSuffix);
}

QString ExportFiles::journalPath(const QString& root)
{
    return QDir(root).filePath(u".varnoka-export-journal"_s);
}

QString ExportFiles::directoryOf(const QString& language) const
{
    return QDir(m_root).filePath(language);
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
    // The temporary file becomes the staging file at commit, never the target itself.
    file.file = std::make_unique<QSaveFile>(stagingPath(path));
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
    return beside(path, wholeSuffix);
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

bool ExportFiles::commit()
{
    // One failed file fails the run: then none replaces its previous version.
    if (!m_errors.isEmpty()) {
        discard();
        return false;
    }
    if (m_files.empty())
        return true;
    const CommitLock lock(m_root);
    if (!lock.locked()) {
        m_errors.append(u"Another export is putting its files into "_s + m_root);
        discard();
        return false;
    }
    recoverLocked(m_root, m_errors, false);

    QStringList targets;
    bool staged = m_errors.isEmpty();
    for (auto& [path, file] : m_files) {
        targets.append(path);
        if (!staged)
            continue;
        if (!file.file) {
            if (!QFileInfo(beside(path, wholeSuffix)).isFile()) {
                m_errors.append(path + u": not written"_s);
                staged = false;
            } else if (!renamePath(beside(path, wholeSuffix), stagingPath(path), m_errors)) {
                staged = false;
            } else {
                // Its writer's private temporary file is readable by its owner only.
                QFile::setPermissions(stagingPath(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                             | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            }
        } else if (!file.file->commit()) {
            m_errors.append(path + u": "_s + file.file->errorString());
            staged = false;
        }
    }
    // Complete files are read back: one that fails its check keeps its previous version.
    if (staged) {
        for (auto& [path, file] : m_files) {
            if (!file.check)
                continue;
            const QStringList problems = file.check(stagingPath(path));
            if (!problems.isEmpty()) {
                m_checkFailures.append(problems);
                QFile::remove(stagingPath(path));
                targets.removeOne(path);
            }
        }
    }
    m_files.clear(); // cancels what was not committed
    if (staged && targets.isEmpty())
        return true;
    // From the journal on, the set goes in whole: here, or by the next run's recover().
    if (!staged || !writeJournal(m_root, targets, m_errors)) {
        for (const QString& target : targets)
            QFile::remove(stagingPath(target));
        return false;
    }
    return replaceAll(targets);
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
        if (!renamePath(stagingPath(target), target, m_errors)) {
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
            QFile::remove(stagingPath(target));
        QFile::remove(journalPath(m_root));
        return false;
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
    const CommitLock lock(root);
    if (!lock.locked()) {
        problems.append(u"Another export is putting its files into "_s + root);
        return {};
    }
    return recoverLocked(root, problems, true);
}

QStringList ExportFiles::recoverLocked(const QString& root, QStringList& problems, bool wholeFilesToo)
{
    QStringList placed;
    const QStringList journal = readJournal(root);
    for (const QString& target : journal) {
        const QString staging = stagingPath(target);
        if (!exists(staging))
            continue; // already in place
        const QString backup = backupPath(target);
        if (isFileLike(target) && !exists(backup) && !renamePath(target, backup, problems))
            continue;
        if (renamePath(staging, target, problems))
            placed.append(target);
    }
    for (const QString& target : journal)
        QFile::remove(backupPath(target));
    QFile::remove(journalPath(root));

    // Staging files of a run that never wrote its journal: that run wrote nothing.
    QStringList patterns{u".*"_s + stagingSuffix, u".*"_s + backupSuffix};
    // A run's own whole files wait beside their targets until its commit.
    if (wholeFilesToo)
        patterns.append(u".*"_s + wholeSuffix);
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
    for (auto& entry : m_files) {
        if (entry.second.file && entry.second.file->isOpen())
            entry.second.file->cancelWriting();
        else if (!entry.second.file)
            QFile::remove(beside(entry.first, wholeSuffix));
    }
    m_files.clear();
}

} // namespace exporting
