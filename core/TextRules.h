#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

// The line-break style an editor saves its lines with.
enum class LineBreak
{
    CRLF,
    LF,
    CR,
    LineSeparator
};

// How text becomes the editor's lines. An editor holds its lines joined by LF; its text "as one string" is
// the same lines joined by CR LF.
namespace TextRules {

// A text given to the editor as a whole: split into lines at CR LF, a lone CR, a lone LF and U+2028, with the
// line-break style those breaks call for.
struct EditorLines
{
    QString lines; // joined by LF
    LineBreak style;
};
EditorLines splitForEditor(QStringView text);

// How a converted file's text joins the editor: it is added after the editor's text and two carriage returns,
// or stands alone in an empty editor. `editorHasLineBreak` tells whether the editor holds more than one line.
// The result is either the editor's new lines (`replacesEditorText`) or the lines to add at its end, without
// touching what is there.
struct Addition
{
    bool replacesEditorText;
    QString lines; // joined by LF
    LineBreak style;
};
Addition appendFileText(bool editorIsEmpty, bool editorHasLineBreak, QStringView fileText);

// The bytes of a line break in UTF-8.
QByteArray lineBreakBytes(LineBreak style);

// Writes UTF-8 lines (separated by LF, CR or CR LF) joined by the style's break, with no break after the
// last line. Returns false when the device fails.
bool writeLines(QIODevice& device, QByteArrayView utf8Lines, LineBreak style);

} // namespace TextRules
