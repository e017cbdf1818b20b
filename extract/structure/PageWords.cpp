#include "extract/structure/PageWords.h"

#include "extract/analysis/PageRows.h"

#include <algorithm>

namespace PageWords {

std::vector<TableWord> wordsOf(const PageCharacters& characters)
{
    std::vector<TableWord> words;
    bool open = false;
    for (const PageCharacter& c : characters) {
        if (!PageRows::isVisible(c)) {
            // The letters after the first of a ligature come without a box of their own: still the word's.
            const bool ligatureTail = open && !c.generated && !c.unit.isSpace() && !PageRows::isLineBreak(c);
            if (ligatureTail)
                words.back().text += c.unit;
            else
                open = false;
            continue;
        }
        if (open) {
            const TableWord& last = words.back();
            // Characters of a word run on to the right on the same line; the library may set no space at a
            // table's gutter, whose width tells.
            open = c.left >= last.left && c.left - last.right < 0.3 * c.fontSize && c.bottom < last.top
                && c.top > last.bottom;
        }
        if (!open) {
            words.push_back({QString(c.unit), c.left, c.bottom, c.right, c.top});
            open = true;
            continue;
        }
        TableWord& word = words.back();
        word.text += c.unit;
        word.left = std::min(word.left, c.left);
        word.bottom = std::min(word.bottom, c.bottom);
        word.right = std::max(word.right, c.right);
        word.top = std::max(word.top, c.top);
    }
    return words;
}

} // namespace PageWords
