#pragma once

#include "extract/analysis/PageRange.h"
#include "extract/analysis/RunningHeads.h"
#include "platform/Exception.h"

#include <QString>

// A way of turning one file into text. Failures are thrown with the message the user is shown; a file that
// needs a password it was not given, or was given a wrong one for, throws PasswordError.
class TextEngine
{
public:
    virtual ~TextEngine() = default;
    virtual QString convert(const QString& fileName) = 0;
    // The same text, with the pages without text before its first page with text where the engine tells them
    // (none otherwise).
    virtual PageRange convertFile(const QString& fileName) { return {convert(fileName), 0}; }

    // For a file split among workers: the number of its pages, and the text of pages first to last (from 0,
    // inclusive; lastPage beyond the end means to the end), which joins to the text of the pages before as
    // convertFile() would have given it. An engine that reads whole files only throws.
    virtual int pageCount(const QString& fileName) { throw wholeFilesOnly(fileName); }
    virtual PageRange convertPages(const QString& fileName, int /*firstPage*/, int /*lastPage*/)
    {
        throw wholeFilesOnly(fileName);
    }

    // How the engine's text parts its pages.
    virtual RunningHeads::PageBreak pageBreak() const = 0;

    // The password the next conversions try on an encrypted file after the empty one; empty for none. It
    // lives in memory only and is never written anywhere.
    void setPassword(const QString& password) { m_password = password; }
    const QString& password() const { return m_password; }

private:
    static Exception wholeFilesOnly(const QString& fileName)
    {
        return Exception(QStringLiteral("%1: this engine converts whole files only").arg(fileName));
    }

    QString m_password;
};
