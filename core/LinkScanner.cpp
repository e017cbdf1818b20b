#include "core/LinkScanner.h"

#include <QRegularExpression>
#include <QStringList>

namespace LinkScanner {

namespace {

const QRegularExpression& linkPattern()
{
    // Addresses end at white space and at characters that cannot stand unquoted in one. An e-mail address
    // must start where a word starts, so "a.b@c.d" is taken whole.
    static const QRegularExpression pattern(
        QStringLiteral(
            R"((?<![A-Za-z0-9])(?:(?:https?|ftp|gopher|nntp|prospero|telnet|wais)://|news:|mailto:|www\.)[^\s<>"]+)"
            R"(|(?<![A-Za-z0-9._%+\-])[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Punctuation that ends a sentence or closes a bracket around an address is not part of it.
qsizetype trimmedLength(QStringView link)
{
    qsizetype length = link.size();
    while (length > 0) {
        const QChar last = link[length - 1];
        if (QStringView(u".,;:!?'\"").contains(last)) {
            --length;
            continue;
        }
        static constexpr std::pair<char16_t, char16_t> brackets[] = {{u'(', u')'}, {u'[', u']'}, {u'{', u'}'}};
        bool unbalanced = false;
        for (const auto& [open, close] : brackets) {
            if (last == QChar(close)) {
                const QStringView body = link.first(length);
                unbalanced = body.count(QChar(close)) > body.count(QChar(open));
            }
        }
        if (!unbalanced)
            break;
        --length;
    }
    return length;
}

constexpr const char* kPrefixes[] = {"http://",   "https://", "ftp://", "gopher://", "nntp://", "prospero://",
                                     "telnet://", "wais://",  "news:",  "mailto:",   "www."};

// The scheme or "www." that the link begins with; empty for a bare e-mail address.
QLatin1String prefixOf(QStringView link)
{
    for (const char* prefix : kPrefixes) {
        if (link.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return QLatin1String(prefix);
    }
    return {};
}

// Web pages and mail are all a click opens: the other schemes start programs (telnet, news readers, FTP
// clients) on an address that a PDF chose.
bool opensOnClick(QLatin1String prefix)
{
    return prefix.isEmpty() || prefix == QLatin1String("http://") || prefix == QLatin1String("https://")
        || prefix == QLatin1String("mailto:") || prefix == QLatin1String("www.");
}

// A mail link keeps its address, subject and body. Other fields ("attach", "cc", "bcc" and the like) are
// dropped: some mail programs attach local files or add recipients from them. The kept fields stay as
// they were encoded.
QUrl withMailFieldsOnly(const QUrl& url)
{
    QStringList kept;
    const QString query = url.query(QUrl::FullyEncoded);
    for (const QString& field : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QString name = QUrl::fromPercentEncoding(field.section(QLatin1Char('='), 0, 0).toUtf8());
        if (name.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String("body"), Qt::CaseInsensitive) == 0)
            kept.append(field);
    }
    QUrl result;
    result.setScheme(QStringLiteral("mailto"));
    result.setPath(url.path(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!kept.isEmpty())
        result.setQuery(kept.join(QLatin1Char('&')), QUrl::StrictMode);
    return result;
}

} // namespace

QVector<Span> findLinks(QStringView text)
{
    QVector<Span> spans;
    auto matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype length = trimmedLength(match.capturedView());
        if (length <= prefixOf(match.capturedView()).size())
            continue;
        // Addresses of other schemes are still matched, so that no part of one is taken for an e-mail
        // address, but they stay plain text: whatever looks like a link opens when clicked.
        if (!target(match.capturedView().first(length)).isEmpty())
            spans.append({match.capturedStart(), length});
    }
    return spans;
}

QUrl target(QStringView link)
{
    const QString text = link.toString();
    const QLatin1String prefix = prefixOf(link);
    if (!opensOnClick(prefix))
        return {};
    QUrl url;
    if (prefix.isEmpty())
        url = QUrl(QStringLiteral("mailto:") + text);
    else if (prefix == QLatin1String("www."))
        url = QUrl(QStringLiteral("http://") + text);
    else
        url = QUrl(text);
    if (!url.isValid())
        return {};
    if (url.scheme() == QLatin1String("mailto"))
        return url.path().isEmpty() ? QUrl() : withMailFieldsOnly(url);
    return url;
}

} // namespace LinkScanner
