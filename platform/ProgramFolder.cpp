/*
 * Resolves the executable to an absolute path, and its folder becomes the base of every derived
 * path.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

ProgramFolder::ProgramFolder(const QString& executablePath)
    : m_executable(QFileInfo(executablePath).absoluteFilePath())
    , m_path(QFileInfo(m_executable).absolutePath())
{
}

ProgramFolder ProgramFolder::ofRunningProgram()
{
    return ProgramFolder(QCoreApplication::applicationFilePath());
}

QString ProgramFolder::filePath(const QString& relative) const
{
    return QDir(m_path).filePath(relative);
}
