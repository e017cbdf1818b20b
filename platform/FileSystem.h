#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// The file-system calls that work with any name the system allows (platform/FileNames.h), where Qt's own classes
// would lose a name that is not UTF-8.

enum class FileKind
{
    // Nothing there, or a symbolic link that leads nowhere.
    Missing,
    Folder,
    RegularFile,
    // A FIFO, a device or a socket.
    Other
};

// What is at a path, after the symbolic links on the way; the device and inode tell two names of one folder apart.
struct FileStatus
{
    FileKind kind = FileKind::Missing;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
};

// Missing also when the path cannot be looked at (a folder on the way that may not be searched).
FileStatus fileStatus(const QString& path);

struct FolderEntry
{
    QString name;
    FileStatus status;
};

// The entries of a folder other than "." and "..", in the order the system gives them; each one's status is that
// of what a symbolic link leads to. Throws OsError when the folder cannot be read.
std::vector<FolderEntry> readFolder(const QString& path);

// Makes the folder and the folders on its way that are missing, as "mkdir -p" does. Throws OsError.
void makeFolderPath(const QString& path);
