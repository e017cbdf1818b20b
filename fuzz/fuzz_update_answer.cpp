// The update server's answer: the tag reader and the reader that takes the answer apart.
#include "online/ServerAnswer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ServerAnswer reply = readServerAnswer(answer);
    isNumberedVersion(reply.version);
    downloadLink(reply.url, QStringLiteral("www.kalvaro.com"));
    // The tag is outside input for extractTag's sake only; the check always passes its own.
    const qsizetype cut = answer.indexOf(QLatin1Char('|'));
    if (cut >= 0)
        extractTag(answer.mid(cut + 1), answer.left(cut));
    return 0;
}
