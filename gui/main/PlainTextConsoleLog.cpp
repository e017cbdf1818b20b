/*
 * Keeps a console log in a plain text box: each line goes to the end of the box's text, and
 * clear() empties the box.
 */
#include "gui/main/PlainTextConsoleLog.h"

#include <QPlainTextEdit>
#include <QTextCursor>

PlainTextConsoleLog::PlainTextConsoleLog(QPlainTextEdit* view)
    : m_view(view)
{
}

void PlainTextConsoleLog::appendLine(const QString& line)
{
    const QString text = m_view->toPlainText();
    // A break goes first only when text is there and lacks one: "abc" gets "\nline\n", while "" or
    // "abc\n" gets "line\n".
    appendText((text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) + line
               + QLatin1Char('\n'));
}

void PlainTextConsoleLog::appendText(const QString& text)
{
    QTextCursor cursor(m_view->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void PlainTextConsoleLog::clear()
{
    m_view->clear();
}
