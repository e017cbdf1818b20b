#pragma once

#include <QByteArray>
#include <QString>

// Opens a regular file for reading and gives its size; the caller closes the descriptor. Anything else at the
// path is refused before a byte is read: a FIFO would wait for a writer for ever and a device such as
// /dev/zero would never end. Throws OsError: the open's error, EISDIR for a folder, EINVAL for any other kind
// of file.
int openRegularFile(const QString& path, qint64& size);

// The whole content of a regular file, read with the system calls so that a failure carries the system's
// error code. Throws OsError as openRegularFile does, or with the read's error.
QByteArray readRegularFile(const QString& path);
