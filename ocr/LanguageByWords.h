#pragma once

#include <QString>
#include <QStringList>

// Which language of one script a text read by OCR is in, by the commonest words of each (ocrLanguageWords). A
// reading in the wrong language of a script still gives most of those words, if without their accents.

// The word as the word lists hold it: in lower case, without accents, the forms of a letter that Arabic and Persian
// write differently, and OCR confuses, in one ("ي" for "ی" and "ى").
QString plainWord(const QString& word);

// How strongly the text speaks for each candidate, in the order given: each of its words of two letters or more in a
// candidate's list counts one, shared among the candidates that list it.
QList<double> languageScores(const QString& text, const QStringList& candidates);

// The candidate the text speaks for: the one that scores best, when it scores at least a few words and more than
// `current`, the language the text was read in; `current` otherwise.
QString likeliestLanguage(const QString& text, const QStringList& candidates, const QString& current);

// Whether the text has enough common words of a candidate to tell its language at all.
bool tellsLanguage(const QString& text, const QStringList& candidates);
