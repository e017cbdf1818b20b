#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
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
    if (isFolderWritable(programFolder))
        return withSeparator(programFolder);
    const QString product = withSeparator(userDataRoot) + companyName + QLatin1Char('/') + productName;
    // A new account may not have its data folder yet either; it is made along with ours.
    QDir().mkpath(product);
    return product + QLatin1Char('/');
}
