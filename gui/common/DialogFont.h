#pragma once

#include <QFont>

// The dialogs' font: Tahoma, sized in pixels as the windows were drawn for it. Where Tahoma is missing, the
// font system picks its nearest match, and the windows' layouts make room for its wider letters.
inline QFont dialogFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
