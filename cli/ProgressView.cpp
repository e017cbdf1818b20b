/*
 * Keeps one overwritten progress line on the error stream, shown only when that stream is a
 * terminal: each update starts with a carriage return and ends with an erase-to-end escape.
 * Messages and the password question clear that line first.
 */
#include "ProgressView.h"

#include "PasswordSource.h"
#include "core/ConsoleText.h"

#include <unistd.h>

ProgressView::ProgressView(std::FILE* errorStream, PasswordSource& passwords)
    : m_errorStream(errorStream)
    , m_toTerminal(isatty(fileno(errorStream)) != 0)
    , m_passwords(passwords)
{
}

void ProgressView::fileStarted(int index, int count)
{
    // Kept one-based for display, and a nonzero number is what lets showProgress write: index 0 of
    // 5 shows "file 1 of 5".
    m_fileNumber = index + 1;
    m_fileCount = count;
    showProgress(0, 0);
}

void ProgressView::filesDone(int done, int total)
{
    if (!m_toTerminal)
        return;
    const QString line = total >= 0 ? QStringLiteral("\r%1 of %2 files done").arg(done).arg(total)
                                    : QStringLiteral("\r%1 files done, counting").arg(done);
    printText(m_errorStream, line + QStringLiteral("\x1b[K"));
}

void ProgressView::batchFinished()
{
    clearLine();
}

void ProgressView::printLine(const QString& line)
{
    clearLine();
    printText(m_errorStream, line + QLatin1Char('\n'));
}

std::optional<QString> ProgressView::askPassword(const QString& fileName, bool wasWrong)
{
    clearLine();
    return m_passwords.ask(fileName, wasWrong);
}

void ProgressView::showProgress(int page, int pages, const QString& what)
{
    if (!m_toTerminal || m_fileNumber == 0)
        return;
    QString line = QStringLiteral("\rfile %1 of %2").arg(m_fileNumber).arg(m_fileCount);
    // With pages 0, as fileStarted passes, only the file part shows; page 3 of 10 gives "file 1 of
    // 5, page 3 of 10".
    if (pages > 0)
        line += QStringLiteral(", %1 %2 of %3").arg(what).arg(page).arg(pages);
    printText(m_errorStream, line + QStringLiteral("\x1b[K"));
}

void ProgressView::clearLine()
{
    if (m_toTerminal)
        printText(m_errorStream, QStringLiteral("\r\x1b[K"));
}
