#include "platform/RegularFile.h"

#include "platform/FileNames.h"
#include "platform/OsError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int openRegularFile(const QString& path, qint64& size)
{
    // O_NONBLOCK keeps the open itself from waiting on a FIFO; it changes nothing for a regular file.
    const int fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw OsError(errno);
    struct stat status = {};
    int error = 0;
    if (::fstat(fd, &status) != 0)
        error = errno;
    else if (S_ISDIR(status.st_mode))
        error = EISDIR;
    else if (!S_ISREG(status.st_mode))
        error = EINVAL;
    if (error) {
        ::close(fd);
        throw OsError(error);
    }
    size = qint64(status.st_size);
    return fd;
}

QByteArray readRegularFile(const QString& path)
{
    qint64 size = 0;
    const int fd = openRegularFile(path, size);
    struct FdCloser
    {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    QByteArray bytes;
    if (size > 0)
        bytes.reserve(qsizetype(size));
    // The size is only a hint: the loop reads until the end, however long the file turns out to be.
    constexpr qsizetype kBlock = 1 << 20;
    for (;;) {
        const qsizetype used = bytes.size();
        bytes.resize(used + kBlock);
        const ssize_t count = ::read(fd, bytes.data() + used, size_t(kBlock));
        if (count < 0) {
            bytes.resize(used);
            if (errno == EINTR)
                continue;
            throw OsError(errno);
        }
        bytes.resize(used + qsizetype(count));
        if (count == 0)
            return bytes;
    }
}
