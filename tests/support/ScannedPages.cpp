/*
 * Reads the known text of made fixtures and scores OCR output against it word by word.
 */
#include "support/ScannedPages.h"

#include "support/Fixtures.h"

#include <QFile>
#include <QRegularExpression>

#include <map>

namespace {

QStringList words(const QString& text)
{
    // Words are runs of letters, digits or underscores, compared in lower case, so punctuation and
    // case never count against OCR.
    static const QRegularExpression separators(QStringLiteral("[^\\w]+"));
    return text.toLower().split(separators, Qt::SkipEmptyParts);
}

} // namespace

QStringList knownScannedPages()
{
    return knownText("made/scanned-pages.txt").split(QLatin1Char('\f'));
}

QString knownText(const char* name)
{
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

double wordF1(const QString& found, const QString& expected)
{
    std::map<QString, int> remaining;
    for (const QString& word : words(expected))
        ++remaining[word];
    const QStringList foundWords = words(found);
    int matches = 0;
    // Each expected word matches at most as often as it occurs. For example, expected "a a b" and
    // found "a a a" give 2 matches, precision 2/3, recall 2/3 and F1 2/3.
    for (const QString& word : foundWords)
        if (remaining[word]-- > 0)
            ++matches;
    const qsizetype expectedCount = words(expected).size();
    // Returning early also keeps precision + recall from being zero in the division below.
    if (matches == 0 || foundWords.isEmpty() || expectedCount == 0)
        return 0;
    const double precision = double(matches) / double(foundWords.size());
    const double recall = double(matches) / double(expectedCount);
    return 2 * precision * recall / (precision + recall);
}
