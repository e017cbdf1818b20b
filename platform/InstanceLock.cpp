/*
 * Holds a shared, non-blocking flock on "<name>.lock" in the user's runtime folder for the
 * object's lifetime; closing the descriptor in the destructor releases it.
 */
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const QString& name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return;
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(name + QStringLiteral(".lock")));
    m_fd = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    // When the lock is refused, the descriptor is closed, so no lock is held.
    if (m_fd >= 0 && ::flock(m_fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
