#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A tree of PDF files as people keep them, in a temporary folder: the folder "papers" with subfolders, names with
// numbers, a capital ".PDF", a damaged PDF, a protected one (password 1234), a file that is not a PDF, a link to a
// PDF, a link that leads nowhere, a link back to a folder above (a loop), and odd names: spaces, a new line, a
// leading dash and a byte that is not UTF-8. Every PDF is a copy of a fixture whose text needs no OCR.
class PdfTree
{
public:
    PdfTree();
    // Removes the tree and whatever was written into it, names that Qt cannot name included.
    ~PdfTree();

    bool isValid() const { return m_valid; }
    // The temporary folder that holds "papers".
    QString base() const { return m_base.path(); }
    // The folder "papers".
    QString root() const { return m_base.filePath(QStringLiteral("papers")); }

    // The PDF files below "papers" in the order a walk finds them, and those among them that fail (the damaged
    // and the protected one).
    static QStringList pdfFiles();
    static QStringList failingFiles();
    // The fixture a PDF file below "papers" is a copy of, or the file a link leads to.
    static const char* fixtureOf(const QString& pdf);
    // The files below "papers" that are not PDF files: the text file and the link that leads nowhere.
    static int notPdfFiles() { return 2; }

private:
    QTemporaryDir m_base;
    bool m_valid = true;
};
