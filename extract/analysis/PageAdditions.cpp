/*
 * Adds a page's annotation lines to its text first, then searches that result for the links' words
 * to place their addresses.
 */
#include "extract/analysis/PageAdditions.h"

QString withPageAdditions(const QString& pageText, const PageAdditions& additions, const QString& lineBreak,
                          AnnotationText::DrawnText drawn)
{
    if (additions.isEmpty())
        return pageText;
    return LinkAddresses::withAddresses(AnnotationText::withInserts(pageText, additions.inserts, lineBreak, drawn),
                                        additions.links);
}
