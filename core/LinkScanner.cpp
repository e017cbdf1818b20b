#include "core/LinkScanner.h"

#include <QRegularExpression>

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

} // namespace

QVector<Span> findLinks(QStringView text)
{
    QVector<Span> spans;
    auto matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype length = trimmedLength(match.capturedView());
        if (length > prefixOf(match.capturedView()).size())
            spans.append({match.capturedStart(), length});
    }
    return spans;
}

QUrl target(QStringView link)
{
    const QString text = link.toString();
    const QLatin1String prefix = prefixOf(link);
    if (prefix.isEmpty())
        return QUrl(QStringLiteral("mailto:") + text);
    if (prefix == QLatin1String("www."))
        return QUrl(QStringLiteral("http://") + text);
    return QUrl(text);
}

} // namespace LinkScanner
