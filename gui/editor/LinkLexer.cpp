/*
 * A custom Scintilla lexer that styles links and form feeds. styleText widens the requested range
 * to whole lines, reads its UTF-8 bytes, finds link spans with LinkScanner on the decoded text and
 * turns their UTF-16 offsets into byte counts with utf8Length, because Scintilla counts styles in
 * bytes. The text between links goes through setPlainStyling, which gives each form feed its own
 * style. m_visited decides between the two link styles, and setColours and setTextFont set up all
 * four styles.
 */
#include "gui/editor/LinkLexer.h"

#include "core/LinkScanner.h"
#include "gui/common/ReadableColours.h"

#include <QApplication>
#include <QPalette>
#include <Qsci/qsciscintilla.h>

namespace {

// The number of UTF-8 bytes that Scintilla uses for a piece of the text.
long utf8Length(QStringView text)
{
    // Counts code units as UTF-8 does: "a" counts 1, "é" 2, "€" 3, and a surrogate pair 4 as one
    // character; a surrogate with no partner counts 3.
    long bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80)
            bytes += 1;
        else if (unit < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

} // namespace

LinkLexer::LinkLexer(QObject* parent)
    : QsciLexerCustom(parent)
{
    setColours(QApplication::palette());
}

void LinkLexer::setColours(const QPalette& palette)
{
    const QColor paper = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    setDefaultPaper(paper);
    setDefaultColor(text);
    setPaper(paper, -1);
    setColor(text, Default);
    // The least contrast is the guidelines' one for large text, which the default palette's links on white meet.
    using ReadableColours::readableOn;
    constexpr double least = ReadableColours::kLargeTextContrast;
    // readableOn changes the link colour until it has at least this contrast against the paper.
    setColor(readableOn(palette.color(QPalette::Active, QPalette::Link), paper, least), Link);
    setColor(readableOn(palette.color(QPalette::Active, QPalette::LinkVisited), paper, least), VisitedLink);
    setColor(paper, FormFeed);
}

QString LinkLexer::description(int style) const
{
    switch (style) {
    case Default:
        return QStringLiteral("Text");
    case Link:
        return QStringLiteral("Link");
    case VisitedLink:
        return QStringLiteral("Visited link");
    case FormFeed:
        return QStringLiteral("Form feed");
    default:
        return {};
    }
}

void LinkLexer::setTextFont(const QFont& font)
{
    setDefaultFont(font);
    setFont(font, Default);
    QFont underlined = font;
    underlined.setUnderline(true);
    setFont(underlined, Link);
    setFont(underlined, VisitedLink);
    setFont(font, FormFeed);
}

void LinkLexer::markVisited(const QUrl& url)
{
    m_visited.insert(url);
}

void LinkLexer::styleText(int start, int end)
{
    QsciScintilla* sci = editor();
    if (!sci || end <= start)
        return;
    // Links never span lines, so styling whole lines keeps every link in one piece.
    const long line = sci->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(end - 1));
    end = static_cast<int>(qMax<long>(
        end, sci->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line))));

    // The extra byte holds the terminating NUL that SCI_GETTEXTRANGE writes, and chop removes it
    // again.
    QByteArray bytes(end - start + 1, Qt::Uninitialized);
    sci->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, static_cast<long>(start), static_cast<long>(end),
                       bytes.data());
    bytes.chop(1);
    const QString text = QString::fromUtf8(bytes);

    startStyling(start);
    long styledBytes = 0;
    qsizetype done = 0;
    for (const LinkScanner::Span& span : LinkScanner::findLinks(text)) {
        const QStringView link = QStringView(text).mid(span.start, span.length);
        // done is the UTF-16 index after the previous link, so before is the plain gap in bytes
        // and styledBytes stays a byte offset into bytes.
        const long before = utf8Length(QStringView(text).mid(done, span.start - done));
        const long linkBytes = utf8Length(link);
        setPlainStyling(bytes, styledBytes, before);
        setStyling(static_cast<int>(linkBytes), isVisited(LinkScanner::target(link)) ? VisitedLink : Link);
        styledBytes += before + linkBytes;
        done = span.start + span.length;
    }
    // Whatever follows the last link, or the whole range if it has none, is styled plain.
    setPlainStyling(bytes, styledBytes, (end - start) - styledBytes);
}

void LinkLexer::setPlainStyling(const QByteArray& bytes, long from, long length)
{
    long runStart = from;
    const long to = from + length;
    for (long i = from; i < to; ++i) {
        // A form feed is a single byte in UTF-8 and never part of a longer sequence, so bytes can
        // be scanned one at a time: "ab\fcd" gives 2 Default, 1 FormFeed, 2 Default.
        if (bytes.at(qsizetype(i)) != '\f')
            continue;
        setStyling(static_cast<int>(i - runStart), Default);
        setStyling(1, FormFeed);
        runStart = i + 1;
    }
    setStyling(static_cast<int>(to - runStart), Default);
}
