#pragma once

#include "ocr/GrayImage.h"

// A band of a few lines of text across a page picture, cut between lines: enough of its letters to tell their
// script and language, at a small part of the cost of reading the page.
struct SampleBand
{
    int top = 0;
    // The row below the band.
    int bottom = 0;
};

// The band of `lines` lines of text of the usual height, from the one a third down the page's lines, so that a
// page's heading and first lines, often in a language of their own, are left out, and so are formulas and pictures,
// taller than a line. Where lines have no gaps between them, as on a page laid askew, the band is as high as that
// many lines of print. The whole picture for a picture without ink.
SampleBand sampleBand(const GrayImage& image, int lines);
