#pragma once

#include "core/TextFileFormat.h"
#include "core/TextRules.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>

// Replaces a file only when everything was written: the content goes to a temporary file beside it, which
// then takes the file's place. A failure leaves the old file as it was and no partial file behind.
// Throws Exception "Cannot create file "PATH". REASON".
void writeFileAtomically(const QString& path, const std::function<bool(QIODevice& device)>& writeContent);
void writeFileAtomically(const QString& path, const QByteArray& content);
// The same for a file that only the user may read and write: the new file has mode 0600, whatever the umask
// and the mode of the file it replaces.
void writePrivateFileAtomically(const QString& path, const QByteArray& content);

// Saves the editor's lines as UTF-8 with a byte-order mark, joined by the given line break.
void saveLinesAsUtf8(const QString& path, QByteArrayView utf8Lines, LineBreak style);

// Saves UTF-8 lines joined by the given line break as a file in the format: Windows text starts with a byte-order
// mark. The file is written whole or not at all (platform/AtomicFile.h), for any name the system allows. Throws
// Exception "Cannot create file "PATH". REASON".
void saveTextFile(const QString& path, QByteArrayView utf8Lines, LineBreak style, TextFileFormat format);
