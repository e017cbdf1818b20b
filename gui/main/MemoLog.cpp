/*
 * Appends log text at the end of a plain text box, first adding a line break when the text there
 * does not already end in one.
 */
#include "gui/main/MemoLog.h"

#include <QPlainTextEdit>
#include <QTextCursor>

MemoLog::MemoLog(QPlainTextEdit* memo)
    : m_memo(memo)
{
}

void MemoLog::appendLine(const QString& line)
{
    const QString text = m_memo->toPlainText();
    appendText((text.isEmpty() || text.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) + line +
               QLatin1Char('\n'));
}

void MemoLog::appendText(const QString& text)
{
    // A cursor of its own writes at the end without moving the box's visible caret or selection.
    QTextCursor cursor(m_memo->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void MemoLog::clear()
{
    m_memo->clear();
}
