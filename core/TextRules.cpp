#include "core/TextRules.h"

namespace TextRules {

namespace {

struct BreaksSeen
{
    bool cr = false;
    bool lf = false;
    bool separator = false;

    LineBreak style() const
    {
        if (separator)
            return LineBreak::LineSeparator;
        if (cr && !lf)
            return LineBreak::CR;
        if (lf && !cr)
            return LineBreak::LF;
        return LineBreak::CRLF;
    }
};

// Appends `text` to `lines` with every break turned into LF, and records which breaks it had.
void splitInto(QStringView text, QString& lines, BreaksSeen& seen)
{
    lines.reserve(lines.size() + text.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n' && c != u'\u2028')
            continue;
        lines.append(text.mid(runStart, i - runStart));
        lines.append(QLatin1Char('\n'));
        if (c == u'\r') {
            seen.cr = true;
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                seen.lf = true;
                ++i;
            }
        } else if (c == u'\n') {
            seen.lf = true;
        } else {
            seen.separator = true;
        }
        runStart = i + 1;
    }
    lines.append(text.mid(runStart));
}

} // namespace

EditorLines splitForEditor(QStringView text)
{
    EditorLines result{QString(), LineBreak::CRLF};
    BreaksSeen seen;
    splitInto(text, result.lines, seen);
    result.style = seen.style();
    return result;
}

Addition appendFileText(bool editorIsEmpty, bool editorHasLineBreak, QStringView fileText)
{
    if (editorIsEmpty) {
        const EditorLines whole = splitForEditor(fileText);
        return {true, whole.lines, whole.style};
    }
    // The editor's text joined by CR LF, then CR CR, then the file's text, split as one whole text would be.
    // The editor's own lines stay as they are; only the breaks decide the style.
    BreaksSeen seen;
    seen.cr = true;
    seen.lf = editorHasLineBreak;
    Addition result{false, QStringLiteral("\n\n"), LineBreak::CRLF};
    // The second carriage return and a line feed that starts the file's text make one break.
    if (fileText.startsWith(QLatin1Char('\n'))) {
        seen.lf = true;
        fileText = fileText.mid(1);
    }
    splitInto(fileText, result.lines, seen);
    result.style = seen.style();
    return result;
}

QByteArray lineBreakBytes(LineBreak style)
{
    switch (style) {
    case LineBreak::CRLF:
        return QByteArrayLiteral("\r\n");
    case LineBreak::LF:
        return QByteArrayLiteral("\n");
    case LineBreak::CR:
        return QByteArrayLiteral("\r");
    case LineBreak::LineSeparator:
        return QByteArrayLiteral("\xE2\x80\xA8");
    }
    return QByteArrayLiteral("\r\n");
}

bool writeLines(QIODevice& device, QByteArrayView utf8Lines, LineBreak style)
{
    const QByteArray lineBreak = lineBreakBytes(style);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < utf8Lines.size(); ++i) {
        const char c = utf8Lines[i];
        if (c != '\r' && c != '\n')
            continue;
        if (device.write(utf8Lines.data() + runStart, i - runStart) != i - runStart
            || device.write(lineBreak) != lineBreak.size())
            return false;
        if (c == '\r' && i + 1 < utf8Lines.size() && utf8Lines[i + 1] == '\n')
            ++i;
        runStart = i + 1;
    }
    const qsizetype rest = utf8Lines.size() - runStart;
    return device.write(utf8Lines.data() + runStart, rest) == rest;
}

} // namespace TextRules
