#pragma once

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
    void save(const QString& path) const;

private:
    QString m_lines; // joined by LF
    bool m_hasLineBreak = false;
    LineBreak m_lineBreak = LineBreak::CRLF;
};
