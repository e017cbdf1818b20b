#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Only the user may change what is in the folder: it is the user's, and neither the group nor others may
// write to it. Others could otherwise replace the restart script before it runs.
bool isFolderPrivateToUser(const QString& folder)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    return status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Makes the folder and the parents it lacks, each new one for the user alone (0700, whatever the umask);
// folders that exist already are left as they are. Failures are ignored: using the folder fails later.
void makePrivateFolders(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    qsizetype next = clean.startsWith(QLatin1Char('/')) ? 1 : 0;
    while (next <= clean.size()) {
        qsizetype end = clean.indexOf(QLatin1Char('/'), next);
        if (end < 0)
            end = clean.size();
        const QByteArray path = QFile::encodeName(clean.left(end));
        if (!path.isEmpty() && ::mkdir(path.constData(), 0700) == 0)
            ::chmod(path.constData(), 0700);
        next = end + 1;
    }
}

} // namespace

bool isFolderWritable(const QString& folder)
{
    const QByteArray path = QFile::encodeName(withSeparator(folder) + QStringLiteral("chk.tmp"));
    const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(path.constData());
    return true;
}

QString chooseDataFolder(const QString& programFolder, const QString& userDataRoot, const QString& companyName,
                         const QString& productName)
{
    if (isFolderPrivateToUser(programFolder) && isFolderWritable(programFolder))
        return withSeparator(programFolder);
    const QString product = withSeparator(userDataRoot) + companyName + QLatin1Char('/') + productName;
    // A new account may not have its data folder yet either; it is made along with ours.
    makePrivateFolders(product);
    return product + QLatin1Char('/');
}
