/*
 * Keeps only large pictures where no visible character stands, then picks the stored line each one
 * follows and records that line's text and its count among equal earlier lines, so withPictureText
 * can find the same place later in the page's text string. The page's lines are built at most
 * once, and only when some picture qualifies.
 */
#include "extract/analysis/PicturesOfText.h"

#include "extract/analysis/PageRows.h"
#include "extract/analysis/RecognisedText.h"
#include "extract/analysis/StoredLines.h"

#include <algorithm>

namespace {

// A character counts only when it is visible and its centre falls inside the box, edges included;
// one that straddles the edge with its centre outside does not.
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
    std::vector<StoredLines::Line> lines;
    for (const PagePicture& picture : pictures) {
        if (picture.pageShare < kLargePictureShare || holdsCharacter(picture.box, characters))
            continue;
        if (lines.empty())
            lines = StoredLines::linesOf(characters);
        // In a page of columns the lines above the picture in its own column come first.
        int above = -1;
        int overlappingAbove = -1;
        for (int i = 0; i < int(lines.size()); ++i) {
            const StoredLines::Line& line = lines[size_t(i)];
            // Lines with no visible characters have no middle, so they are skipped; a middle above
            // the top passes. Because later indexes overwrite earlier ones, the last such line in
            // stored order wins.
            if (line.characters == 0 || line.middle <= picture.box.top)
                continue;
            above = i;
            if (line.right > picture.box.left && line.left < picture.box.right)
                overlappingAbove = i;
        }
        // With no line above, chosen is -1 and anchorOf gives an empty anchor, so the text goes
        // before every line.
        const int chosen = overlappingAbove >= 0 ? overlappingAbove : above;
        PictureOfText read;
        read.box = picture.box;
        const StoredLines::Anchor anchor = StoredLines::anchorOf(lines, chosen);
        read.lineAbove = anchor.lineAbove;
        read.occurrence = anchor.occurrence;
        found.push_back(read);
    }
    return found;
}

QString withPictureText(const QString& pageText, const PictureOfText& picture, const QString& recognised,
                        const QString& lineBreak)
{
    const QString inserted = withLineBreaks(recognised, lineBreak);
    // Blank recognised text leaves the page as it is; a blank page takes the recognised text
    // alone, with no anchor search.
    if (isBlankPageText(inserted))
        return pageText;
    if (isBlankPageText(pageText))
        return inserted;
    return StoredLines::withLinesAfter(pageText, {picture.lineAbove, picture.occurrence}, inserted, lineBreak);
}
