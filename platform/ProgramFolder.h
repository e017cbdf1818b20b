#pragma once

#include <QString>

// Where the program lives. Every path derived from the program folder comes from here, so that tests can
// run a whole program folder in a temporary directory.
class ProgramFolder
{
public:
    // executablePath: the program's executable file; its folder is the program folder.
    explicit ProgramFolder(const QString& executablePath);

    // The running executable, as the application reports it.
    static ProgramFolder ofRunningProgram();

    const QString& executable() const { return m_executable; }
    // The folder without a trailing separator (except for the root folder).
    const QString& path() const { return m_path; }
    // A file or folder inside the program folder.
    QString filePath(const QString& relative) const;

    QString languagesFolder() const { return filePath(QStringLiteral("Languages")); }
    QString xpdfFolder() const { return filePath(QStringLiteral("xpdf")); }
    QString licenseFile() const { return filePath(QStringLiteral("license.txt")); }
    QString pdfiumLibrary() const { return filePath(QStringLiteral("libpdfium.so")); }
    QString ocrModule() const { return filePath(QStringLiteral("libquillory-ocr.so")); }
    // The command-line program, whose worker mode converts the files of a batch.
    QString extractProgram() const { return filePath(QStringLiteral("quillory-extract")); }

private:
    QString m_executable;
    QString m_path;
};
