#include "extract/analysis/AnnotationText.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

// An author is a name: one line, and short.
constexpr qsizetype kLongestAuthor = 200;

// The text as plain lines: line ends of any kind made "\n", tabs made spaces, other control characters left out,
// blanks simplified within each line, and no empty lines at either end; cut to `longest` characters.
QString plainLines(const QString& text, qsizetype longest)
{
    QString cut = text.left(longest + 1);
    cut.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    cut.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString kept;
    kept.reserve(cut.size());
    for (const QChar c : std::as_const(cut)) {
        if (c == QLatin1Char('\t'))
            kept += QLatin1Char(' ');
        else if (c == QLatin1Char('\n') || c.category() != QChar::Other_Control)
            kept += c;
    }
    QStringList lines = kept.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.simplified();
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString result = lines.join(QLatin1Char('\n'));
    if (text.size() > longest)
        result = result.left(longest) + QChar(0x2026);
    return result;
}

QString comment(const AnnotationWords& words, const QString& author, const QString& note)
{
    const QString name = plainLines(author, kLongestAuthor).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QLatin1Char('[') + words.comment + (name.isEmpty() ? QString() : QStringLiteral(", ") + name)
        + QStringLiteral(": ") + note + QLatin1Char(']');
}

QString markWord(PageAnnotation::Kind kind, const AnnotationWords& words)
{
    switch (kind) {
    case PageAnnotation::Kind::Highlight:
        return words.highlight;
    case PageAnnotation::Kind::Underline:
        return words.underline;
    case PageAnnotation::Kind::StrikeOut:
        return words.strikeOut;
    default:
        return QString();
    }
}

// The line an annotation stands beside: of the lines whose middle lies within its height, the nearest across (the
// label left of a field, the line beside a note in the margin, the last line a highlight marks); without one, the
// last line above it, of those over its width where there are any.
int lineBeside(const std::vector<StoredLines::Line>& lines, const PageBox& box)
{
    int beside = -1;
    double nearest = std::numeric_limits<double>::max();
    int above = -1;
    int overlappingAbove = -1;
    for (int i = 0; i < int(lines.size()); ++i) {
        const StoredLines::Line& line = lines[size_t(i)];
        if (line.characters == 0)
            continue;
        const double across = line.right < box.left ? box.left - line.right
            : line.left > box.right                 ? line.left - box.right
                                                    : 0;
        if (line.middle >= box.bottom && line.middle <= box.top) {
            if (across <= nearest) {
                nearest = across;
                beside = i;
            }
        } else if (line.middle > box.top) {
            above = i;
            if (across == 0)
                overlappingAbove = i;
        }
    }
    if (beside >= 0)
        return beside;
    return overlappingAbove >= 0 ? overlappingAbove : above;
}

QStringList nonEmptyLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString simplified = line.simplified();
        if (!simplified.isEmpty())
            lines.append(simplified);
    }
    return lines;
}

// Takes out the drawn value where it stands as lines of its own and tells so; tells whether it stands within a
// line otherwise.
enum class Drawn
{
    Nowhere,
    TakenOut,
    WithinLine,
};

Drawn takeOutDrawn(QString& pageText, const QString& drawnText, const QString& lineBreak)
{
    const QStringList drawn = nonEmptyLines(drawnText);
    if (drawn.isEmpty())
        return Drawn::Nowhere;
    QStringList lines = pageText.split(lineBreak);
    QList<qsizetype> found;
    for (const QString& wanted : drawn) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!found.contains(i) && lines[i].simplified() == wanted) {
                found.append(i);
                break;
            }
        }
    }
    if (found.size() == drawn.size()) {
        std::sort(found.begin(), found.end());
        for (qsizetype i = found.size() - 1; i >= 0; --i)
            lines.removeAt(found[i]);
        pageText = lines.join(lineBreak);
        return Drawn::TakenOut;
    }
    const QString joined = pageText.simplified();
    return joined.contains(drawn.join(QLatin1Char(' '))) ? Drawn::WithinLine : Drawn::Nowhere;
}

} // namespace

namespace AnnotationText {

QString formatted(const PageAnnotation& annotation, const AnnotationWords& words)
{
    const QString text = plainLines(annotation.text, kLongestText);
    switch (annotation.kind) {
    case PageAnnotation::Kind::Comment:
        return text.isEmpty() ? QString() : comment(words, annotation.author, text);
    case PageAnnotation::Kind::FieldValue:
        return text.isEmpty() || !annotation.isButton ? text : QStringLiteral("[x] ") + text;
    case PageAnnotation::Kind::Highlight:
    case PageAnnotation::Kind::Underline:
    case PageAnnotation::Kind::StrikeOut:
        break;
    }
    const QString passage = plainLines(annotation.passage, kLongestText).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (passage.isEmpty() && text.isEmpty())
        return QString();
    QString marked = QLatin1Char('[') + markWord(annotation.kind, words)
        + (passage.isEmpty() ? QString() : QStringLiteral(": ") + passage) + QLatin1Char(']');
    // Readers often copy the marked passage into the note; that note says nothing more.
    if (!text.isEmpty() && text.simplified() != passage)
        marked += QLatin1Char(' ') + comment(words, annotation.author, text);
    return marked;
}

std::vector<Insert> insertsFor(const std::vector<PageAnnotation>& annotations, const PageCharacters& characters,
                               const AnnotationWords& words)
{
    struct Placed
    {
        int line;
        const PageAnnotation* annotation;
        QString text;
    };
    std::vector<Placed> placed;
    std::vector<StoredLines::Line> lines;
    for (const PageAnnotation& annotation : annotations) {
        QString text = formatted(annotation, words);
        if (text.isEmpty())
            continue;
        if (lines.empty())
            lines = StoredLines::linesOf(characters);
        placed.push_back({lineBeside(lines, annotation.box), &annotation, std::move(text)});
    }
    // After one line, those higher on the page first, then those to the left.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (a.line != b.line)
            return a.line < b.line;
        if (a.annotation->box.top != b.annotation->box.top)
            return a.annotation->box.top > b.annotation->box.top;
        return a.annotation->box.left < b.annotation->box.left;
    });
    std::vector<Insert> inserts;
    inserts.reserve(placed.size());
    for (const Placed& p : placed)
        inserts.push_back({StoredLines::anchorOf(lines, p.line), p.text, p.annotation->drawnText});
    return inserts;
}

QString withInserts(const QString& pageText, const std::vector<Insert>& inserts, const QString& lineBreak,
                    DrawnText drawn)
{
    QString text = pageText;
    // From the last, so that the inserts after one line keep their order.
    for (auto insert = inserts.rbegin(); insert != inserts.rend(); ++insert) {
        if (drawn == DrawnText::MayBePresent && takeOutDrawn(text, insert->drawnText, lineBreak) == Drawn::WithinLine)
            continue;
        QString lines = insert->text;
        lines.replace(QLatin1Char('\n'), lineBreak);
        text = text.isEmpty() ? lines : StoredLines::withLinesAfter(text, insert->anchor, lines, lineBreak);
    }
    return text;
}

} // namespace AnnotationText
