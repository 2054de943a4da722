#include "export/file_lock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace exporting {

namespace {

// Whether the open file is still the one the path names.
bool sameFile(int fd, const QByteArray& path)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

} // namespace

FileLock::Result FileLock::tryLock(const QString& path, Mode mode)
{
    release();
    return attempt(QFile::encodeName(path), mode, true);
}

FileLock::Result FileLock::attempt(const QByteArray& path, Mode mode, bool create)
{
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    // Another round only when the file was removed or replaced between opening and
    // locking it: its holder let go of it meanwhile.
    for (int round = 0; round < 100; ++round) {
        int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
        if (fd < 0 && errno == EACCES) {
            // Another user's lock file: locking it needs no right to write it.
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                errno = EACCES;
        }
        if (fd < 0) {
            m_error = errno;
            return Result::Failed;
        }
        if (::flock(fd, operation) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Result::Busy;
            if (error == EINTR)
                continue;
            m_error = error;
            return Result::Failed;
        }
        if (sameFile(fd, path)) {
            m_fd = fd;
            m_path = path;
            m_mode = mode;
            return Result::Locked;
        }
        ::close(fd);
        if (!create) {
            m_error = ENOENT;
            return Result::Failed;
        }
    }
    return Result::Busy;
}

void FileLock::release()
{
    if (m_fd < 0)
        return;
    if (m_mode == Mode::Exclusive) {
        removeHeld();
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    ::close(m_fd);
    m_fd = -1;
    // The last of those sharing the file removes it: it holds it alone for a moment.
    FileLock alone;
    if (alone.attempt(m_path, Mode::Exclusive, false) == Result::Locked)
        alone.release();
}

void FileLock::removeHeld()
{
    if (sameFile(m_fd, m_path))
        ::unlink(m_path.constData());
}

} // namespace exporting
