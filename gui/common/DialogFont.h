#pragma once

#include <QFont>

// The dialogs' font: Tahoma, sized in pixels so that the fixed layouts keep their proportions on every
// screen. Where Tahoma is missing, the font system picks its nearest match.
inline QFont dialogFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
