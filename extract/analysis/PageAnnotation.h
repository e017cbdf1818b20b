#pragma once

#include "extract/analysis/PagePicture.h"

#include <QString>

// What a page holds beside its content that a reader would want in its text: a comment (a sticky note, a free-text
// note, a markup's own note), a passage marked by a highlight, an underline or a strike-out, and the value a
// person gave a form field. Boxes are in PDF user space (points, y upwards).
struct PageAnnotation
{
    enum class Kind
    {
        Comment,
        Highlight,
        Underline,
        StrikeOut,
        // A text field's text, a list's chosen items, a checked box's or a chosen radio button's value.
        FieldValue,
    };
    Kind kind = Kind::Comment;
    // Where it stands: the annotation's rectangle, or for a markup the box round what it marks.
    PageBox box;
    // A comment's or a markup's note, or a field's value; its lines parted by "\n".
    QString text;
    // Who wrote a comment or a markup's note, where the file says.
    QString author;
    // The page's text a markup marks.
    QString passage;
    // A checked box or a chosen radio button, whose value is its state's name rather than typed text.
    bool isButton = false;
    // The text its appearance shows on the page (a field's value, a free-text note's text), which a text taken with
    // the annotations' appearances (pdftotext's) holds already.
    QString drawnText;
};

// The words that name the kinds of annotation in the text, in the user's language.
struct AnnotationWords
{
    QString comment = QStringLiteral("Comment");
    QString highlight = QStringLiteral("Highlight");
    QString underline = QStringLiteral("Underline");
    QString strikeOut = QStringLiteral("Strike-out");
};

inline bool operator==(const AnnotationWords& a, const AnnotationWords& b)
{
    return a.comment == b.comment && a.highlight == b.highlight && a.underline == b.underline
        && a.strikeOut == b.strikeOut;
}
