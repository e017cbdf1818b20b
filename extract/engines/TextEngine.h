#pragma once

#include <QString>

// A way of turning one file into text. Failures are thrown with the message the user is shown; a file that
// needs a password it was not given, or was given a wrong one for, throws PasswordError.
class TextEngine
{
public:
    virtual ~TextEngine() = default;
    virtual QString convert(const QString& fileName) = 0;

    // The password the next conversions try on an encrypted file after the empty one; empty for none. It
    // lives in memory only and is never written anywhere.
    void setPassword(const QString& password) { m_password = password; }
    const QString& password() const { return m_password; }

private:
    QString m_password;
};
