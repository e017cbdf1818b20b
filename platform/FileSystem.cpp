#include "platform/FileSystem.h"

#include "platform/FileNames.h"
#include "platform/OsError.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

FileStatus statusOf(const struct stat& status)
{
    FileStatus result;
    if (S_ISDIR(status.st_mode))
        result.kind = FileKind::Folder;
    else if (S_ISREG(status.st_mode))
        result.kind = FileKind::RegularFile;
    else
        result.kind = FileKind::Other;
    result.device = quint64(status.st_dev);
    result.inode = quint64(status.st_ino);
    result.size = qint64(status.st_size);
    return result;
}

} // namespace

FileStatus fileStatus(const QString& path)
{
    struct stat status = {};
    if (::stat(encodeFileName(path).constData(), &status) != 0)
        return {};
    return statusOf(status);
}

std::vector<FolderEntry> readFolder(const QString& path)
{
    DIR* folder = ::opendir(encodeFileName(path).constData());
    if (!folder)
        throw OsError(errno);
    struct FolderCloser
    {
        DIR* folder;
        ~FolderCloser() { ::closedir(folder); }
    } closer{folder};

    std::vector<FolderEntry> entries;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (!entry) {
            if (errno != 0)
                throw OsError(errno);
            return entries;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        FolderEntry found;
        found.name = decodeFileName(name);
        // A regular file is known from the folder itself; a folder is looked at for its identity, and a link or
        // an entry of unknown kind for what it is.
        if (entry->d_type == DT_REG) {
            found.status.kind = FileKind::RegularFile;
        } else {
            struct stat status = {};
            if (::fstatat(::dirfd(folder), name, &status, 0) == 0)
                found.status = statusOf(status);
        }
        entries.push_back(std::move(found));
    }
}

void makeFolderPath(const QString& path)
{
    const QByteArray bytes = encodeFileName(path);
    // Each folder from the first one that is missing, parents first.
    for (qsizetype end = 1; end <= bytes.size(); ++end) {
        if (end < bytes.size() && bytes[end] != '/')
            continue;
        const QByteArray part = bytes.left(end);
        if (::mkdir(part.constData(), 0777) == 0 || errno == EEXIST)
            continue;
        // A folder that is there may still give another error, on a file system mounted read-only for one.
        const int error = errno;
        struct stat status = {};
        if (::stat(part.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
            throw OsError(error);
    }
    struct stat status = {};
    if (::stat(bytes.constData(), &status) != 0)
        throw OsError(errno);
    if (!S_ISDIR(status.st_mode))
        throw OsError(ENOTDIR);
}
