#include "core/ConsoleText.h"

#include "platform/FileNames.h"

void printText(std::FILE* stream, const QString& text)
{
    // The terminal's encoding is UTF-8, as Qt takes it to be; the bytes of a file name that are not UTF-8 are
    // written as the name has them.
    const QByteArray bytes = encodeFileName(text);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}
