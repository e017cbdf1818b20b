#include "extract/analysis/TextLayerReading.h"

#include "extract/analysis/LatinLetters.h"

#include <QList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Fewer characters than this tell nothing for sure: a page number, a caption.
constexpr int kFewestCharacters = 40;
// More than this share of strange characters makes a page unreadable.
constexpr double kMostlyStrange = 0.5;
// Glyph numbers taken for codes lie 29 below the letters in the usual order of a TrueType font's glyphs; shifts
// up to this size cover that and any small offset of a broken map.
constexpr int kLargestShift = 128;
// A shifted text reads when its letters are at least as likely as those of real text, which come to about
// -3.2 to -3.5 in natural logarithm a letter (Turkish the least likely), and when they are of as many kinds as in
// real text, counted by their shares (the exponential of their entropy, 16 to 18 in real text): a page of
// hexadecimal numbers or of formulas in x and f shifted to common letters has likely letters too, but only a few
// kinds of them.
constexpr double kLikelyLetters = -3.6;
constexpr double kKindsOfLetters = 12;
// How much better, in natural logarithm a letter, the whole shifted text must read than the text as it is, its
// marks and digits counted in, so that a page of leader dots shifted to letters does not count. Real text reads
// best as it is; text whose letters are all shifted reads better by half a unit a letter or more.
constexpr double kShiftMargin = 0.3;

bool isStrange(char32_t c)
{
    if (c == 0xFFFD || (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000 || (c >= 0xD800 && c <= 0xDFFF))
        return true;
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_NotAssigned;
}

// The natural logarithm of how likely a character is in a text that reads, by a rough model of the languages
// written in Latin letters: letters by their shares, each letter with a mark a tenth as likely as its letter, any
// other character (digits, marks of punctuation, letters of other scripts) like an average letter, and strange
// characters almost never. Only letters tell shifted text from real text; the rest weighs alike at any shift.
double modelLogLikelihood(char32_t c)
{
    if (isStrange(c))
        return std::log(1e-5);
    if (const int letter = latinBaseLetter(c); letter >= 0)
        return std::log(0.75 * kLatinLetterShares[letter] / 1000.0 * (c < 0x80 ? 1.0 : 0.1));
    return std::log(0.03);
}

// The characters that shifted Latin text meets most, whose base letters and likelihoods are looked up in a table.
constexpr char32_t kTabled = 0x300;

template <typename Value> std::vector<Value> tableOf(Value (*function)(char32_t))
{
    std::vector<Value> values(kTabled);
    for (char32_t i = 0; i < kTabled; ++i)
        values[i] = function(i);
    return values;
}

double logLikelihood(char32_t c)
{
    static const std::vector<double> table = tableOf(modelLogLikelihood);
    return c < kTabled ? table[c] : modelLogLikelihood(c);
}

int tabledBaseLetter(char32_t c)
{
    static const std::vector<int> table = tableOf(latinBaseLetter);
    return c < kTabled ? table[c] : -1;
}

// How well a text reads with each of its characters shifted by the same number of code points.
struct Reading
{
    // The sum of the characters' log likelihoods, and that of its letters alone.
    double score = 0;
    double letterScore = 0;
    int letters = 0;
    // How often each letter a-z occurs.
    std::array<int, 26> letterCounts{};

    // The number of kinds of letters, each counted by its share: the exponential of their entropy.
    double kindsOfLetters() const
    {
        double entropy = 0;
        for (const int count : letterCounts)
            if (count > 0)
                entropy -= double(count) / letters * std::log(double(count) / letters);
        return std::exp(entropy);
    }
};

Reading readShifted(const std::vector<std::pair<char32_t, int>>& distinct, int shift)
{
    Reading reading;
    for (const auto& [c, count] : distinct) {
        const long long shifted = static_cast<long long>(c) + shift;
        if (shifted <= 0 || shifted > 0x10FFFF) {
            reading.score += count * std::log(1e-5);
            continue;
        }
        const double likelihood = logLikelihood(char32_t(shifted));
        reading.score += count * likelihood;
        if (const int letter = tabledBaseLetter(char32_t(shifted)); letter >= 0) {
            reading.letterScore += count * likelihood;
            reading.letters += count;
            reading.letterCounts[size_t(letter)] += count;
        }
    }
    return reading;
}

} // namespace

TextLayerReading judgeTextLayer(const QString& text)
{
    std::unordered_map<char32_t, int> counts;
    int total = 0;
    int strange = 0;
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (c <= 0xFFFF && QChar(char16_t(c)).isSpace())
            continue;
        ++total;
        // Strange characters are judged by their share alone: shifted, they would only seem to read better.
        if (isStrange(c))
            ++strange;
        else
            ++counts[c];
    }
    if (total < kFewestCharacters)
        return TextLayerReading::Reads;
    if (strange > kMostlyStrange * total)
        return TextLayerReading::StrangeCharacters;
    const int others = total - strange;
    if (others < kFewestCharacters)
        return TextLayerReading::Reads;

    // Characters that no shift brings near the Latin letters read alike at any shift, and are left out.
    std::vector<std::pair<char32_t, int>> distinct;
    for (const auto& entry : counts)
        if (entry.first < kTabled + kLargestShift)
            distinct.push_back(entry);
    const Reading asItIs = readShifted(distinct, 0);
    // Letters that read like real text as they are need no shift; this spares almost every page the search.
    if (asItIs.letters >= kFewestCharacters && asItIs.letterScore >= kLikelyLetters * asItIs.letters)
        return TextLayerReading::Reads;
    for (int shift = -kLargestShift; shift <= kLargestShift; ++shift) {
        if (shift == 0)
            continue;
        const Reading shifted = readShifted(distinct, shift);
        // The gain is judged by the letters it concerns: those of the text as it is or those of the shifted text,
        // whichever are more, so that digits and marks of punctuation do not water it down.
        if (shifted.letters >= kFewestCharacters && shifted.kindsOfLetters() >= kKindsOfLetters
            && shifted.letterScore >= kLikelyLetters * shifted.letters
            && shifted.score - asItIs.score > kShiftMargin * std::max(asItIs.letters, shifted.letters))
            return TextLayerReading::ShiftedLetters;
    }
    return TextLayerReading::Reads;
}
