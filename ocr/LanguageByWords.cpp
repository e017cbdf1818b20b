#include "ocr/LanguageByWords.h"

#include "ocr/OcrLanguages.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// Fewer common words than this are no evidence against the language a text was read in: a caption, a line of
// numbers, a name.
constexpr double kLeastEvidence = 2.0;

} // namespace

QString plainWord(const QString& word)
{
    QString plain;
    for (const QChar c : word.toLower().normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing || c == QChar(0x0640)) // accents, Arabic's stretching
            continue;
        if (c == QChar(0x0131)) // Turkish dotless i
            plain += QLatin1Char('i');
        else if (c == QChar(0x06CC) || c == QChar(0x0649)) // Persian yeh, alef maksura
            plain += QChar(0x064A);
        else if (c == QChar(0x06A9)) // Persian kaf
            plain += QChar(0x0643);
        else
            plain += c;
    }
    return plain;
}

QList<double> languageScores(const QString& text, const QStringList& candidates)
{
    std::vector<QSet<QString>> lists;
    for (const QString& code : candidates) {
        QSet<QString> words;
        for (const QString& word : ocrLanguageWords(code))
            words.insert(plainWord(word));
        lists.push_back(words);
    }
    QList<double> scores(candidates.size(), 0.0);
    static const QRegularExpression nonLetters(QStringLiteral("[^\\p{L}\\p{M}]+"));
    for (const QString& word : text.split(nonLetters, Qt::SkipEmptyParts)) {
        // A letter alone is as often a formula's variable or an item's mark as a word.
        const QString plain = plainWord(word);
        if (plain.size() < 2)
            continue;
        int sharing = 0;
        for (const QSet<QString>& list : lists)
            sharing += list.contains(plain) ? 1 : 0;
        for (size_t i = 0; i < lists.size() && sharing > 0; ++i)
            if (lists[i].contains(plain))
                scores[qsizetype(i)] += 1.0 / sharing;
    }
    return scores;
}

QString likeliestLanguage(const QString& text, const QStringList& candidates, const QString& current)
{
    const QList<double> scores = languageScores(text, candidates);
    const qsizetype currentIndex = candidates.indexOf(current);
    const double currentScore = currentIndex >= 0 ? scores[currentIndex] : 0.0;
    qsizetype best = -1;
    for (qsizetype i = 0; i < scores.size(); ++i)
        if (scores[i] >= kLeastEvidence && scores[i] > currentScore && (best < 0 || scores[i] > scores[best]))
            best = i;
    return best >= 0 ? candidates[best] : current;
}

bool tellsLanguage(const QString& text, const QStringList& candidates)
{
    const QList<double> scores = languageScores(text, candidates);
    return std::any_of(scores.cbegin(), scores.cend(), [](double score) { return score >= kLeastEvidence; });
}
