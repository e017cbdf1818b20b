#include "extract/analysis/PicturesOfText.h"

#include "extract/analysis/PageRows.h"
#include "extract/analysis/RecognisedText.h"

#include <algorithm>
#include <limits>

namespace {

// A line shorter than this that merely holds part of the line above a picture, or is part of it, tells nothing.
constexpr qsizetype kShortestPartialLine = 12;

struct Line
{
    QString text;
    double left = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double middle = 0;
    int characters = 0;
};

// The page's lines in stored order, a line ending where the text page put a line feed; a row the text page
// broke with a lone carriage return stays part of its line, and a line without characters keeps its place.
std::vector<Line> linesOf(const PageCharacters& characters)
{
    std::vector<Line> lines(1);
    size_t scanned = 0;
    for (const PageRows::Row& row : PageRows::rowsOf(characters)) {
        for (; scanned < size_t(row.first); ++scanned)
            if (characters[scanned].unit == QLatin1Char('\n'))
                lines.emplace_back();
        Line& line = lines.back();
        for (int i = row.first; i < row.end; ++i) {
            const PageCharacter& c = characters[size_t(i)];
            line.text += c.unit;
            if (!PageRows::isVisible(c))
                continue;
            line.left = std::min(line.left, c.left);
            line.right = std::max(line.right, c.right);
            line.middle += (c.bottom + c.top) / 2;
            ++line.characters;
        }
        scanned = size_t(row.end);
    }
    for (; scanned < characters.size(); ++scanned)
        if (characters[scanned].unit == QLatin1Char('\n'))
            lines.emplace_back();
    for (Line& line : lines) {
        line.text = line.text.simplified();
        if (line.characters > 0)
            line.middle /= line.characters;
    }
    return lines;
}

bool holdsCharacter(const PageBox& box, const PageCharacters& characters)
{
    return std::any_of(characters.cbegin(), characters.cend(), [&](const PageCharacter& c) {
        const double x = (c.left + c.right) / 2, y = (c.bottom + c.top) / 2;
        return PageRows::isVisible(c) && x >= box.left && x <= box.right && y >= box.bottom && y <= box.top;
    });
}

} // namespace

std::vector<PictureOfText> picturesOfText(const std::vector<PagePicture>& pictures, const PageCharacters& characters)
{
    std::vector<PictureOfText> found;
    std::vector<Line> lines;
    for (const PagePicture& picture : pictures) {
        if (picture.pageShare < kLargePictureShare || holdsCharacter(picture.box, characters))
            continue;
        if (lines.empty())
            lines = linesOf(characters);
        // In a page of columns the lines above the picture in its own column come first.
        int above = -1;
        int overlappingAbove = -1;
        for (int i = 0; i < int(lines.size()); ++i) {
            const Line& line = lines[size_t(i)];
            if (line.characters == 0 || line.middle <= picture.box.top)
                continue;
            above = i;
            if (line.right > picture.box.left && line.left < picture.box.right)
                overlappingAbove = i;
        }
        const int chosen = overlappingAbove >= 0 ? overlappingAbove : above;
        PictureOfText read;
        read.box = picture.box;
        if (chosen >= 0) {
            read.lineAbove = lines[size_t(chosen)].text;
            for (int i = 0; i < chosen; ++i)
                read.occurrence += lines[size_t(i)].text == read.lineAbove ? 1 : 0;
        }
        found.push_back(read);
    }
    return found;
}

QString withPictureText(const QString& pageText, const PictureOfText& picture, const QString& recognised,
                        const QString& lineBreak)
{
    const QString inserted = withLineBreaks(recognised, lineBreak);
    if (isBlankPageText(inserted))
        return pageText;
    if (isBlankPageText(pageText))
        return inserted;
    if (picture.lineAbove.isEmpty())
        return inserted + lineBreak + pageText;
    // The line itself, or else, as another engine may cut the page's lines otherwise, the first line that holds it
    // or that it holds (a page number and a running head on one line or on two).
    for (const bool whole : {true, false}) {
        int occurrence = 0;
        qsizetype start = 0;
        while (start <= pageText.size()) {
            qsizetype end = pageText.indexOf(lineBreak, start);
            if (end < 0)
                end = pageText.size();
            const QString line = QStringView(pageText).mid(start, end - start).toString().simplified();
            const bool found = whole ? line == picture.lineAbove && occurrence++ == picture.occurrence
                                     : line.size() >= kShortestPartialLine
                    && (line.contains(picture.lineAbove) || picture.lineAbove.contains(line));
            if (found)
                return end == pageText.size() ? pageText + lineBreak + inserted
                                              : pageText.left(end + lineBreak.size()) + inserted + lineBreak
                        + pageText.mid(end + lineBreak.size());
            start = end + lineBreak.size();
        }
    }
    return pageText + lineBreak + inserted;
}
