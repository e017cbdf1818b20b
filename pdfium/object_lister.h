/* A device that lists the objects of a page's content as it runs. It passes every call on to another device
   where it has one, so that the run that builds the page's text lists its objects too: a page's content, which
   PDFium parses once, runs once. */
#ifndef QUILLORY_PDFIUM_OBJECT_LISTER_H
#define QUILLORY_PDFIUM_OBJECT_LISTER_H

#include "stand_in.h"

/* A device that lists the objects of the page's content it is run with and passes every call on to `next` (which
   may be NULL); once closed, standInKeepListedObjects gives the list to the page, which then counts as listed. */
fz_device *standInNewObjectLister(fz_context *ctx, StandInPage *page, fz_device *next);
void standInKeepListedObjects(fz_context *ctx, fz_device *lister);
/* Calls `textDrawn` after each text object has passed to the next device, with the object's index. */
void standInWatchListedText(fz_device *lister, void (*textDrawn)(void *opaque, int objectIndex), void *opaque);

#endif
