/*
 * Keeps converted text as LF-joined lines and merges each file in through
 * TextRules::appendFileText. It gives the text back joined by CR LF and saves it as UTF-8.
 */
#include "core/TextDocument.h"

#include "core/FileSaving.h"

void TextDocument::appendText(const QString& fileText)
{
    const TextRules::Addition addition = TextRules::appendFileText(m_lines.isEmpty(), m_hasLineBreak, fileText);
    if (addition.replacesEditorText) {
        m_lines = addition.lines;
        m_hasLineBreak = m_lines.contains(QLatin1Char('\n'));
    } else {
        m_lines += addition.lines;
        // Added lines always begin with two breaks, so after an append the document holds more
        // than one line.
        m_hasLineBreak = true;
    }
    m_lineBreak = addition.style;
}

QString TextDocument::text() const
{
    QString joined = m_lines;
    return joined.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TextDocument::save(const QString& path) const
{
    saveLinesAsUtf8(path, m_lines.toUtf8(), m_lineBreak);
}

void TextDocument::save(const QString& path, TextFileFormat format) const
{
    saveTextFile(path, m_lines.toUtf8(), lineBreakIn(format), format);
}
