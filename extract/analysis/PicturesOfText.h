#pragma once

#include "extract/analysis/PageCharacter.h"
#include "extract/analysis/PagePicture.h"

#include <QString>

#include <vector>

// A picture on a page with a text layer that may show text of its own (a scanned letter under a typed heading, a
// screenshot in a report), and where its text goes among the page's lines.
struct PictureOfText
{
    PageBox box;
    // The page's line the picture's text follows, its blanks simplified; empty when it goes before every line.
    QString lineAbove;
    // Which of the lines with that text it is, from 0, as lines repeat.
    int occurrence = 0;
};

// A picture of text and its page (from 1).
struct PagePictureOfText
{
    int page;
    PictureOfText picture;
};

// Pictures that cover at least this share of the page are worth reading; smaller ones are logos and icons.
constexpr double kLargePictureShare = 1.0 / 6.0;
// An image with fewer pixels than this either way holds no text that OCR reads, however large it is drawn: a
// line of readable letters needs more.
constexpr int kSmallestPictureOfTextPixels = 16;

// The pictures of a page worth reading by OCR: large ones where no character of the page's text layer stands, as a
// text layer over a picture (a scan with its recognised text, a label) already gives its words. The picture's
// text goes after the last line above its top, of those beside it over its width when there are any.
std::vector<PictureOfText> picturesOfText(const std::vector<PagePicture>& pictures, const PageCharacters& characters);

// The page's text (lines ended by lineBreak, none after the last) with the picture's recognised text ("\n"
// between lines) as lines of their own after the picture's line above; at the end when that line is not found.
QString withPictureText(const QString& pageText, const PictureOfText& picture, const QString& recognised,
                        const QString& lineBreak);
