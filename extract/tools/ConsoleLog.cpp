/*
 * Holds a console tool's log in one string, each added line ended with LF.
 */
#include "extract/tools/ConsoleLog.h"

void TextConsoleLog::appendLine(const QString& line)
{
    // A trailing CR also counts as a line end, so "x\r" followed by the line "y" gives "x\ry\n".
    if (!m_text.isEmpty() && !m_text.endsWith(QLatin1Char('\n')) && !m_text.endsWith(QLatin1Char('\r')))
        m_text += QLatin1Char('\n');
    m_text += line;
    m_text += QLatin1Char('\n');
}

void TextConsoleLog::appendText(const QString& text)
{
    m_text += text;
}

void TextConsoleLog::clear()
{
    m_text.clear();
}
