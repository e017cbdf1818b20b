/*
 * Writes a file through a new hidden file in the same folder, which replaces the target by rename
 * only after its data is synced to disk. open makes that file with O_EXCL and gives it an existing
 * target's permission bits; writes gather in m_buffer and reach the descriptor in 64 KiB batches
 * through flushBuffer. commit flushes, syncs, closes and renames. m_error holds the first errno;
 * once it is set, writes fail and commit discards. discard, also run by the destructor, closes and
 * unlinks the hidden file and closes the device.
 */
#include "platform/AtomicFile.h"

#include "platform/FileNames.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Small writes gather up to this many bytes before they go to the system.
constexpr qsizetype kBufferSize = 64 * 1024;

QByteArray randomPart()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray part(8, Qt::Uninitialized);
    for (char& c : part)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return part;
}

} // namespace

AtomicFile::AtomicFile(QString path)
    : m_path(std::move(path))
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::open(OpenMode mode)
{
    // Reading is refused; the mode must include WriteOnly and not ReadOnly.
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly)) {
        m_error = EINVAL;
        return false;
    }
    const QByteArray target = encodeFileName(m_path);
    const qsizetype slash = target.lastIndexOf('/');
    // The folder keeps its trailing slash; a path without one puts the hidden file in the current
    // folder, beside the target.
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    struct stat existing = {};
    const bool replaces = ::stat(target.constData(), &existing) == 0;
    if (replaces && S_ISDIR(existing.st_mode)) {
        m_error = EISDIR;
        return false;
    }
    // A short name of its own, so that a long file name is not made too long; O_EXCL never takes another's file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporaryName = folder + ".quillory-" + randomPart() + ".part";
        m_fd = ::open(m_temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name that is already taken leads to another try, up to 100; any other error stops
        // at once.
        if (m_fd >= 0 || errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_error = errno;
        m_temporaryName.clear();
        return false;
    }
    // The mask keeps the permission bits, including the set-id and sticky bits.
    if (replaces && ::fchmod(m_fd, existing.st_mode & 07777) != 0) {
        m_error = errno;
        discard();
        return false;
    }
    m_error = 0;
    // Unbuffered makes QIODevice pass each write to writeData, which does its own gathering.
    return QIODevice::open(mode | Unbuffered);
}

qint64 AtomicFile::readData(char*, qint64)
{
    return -1;
}

qint64 AtomicFile::writeData(const char* data, qint64 size)
{
    if (m_fd < 0 || m_error)
        return -1;
    m_buffer.append(data, qsizetype(size));
    // Once 64 KiB has gathered, all of it is written; a smaller rest waits for commit.
    if (m_buffer.size() >= kBufferSize && !flushBuffer())
        return -1;
    return size;
}

bool AtomicFile::flushBuffer()
{
    qsizetype done = 0;
    while (done < m_buffer.size()) {
        const ssize_t written = ::write(m_fd, m_buffer.constData() + done, size_t(m_buffer.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes no bytes while some remain is reported as EIO.
            m_error = written < 0 ? errno : EIO;
            return false;
        }
        done += written;
    }
    m_buffer.clear();
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0) {
        if (!m_error)
            m_error = EBADF;
        return false;
    }
    if (!m_error && flushBuffer() && ::fdatasync(m_fd) != 0)
        m_error = errno;
    // A close error is recorded only when nothing failed before, so error() keeps the first
    // failure.
    if (::close(m_fd) != 0 && !m_error)
        m_error = errno;
    m_fd = -1;
    if (!m_error && ::rename(m_temporaryName.constData(), encodeFileName(m_path).constData()) != 0)
        m_error = errno;
    if (m_error) {
        discard();
        return false;
    }
    // Cleared after the rename, so that the destructor's discard unlinks nothing.
    m_temporaryName.clear();
    QIODevice::close();
    return true;
}

void AtomicFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporaryName.isEmpty())
        ::unlink(m_temporaryName.constData());
    m_temporaryName.clear();
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}
