#pragma once

#include "core/TextDecoding.h"

#include <QString>
#include <QStringList>

// The lines of a text file, like a line reader gives them: lines end at CR LF, LF or CR, the line breaks
// are not part of the lines, and a break at the very end adds no empty line. A leading byte-order mark
// (UTF-8, UTF-16 LE or UTF-16 BE) decides the encoding; otherwise `withoutMark` does. UTF-8 is strict: an
// invalid byte sequence, or one cut off at the end of the file, throws Exception. Windows-1252 accepts every
// byte. Throws OsError when the file cannot be opened or read.
QStringList readTextLines(const QString& fileName, TextDecoding::Encoding withoutMark);
