#pragma once

#include <QString>

// The text of the error box: the message, with a full stop added when its last character lies above U+002E
// (so messages ending in ".", " ", ",", "-" and the like stay as they are).
QString errorBoxText(const QString& message);
