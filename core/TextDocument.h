#pragma once

#include "core/TextFileFormat.h"
#include "core/TextRules.h"
#include "core/TextSink.h"

// The editor's text without an editor: lines and a line-break style, filled by the same rules.
class TextDocument : public TextSink
{
public:
    void appendText(const QString& fileText) override;

    // The lines joined by CR LF.
    QString text() const;
    const QString& lines() const { return m_lines; }
    LineBreak lineBreak() const { return m_lineBreak; }
    // The break between the lines of a file in the format: LF in Linux text, the text's own in Windows text.
    LineBreak lineBreakIn(TextFileFormat format) const
    {
        return format == TextFileFormat::Linux ? LineBreak::LF : m_lineBreak;
    }
    // Saves the text as Save as TXT does.
    void save(const QString& path) const;
    // Saves the text as a file in the format, whole or not at all, whatever bytes its name has.
    void save(const QString& path, TextFileFormat format) const;

private:
    QString m_lines; // joined by LF
    bool m_hasLineBreak = false;
    LineBreak m_lineBreak = LineBreak::CRLF;
};
