/*
 * Interprets the update server's line-based answer. Each field is taken from a fixed line: version
 * from the first, download address from the second, result from the fourth, an important message
 * from the sixth. Each value sits between an exact tag pair. Separate helpers judge whether a
 * version is numbered and turn the download address into a link that is safe to open.
 */
#include "online/ServerAnswer.h"

#include "core/TextDecoding.h"
#include "core/VendorSite.h"

#include <QStringList>

ServerAnswer readServerAnswer(const QString& answer)
{
    const QStringList lines = TextDecoding::splitLines(answer);
    ServerAnswer reply;
    // The test is case-sensitive and looks at the raw text, before any line splitting.
    reply.errorReply = answer.startsWith(QLatin1String("ERROR"));
    // value() gives an empty string for a missing line, and extractTag returns empty for it, so a
    // short answer leaves resultValid false.
    const QString result = extractTag(lines.value(3), QStringLiteral("result"));
    reply.resultValid = result == QLatin1String("0") || result == QLatin1String("1");
    reply.hasVersion = lines.size() > 0;
    if (reply.hasVersion)
        reply.version = extractTag(lines.at(0), QStringLiteral("version"));
    reply.hasUrl = lines.size() > 1;
    if (reply.hasUrl)
        reply.url = extractTag(lines.at(1), QStringLiteral("url"));
    reply.important = extractTag(lines.value(5), QStringLiteral("important"));
    return reply;
}

QString extractTag(const QString& line, const QString& tag)
{
    if (line.isEmpty() || tag.isEmpty())
        return {};
    const QString opening = QLatin1Char('<') + tag.toLower() + QLatin1Char('>');
    const QString closing = QStringLiteral("</") + tag.toLower() + QLatin1Char('>');
    // Both tags must fit side by side; otherwise they would share characters.
    if (line.size() < opening.size() + closing.size())
        return {};
    if (!line.startsWith(opening, Qt::CaseSensitive) || !line.endsWith(closing, Qt::CaseSensitive))
        return {};
    return line.mid(opening.size(), line.size() - opening.size() - closing.size());
}

bool isNumberedVersion(const QString& version)
{
    QString digits = version;
    digits.remove(QLatin1Char('.'));
    bool ok = false;
    // toInt fails on an empty string and on a value beyond 32 bits, such as "99999999999". "1.2.3"
    // becomes "123" and passes.
    digits.toInt(&ok);
    return ok;
}

QUrl downloadLink(const QString& downloadUrl, const QString& vendorHost)
{
    // Strict parsing leaves malformed addresses invalid instead of having them tolerantly
    // corrected.
    const QUrl url(downloadUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url;
    return VendorSite::homePageUrl(VendorSite::Scheme::Https, vendorHost);
}
