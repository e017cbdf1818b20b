/*
 * Creates the temporary file a console tool writes into and registers it with the worker's
 * cleanup; the destructor removes it and clears that registration.
 */
#include "extract/tools/ToolOutputFile.h"

#include "extract/tools/WorkerCleanup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

ToolOutputFile::ToolOutputFile(const QString& folder, const QString& suffix, const QDateTime& modificationTime)
{
    QTemporaryFile file(folder + QStringLiteral("temp-XXXXXX") + suffix);
    // The file must outlive this QTemporaryFile, because the tool writes it later; the destructor
    // removes it by name.
    file.setAutoRemove(false);
    if (!file.open())
        return;
    m_fileName = file.fileName();
    if (modificationTime.isValid())
        file.setFileTime(modificationTime, QFileDevice::FileModificationTime);
    WorkerCleanup::setTemporaryFile(m_fileName);
}

ToolOutputFile::~ToolOutputFile()
{
    if (!isCreated())
        return;
    removeToolOutput(m_fileName);
    WorkerCleanup::setTemporaryFile(QString());
}

void removeToolOutput(const QString& fileName)
{
    // When removing it as a file fails, the name may be a folder, and rmdir takes it only if it is
    // empty.
    if (!QFile::remove(fileName))
        QDir().rmdir(fileName);
}
