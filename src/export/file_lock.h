#pragma once

#include <QByteArray>
#include <QString>

namespace exporting {

// A lock the kernel keeps for an open file (flock(2)): it goes with the process that
// holds it, so a lock file left behind by a killed run holds nobody up, whatever it
// contains. The last holder removes the file as it lets go; one who locked the file
// meanwhile finds it gone or replaced and starts again on the file there now.
class FileLock {
public:
    enum class Mode { Exclusive, Shared };
    enum class Result { Locked, Busy, Failed };

    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock() { release(); }

    // One attempt, without waiting; the file is made when missing. Failed: error()
    // holds the errno.
    Result tryLock(const QString& path, Mode mode = Mode::Exclusive);
    bool locked() const { return m_fd >= 0; }
    int error() const { return m_error; }
    // Lets go. An exclusive holder removes the file first; of those sharing it, the
    // last one does.
    void release();

private:
    Result attempt(const QByteArray& path, Mode mode, bool create);
    // Removes the file when it is still the one held.
    void removeHeld();

    QByteArray m_path;
    Mode m_mode = Mode::Exclusive;
    int m_fd = -1;
    int m_error = 0;
};

} // namespace exporting
