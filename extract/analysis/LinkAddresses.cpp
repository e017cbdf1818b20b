/*
 * Writes each link's address in angle brackets after its words in a page's text, unless the words
 * already spell the address. Links are placed in the order given, and each search for a link's
 * last words starts just past the address the link before it added.
 */
#include "extract/analysis/LinkAddresses.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString withoutScheme(QString address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(//)?"));
    address.remove(scheme);
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

// The words anywhere blanks or a line break may part them.
QRegularExpression wordsPattern(const QString& words)
{
    QStringList parts = words.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = QRegularExpression::escape(part);
    return QRegularExpression(parts.join(QStringLiteral("\\s+")));
}

} // namespace

namespace LinkAddresses {

bool wordsAreAddress(const QString& words, const QString& address)
{
    // Removing every blank lets words split over lines, "example. org", still equal "example.org".
    const QString said = words.simplified().remove(QLatin1Char(' '));
    if (said.isEmpty())
        return false;
    return said.compare(address, Qt::CaseInsensitive) == 0
        || said.compare(withoutScheme(address), Qt::CaseInsensitive) == 0
        || withoutScheme(said).compare(withoutScheme(address), Qt::CaseInsensitive) == 0;
}

QString withAddresses(const QString& pageText, const std::vector<Link>& links)
{
    QString text = pageText;
    qsizetype from = 0;
    for (const Link& link : links) {
        if (link.address.isEmpty() || link.lastWords.simplified().isEmpty()
            || wordsAreAddress(link.words, link.address))
            continue;
        const QRegularExpression pattern = wordsPattern(link.lastWords);
        QRegularExpressionMatch match = pattern.match(text, from);
        // Falls back to the whole text when the words only stand before the previous link's
        // address.
        if (!match.hasMatch())
            match = pattern.match(text);
        if (!match.hasMatch())
            continue;
        const QString added = QStringLiteral(" <") + link.address + QLatin1Char('>');
        text.insert(match.capturedEnd(), added);
        // Moves past the added address, so the next link's words are never found inside it.
        from = match.capturedEnd() + added.size();
    }
    return text;
}

} // namespace LinkAddresses
