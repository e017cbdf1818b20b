#pragma once

#include <QString>

#include <cstdio>
#include <optional>

class PasswordSource;

// quillory-extract's progress on standard error: a line that is written over, shown only on a terminal, so that
// scripts reading standard error see nothing but errors. Messages and the password question start on a line of
// their own, where the progress was.
class ProgressView
{
public:
    ProgressView(std::FILE* errorStream, PasswordSource& passwords);

    // The file whose text comes next, from 0, of the files in the batch.
    void fileStarted(int index, int count);
    void pageDone(int page, int pages) { showProgress(page, pages); }
    void ocrPageStarted(int page, int pages) { showProgress(page, pages, QStringLiteral("OCR page")); }
    // The files done of a run that writes text files, and their total; -1 while they are being counted.
    void filesDone(int done, int total);
    void batchFinished();
    // A line of its own, such as an error; the progress comes back with the next step.
    void printLine(const QString& line);
    std::optional<QString> askPassword(const QString& fileName, bool wasWrong);

private:
    void showProgress(int page, int pages, const QString& what = QStringLiteral("page"));
    void clearLine();

    std::FILE* m_errorStream;
    bool m_toTerminal;
    PasswordSource& m_passwords;
    // Both set when a file starts; nothing is shown before.
    int m_fileCount = 0;
    int m_fileNumber = 0;
};
