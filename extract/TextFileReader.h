#pragma once

#include <QString>
#include <QStringList>

// The encoding a text file is read in when it does not start with a byte-order mark.
enum class TextEncoding { Utf8, Windows1252 };

// The lines of a text file, like a line reader gives them: lines end at CR LF, LF or CR, the line breaks
// are not part of the lines, and a break at the very end adds no empty line. A leading byte-order mark
// (UTF-8, UTF-16 LE or UTF-16 BE) decides the encoding; otherwise `encoding` does. UTF-8 is strict: an
// invalid byte sequence throws Exception. Windows-1252 accepts every byte. Throws OsError when the file
// cannot be opened or read.
QStringList readTextLines(const QString& fileName, TextEncoding encoding);
