/*
 * Maps a character to its a-z letter: ASCII directly, ı and ß by hand, other characters from
 * U+00C0 to U+024F through their canonical decomposition's first character.
 */
#include "extract/analysis/LatinLetters.h"

#include <QChar>
#include <QString>

int latinBaseLetter(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return int(c - 'a');
    if (c >= 'A' && c <= 'Z')
        return int(c - 'A');
    if (c < 0xC0 || c > 0x24F)
        return -1;
    if (c == 0x131)
        return 'i' - 'a';
    if (c == 0xDF)
        return 's' - 'a';
    const QString decomposed = QChar::decomposition(c);
    // Compatibility decompositions give -1; é decomposes to e plus an accent, so the recursion
    // returns 4.
    if (decomposed.isEmpty() || QChar::decompositionTag(c) != QChar::Canonical)
        return -1;
    return latinBaseLetter(decomposed.at(0).unicode());
}
