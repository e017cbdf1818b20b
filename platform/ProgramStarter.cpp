/*
 * Launches a program detached with no arguments and discards whether it started.
 */
#include "platform/ProgramStarter.h"

#include <QProcess>

void startProgramDetached(const QString& executable)
{
    QProcess::startDetached(executable, {});
}
