#pragma once

#include "extract/analysis/AnnotationText.h"
#include "extract/analysis/LinkAddresses.h"

#include <QString>

#include <vector>

// What a page's text gets beside the page's content: its annotations' text and its web links' addresses.
struct PageAdditions
{
    // From 1.
    int page = 0;
    std::vector<AnnotationText::Insert> inserts;
    std::vector<LinkAddresses::Link> links;

    bool isEmpty() const { return inserts.empty() && links.empty(); }
};

// The page's text (lines ended by lineBreak) with the annotations' lines in their places and the links' addresses
// after their words. The lines go first, as they find their places by the page's lines as they stand; a link's
// words are looked for from the previous link's on, where the page's own line comes before a marked passage's.
QString withPageAdditions(const QString& pageText, const PageAdditions& additions, const QString& lineBreak,
                          AnnotationText::DrawnText drawn);
