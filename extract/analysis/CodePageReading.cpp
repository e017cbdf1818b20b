#include "extract/analysis/CodePageReading.h"

#include "extract/analysis/LatinLetters.h"

#include <cmath>
#include <vector>

namespace {

// Fewer misread letters than this tell nothing for sure: a name with accents, a word or two; a running head
// ("ÏÐÅÄÌÅÒÍÛÉ ÓÊÀÇÀÒÅËÜ" over an index of commands) has more.
constexpr int kFewestLetters = 12;
// How much better, in natural logarithm a letter, the page's words must read in the code page than as Latin. Misread
// Cyrillic reads better by two units a letter or more; Latin-1 text reads worse in any Cyrillic code page.
constexpr double kGainPerLetter = 1.0;
// Words that read better in a code page still read as text there only when their letters are about as likely as
// those of real text (about -3.1 in natural logarithm a letter, Russian set in TeX Live's guide); Russian read in the
// other code page gives a jumble of letters at -3.7 a letter.
constexpr double kLikelyLetters = -3.45;

// How often each letter а-я occurs, per thousand letters, in Russian, Ukrainian, Belarusian and Bulgarian text taken
// together, and the letters of U+0450 to U+045F (ѐ ё ђ ѓ є ѕ і ї ј љ њ ћ ќ ѝ ў џ) that these and Serbian and
// Macedonian add.
constexpr double kCyrillicShares[32] = {80, 16, 45, 17, 30, 84, 9, 16, 70, 12, 35, 44, 32, 67, 105, 28,
                                        47, 54, 62, 26, 3,  10, 5, 14, 7,  4,  5,  18, 16, 3,  6,   20};
constexpr double kCyrillicExtraShares[16] = {0.5, 2, 1, 0.5, 3, 0.5, 15, 5, 3, 1, 1, 1, 0.5, 0.5, 2, 0.5};
// A letter of another alphabet inside a word: a Latin letter that a Cyrillic font sets for its look-alike ("i" for
// "і"), a Latin letter without a share of its own.
constexpr double kOtherLetter = 0.002;
// A sign that is no letter inside a word.
constexpr double kSignInWord = 0.0005;

// The natural logarithm of how likely a character is in a word of Latin-1 text: an accented letter a tenth as
// likely as its letter.
double latinLogLikelihood(QChar c)
{
    if (!c.isLetter())
        return std::log(kSignInWord);
    const int letter = latinBaseLetter(c.unicode());
    if (letter < 0)
        return std::log(kOtherLetter);
    return std::log(kLatinLetterShares[letter] / 1000 * (c.unicode() < 0x80 ? 1.0 : 0.1));
}

double cyrillicLogLikelihood(QChar c)
{
    if (!c.isLetter())
        return std::log(kSignInWord);
    const char16_t unit = c.toLower().unicode();
    if (unit >= 0x430 && unit <= 0x44F)
        return std::log(kCyrillicShares[unit - 0x430] / 1000);
    if (unit >= 0x450 && unit <= 0x45F)
        return std::log(kCyrillicExtraShares[unit - 0x450] / 1000);
    return std::log(kOtherLetter);
}

// A word as a code page reads it: where it stands in the page's text, and how much better its letters read in the
// code page than as they are.
struct Word
{
    qsizetype start = 0;
    qsizetype end = 0;
    int misreadLetters = 0;
    double gain = 0;
    double codePageScore = 0;
};

// The character the code page gives for a character that a Latin reading gave, or a null character.
QChar inCodePage(EightBitCodePage codePage, QChar c)
{
    const int byte = latinReadByte(c);
    return byte < 0 ? QChar() : characterOfByte(codePage, byte);
}

bool isWordCharacter(EightBitCodePage codePage, QChar c)
{
    return c.isLetter() || inCodePage(codePage, c).isLetter();
}

// The page's words that a Latin reading may have given for the code page's letters: runs of letters with at least
// one character of the Latin reading's upper half, and no letter it cannot give.
std::vector<Word> misreadableWords(EightBitCodePage codePage, const QString& text)
{
    std::vector<Word> words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isWordCharacter(codePage, text[i])) {
            ++i;
            continue;
        }
        Word word;
        word.start = i;
        bool readable = true;
        while (i < text.size() && isWordCharacter(codePage, text[i])) {
            const QChar c = text[i++];
            const QChar read = inCodePage(codePage, c);
            if (!read.isNull()) {
                ++word.misreadLetters;
                word.codePageScore += cyrillicLogLikelihood(read);
                word.gain += cyrillicLogLikelihood(read) - latinLogLikelihood(c);
            } else if (c.unicode() < 0x80) {
                word.codePageScore += cyrillicLogLikelihood(c);
                word.gain += cyrillicLogLikelihood(c) - latinLogLikelihood(c);
            } else {
                readable = false;
            }
        }
        word.end = i;
        if (readable && word.misreadLetters > 0)
            words.push_back(word);
    }
    return words;
}

