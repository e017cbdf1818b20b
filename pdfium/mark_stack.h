/* The marked content a page's content is drawn in, while the page runs for its marks: the marked-content sequences
   open at the moment, each made once and kept for the objects drawn in it. Outside such a run nothing is open. */
#ifndef QUILLORY_PDFIUM_MARK_STACK_H
#define QUILLORY_PDFIUM_MARK_STACK_H

#include "stand_in.h"

void standInMarksOpen(void);
/* Ends the run; returns the sequences made, linked through nextMade, for the caller to free. */
StandInMark *standInMarksClose(void);
/* A sequence begins, with its tag and number (-1 for none), and the innermost ends. */
void standInMarkBegins(const char *tag, int mcid);
void standInMarkEnds(void);
/* The innermost open sequence, or NULL. */
StandInMark *standInOpenMark(void);

#endif
