#pragma once

#include <QPixmap>
#include <QString>

// The name of the picture drawn beside a language entry, chosen by the entry's exact text: the flag of the
// language's country, "flag" for English, the blank picture "xx" for any other text.
QString flagPictureName(const QString& entryText);

// The 16 x 16 picture for a language entry.
QPixmap flagPicture(const QString& entryText);
