#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

// The line-break style an editor saves its lines with.
enum class LineBreak { CRLF, LF, CR, LineSeparator };

// How text becomes the editor's lines. An editor holds its lines joined by LF; its text "as one string" is
// the same lines joined by CR LF.
namespace TextRules {

// Whole-text assignment: the text split into lines at CR LF, a lone CR, a lone LF and U+2028, and the
// line-break style those breaks call for.
struct Assignment
{
    QString lines; // joined by LF
    LineBreak style;
};
Assignment assign(QStringView text);

// The append rule: a file's text is added after the editor's text and two carriage returns, or stands alone
// in an empty editor. `editorHasLineBreak` tells whether the editor holds more than one line. The result is
// either the editor's new lines (`replaces`) or the lines to add at its end, without touching what is there.
struct Addition
{
    bool replaces;
    QString lines; // joined by LF
    LineBreak style;
};
Addition append(bool editorEmpty, bool editorHasLineBreak, QStringView fileText);

// The bytes of a line break in UTF-8.
QByteArray breakBytes(LineBreak style);

// Writes UTF-8 lines (separated by LF, CR or CR LF) joined by the style's break, with no break after the
// last line. Returns false when the device fails.
bool writeLines(QIODevice& device, QByteArrayView utf8Lines, LineBreak style);

} // namespace TextRules
