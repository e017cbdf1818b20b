/* The open marked-content sequences of the running page. */

#include "mark_stack.h"

#include <stdlib.h>
#include <string.h>

/* The innermost open sequence; each sequence around it is reached through outer. */
static StandInMark *g_open;
/* Every sequence made in this run, newest first through nextMade, whether still open or already
   ended; close hands this list to the caller. */
static StandInMark *g_made;
static int g_running;
/* Sequences that found no memory still end in turn. */
static int g_lost;

void standInMarksOpen(void)
{
    g_running = 1;
    g_open = NULL;
    g_made = NULL;
    g_lost = 0;
}

StandInMark *standInMarksClose(void)
{
    StandInMark *made = g_made;
    g_running = 0;
    g_open = g_made = NULL;
    g_lost = 0;
    return made;
}

void standInMarkBegins(const char *tag, int mcid)
{
    if (!g_running)
        return;
    /* The tag is copied into the tail of the same block, so one free releases both; a null tag is
       stored as empty. */
    const size_t length = tag ? strlen(tag) : 0;
    StandInMark *mark = malloc(sizeof *mark + length + 1);
    if (!mark) {
        ++g_lost;
        return;
    }
    mark->outer = g_open;
    mark->depth = g_open ? g_open->depth + 1 : 1;
    mark->mcid = mcid;
    memcpy(mark->tag, tag ? tag : "", length + 1);
    mark->nextMade = g_made;
    g_made = mark;
    g_open = mark;
}

void standInMarkEnds(void)
{
    /* An end first counts off a sequence that got no memory before it pops a made one; an end with
       nothing open does nothing. */
    if (g_lost > 0)
        --g_lost;
    else if (g_open)
        g_open = g_open->outer;
}

StandInMark *standInOpenMark(void)
{
    return g_open;
}
