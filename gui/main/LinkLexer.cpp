/*
 * Styles editor text for QScintilla as plain text, link or visited link. styleText reads the
 * requested range widened to whole lines, asks LinkScanner for link spans, and turns their
 * character offsets into the UTF-8 byte counts that Scintilla styles by. Colours come from the
 * palette, with link colours moved in lightness until they reach a 3:1 contrast with the paper.
 * Both link styles use the text font, underlined.
 */
#include "gui/main/LinkLexer.h"

#include "core/LinkScanner.h"

#include <QApplication>
#include <QPalette>
#include <Qsci/qsciscintilla.h>

#include <cmath>

namespace {

// The number of UTF-8 bytes that Scintilla uses for a piece of the text.
long utf8Length(QStringView text)
{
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

// The relative luminance of a colour, as the web's contrast guidelines define it.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // Ranges from 1 for equal colours to 21 for black on white: (1.0 + 0.05) / (0 + 0.05).
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// A colour moved away from the paper's lightness, keeping its hue, until the two can be told apart. The
// least contrast is the guidelines' one for large text, which the default palette's links on white meet.
QColor readableOn(const QColor& colour, const QColor& paper)
{
    constexpr double kLeastContrast = 3.0;
    const QColor hsl = colour.toHsl();
    // Dark paper lightens the colour and light paper darkens it. The loop also stops at lightness
    // 0 or 255, so the result may stay below the least contrast.
    const int step = luminance(paper) < 0.18 ? 5 : -5;
    QColor result = colour;
    for (int lightness = hsl.lightness();
         contrast(result, paper) < kLeastContrast && lightness + step >= 0 && lightness + step <= 255;) {
        lightness += step;
        result = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
    }
    return result;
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
    // Style -1 sets the paper of every style at once.
    setPaper(paper, -1);
    setColor(text, Default);
    setColor(readableOn(palette.color(QPalette::Active, QPalette::Link), paper), Link);
    setColor(readableOn(palette.color(QPalette::Active, QPalette::LinkVisited), paper), VisitedLink);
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
    default:
        // A number that is not one of the three styles gets an empty description.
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

    // SCI_GETTEXTRANGE writes end - start bytes plus a terminating zero, hence the extra byte and
    // the chop.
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
        const long before = utf8Length(QStringView(text).mid(done, span.start - done));
        const long linkBytes = utf8Length(link);
        // Scintilla positions are bytes while spans are characters, so each gap and link is
        // measured in UTF-8 bytes. Take an ASCII line of 10 bytes with one link at characters 2 to
        // 6: it is styled as 2 Default, 5 Link, then 3 Default by the last call.
        setStyling(static_cast<int>(before), Default);
        setStyling(static_cast<int>(linkBytes), isVisited(LinkScanner::target(link)) ? VisitedLink : Link);
        styledBytes += before + linkBytes;
        done = span.start + span.length;
    }
    setStyling(static_cast<int>((end - start) - styledBytes), Default);
}
