#pragma once

#include "core/TextForm.h"

#include <QString>

// Where Save as TXT proposes to save, as a user expects it: under the name of the PDF converted last, with
// ".txt" for ".pdf" (".md" for Markdown), in the folder the text was last saved to during this run, or else in that
// PDF's folder. The folder is remembered only while the program runs.
class SaveLocation
{
public:
    // A PDF whose text has been appended to the editor, in the form it was converted to.
    void noteConverted(const QString& pdfFile, TextForm form = TextForm::Plain);
    // The editor's text no longer comes from the PDFs converted so far.
    void forgetConverted();
    void noteSaved(const QString& textFile);

    // The path to propose: a folder and a name, a folder alone (ending in a separator) when no PDF gave the
    // text, or nothing before any conversion or saving.
    QString proposal() const;

private:
    QString m_pdfFile;
    TextForm m_form = TextForm::Plain;
    QString m_savedFolder;
};
