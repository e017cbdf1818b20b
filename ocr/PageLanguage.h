#pragma once

#include "ocr/GrayImage.h"
#include "ocr/module/OcrModuleApi.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <mutex>

// The automatic choice of the language a page is read in: the script of its letters from Tesseract's script
// detection, then, among the installed languages of that script, the one whose common words a first reading of a
// few of its lines gives.

// The readers of one thread, one per language, each made when first needed and kept for the pages after.
class LanguageReaders
{
public:
    LanguageReaders(const QuilloryOcrModule& module, const QString& dataFolder);
    ~LanguageReaders();
    LanguageReaders(const LanguageReaders&) = delete;
    LanguageReaders& operator=(const LanguageReaders&) = delete;

    const QuilloryOcrModule& module() const { return m_module; }
    // Throws Exception when the language's data cannot be loaded.
    QuilloryOcrReader* reader(const QString& code);
    // A reader of any language, for the script detection, which all of them can do.
    QuilloryOcrReader* anyReader(const QString& preferred);

private:
    const QuilloryOcrModule& m_module;
    QByteArray m_dataFolder;
    QHash<QString, QuilloryOcrReader*> m_readers;
};

// The language each script's pages were last read in, shared by the recognition threads of a document, so that its
// pages after the first are read in their language at once: a page needs a sample only while the language of its
// script is not known, or was wrong on the page before.
class ScriptLanguages
{
public:
    struct Guess
    {
        QString code;
        // Whether the last page of the script read right in it at the first reading; only then is it read so
        // without a sample.
        bool held = false;
    };

    explicit ScriptLanguages(QStringList installed);
    // The installed languages written in the script; all of them when the script is not known or none is.
    QStringList candidates(const QString& script) const;
    // The language to read the script in first: the last one found for it, English among the Latin languages,
    // otherwise the first.
    Guess firstGuess(const QString& script, const QStringList& candidates) const;
    // `held`: the page read right in the language it was first read in.
    void remember(const QString& script, const QString& code, bool held);

private:
    QStringList m_installed;
    mutable std::mutex m_mutex;
    QHash<QString, Guess> m_last;
};

// The language a page is to be read in, with what it was chosen among.
struct PageLanguage
{
    QString code;
    // Tesseract's name of the page's script; empty when the detection could not tell.
    QString script;
    QStringList candidates;
};

// Chooses the language of the page picture. A script with one installed language needs no sample reading, nor one
// whose language held on the page before. Sets
// *status to kQuilloryOcrCancelled when the cancel check asks to stop, kQuilloryOcrDone otherwise.
PageLanguage choosePageLanguage(LanguageReaders& readers, ScriptLanguages& languages, const GrayImage& image,
                                QuilloryOcrCancel cancel, void* user, int* status);
