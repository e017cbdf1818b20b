#pragma once

#include <QByteArray>
#include <QString>

// Reads the contents of a named section from an ELF file (32- or 64-bit, little-endian). This is how the
// program's version table travels inside its executable.
// Returns 0 and fills `contents`, or an errno value: the file's own error when it cannot be read, ENODATA
// when it is no ELF file or has no such section.
int readElfSection(const QString& path, const QByteArray& sectionName, QByteArray& contents);
