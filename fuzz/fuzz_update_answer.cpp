// The update server's answer: the tag reader and the steps that take the answer apart.
#include "online/Check.h"
#include "online/UpdateCheckThread.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ServerAnswer reply = ReadServerAnswer(answer);
    isNumberedVersion(reply.version);
    DownloadLink(reply.url, QStringLiteral("www.kalvaro.com"));
    // The tag is outside input for ExtractTag's sake only; the check always passes its own.
    const qsizetype cut = answer.indexOf(QLatin1Char('|'));
    if (cut >= 0)
        ExtractTag(answer.mid(cut + 1), answer.left(cut));
    return 0;
}
