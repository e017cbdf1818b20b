#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Linux file names are bytes, most of them UTF-8. Qt turns the bytes of a name that are not UTF-8 into U+FFFD, so
// that such a file can be neither opened nor found again, and leaves it out when it lists a folder. These two
// functions keep every name: UTF-8 decodes as usual, and each byte that is not part of a valid UTF-8 sequence
// becomes the lone surrogate U+DC80 to U+DCFF (the "surrogateescape" of Python), which no valid UTF-8 decodes to;
// encoding gives the same bytes back. Every other lone surrogate encodes as U+FFFD does.
QString decodeFileName(QByteArrayView bytes);
QByteArray encodeFileName(QStringView name);
