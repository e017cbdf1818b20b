#include "extract/tools/ToolInputPath.h"

#include "platform/FileNames.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

ToolInputPath::ToolInputPath(const QString& fullPath)
    : m_path(fullPath)
{
    const QByteArray bytes = encodeFileName(fullPath);
    if (QFile::encodeName(fullPath) == bytes)
        return;
    // A file that cannot be opened keeps its name, and the tool reports it missing as it would.
    m_fd = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd >= 0)
        m_path = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(m_fd);
}

ToolInputPath::~ToolInputPath()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