struct PageReading
{
    int misreadLetters = 0;
    int letters = 0;
    double gain = 0;
    double codePageScore = 0;
};

// A page is judged by its words of two letters or more: a lone letter tells little, and a table of accented letters
// or a page of products ("3 × 4", × being a letter in both code pages) has many.
PageReading readingOf(const std::vector<Word>& words)
{
    PageReading reading;
    for (const Word& word : words) {
        if (word.end - word.start < 2)
            continue;
        reading.misreadLetters += word.misreadLetters;
        reading.letters += int(word.end - word.start);
        reading.gain += word.gain;
        reading.codePageScore += word.codePageScore;
    }
    return reading;
}

bool readsInCodePage(const PageReading& reading)
{
    return reading.misreadLetters >= kFewestLetters && reading.gain >= kGainPerLetter * reading.misreadLetters
        && reading.codePageScore >= kLikelyLetters * reading.letters;
}

// Whether the last character before a position, spaces aside, is a digit: a lone letter after a number is more
// likely a sign between numbers ("2 × 3") than a one-letter word.
bool followsNumber(const QString& text, qsizetype position)
{
    while (position > 0 && text[position - 1].isSpace())
        --position;
    return position > 0 && text[position - 1].isDigit();
}

} // namespace

std::optional<EightBitCodePage> misreadCodePage(const QString& pageText)
{
    // Most pages have no character of a Latin reading's upper half, or only a few, and need no word looked at.
    int upperHalf = 0;
    for (const QChar c : pageText)
        if (c.unicode() >= 0x80 && latinReadByte(c) >= 0 && ++upperHalf >= kFewestLetters)
            break;
    if (upperHalf < kFewestLetters)
        return std::nullopt;
    std::optional<EightBitCodePage> best;
    double bestGain = 0;
    for (const EightBitCodePage codePage : kEightBitCodePages) {
        const PageReading reading = readingOf(misreadableWords(codePage, pageText));
        if (readsInCodePage(reading) && (!best || reading.gain > bestGain)) {
            best = codePage;
            bestGain = reading.gain;
        }
    }
    return best;
}

QString withCodePageReread(const QString& pageText)
{
    const std::optional<EightBitCodePage> codePage = misreadCodePage(pageText);
    if (!codePage)
        return pageText;
    QString text = pageText;
    for (const Word& word : misreadableWords(*codePage, pageText)) {
        if (word.gain <= 0 || (word.end - word.start == 1 && followsNumber(pageText, word.start)))
            continue;
        for (qsizetype i = word.start; i < word.end; ++i)
            if (const QChar read = inCodePage(*codePage, text[i]); read.isLetter())
                text[i] = read;
    }
    // Signs of punctuation and letter-like signs of the code page ("№", given as "¹") read in it too; signs that
    // stand for others in the code page (KOI8-R's box drawing for "°") stay.
    for (QChar& c : text) {
        const QChar read = inCodePage(*codePage, c);
        if (!read.isLetter() && read.unicode() >= 0x2000 && read.unicode() <= 0x214F)
            c = read;
    }
    return text;
}
