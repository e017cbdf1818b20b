/*
 * Turns a system error code into message text, with the system's wording trimmed, and keeps both
 * the code and the message in an OsError.
 */
#include "platform/OsError.h"

#include <cstring>

OsError::OsError(int code, const QString& addition)
    : Exception(osErrorMessage(code, addition))
    , m_code(code)
{
}

QString osErrorText(int code)
{
    QString text = QString::fromLocal8Bit(std::strerror(code));
    // Drops trailing blanks and full stops, so "No such file or directory." becomes "No such file
    // or directory".
    while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString osErrorMessage(int code, const QString& addition)
{
    if (code == 0)
        return QStringLiteral("A call to an OS function failed");
    return QStringLiteral("System Error.  Code: %1.\r\n%2%3").arg(code).arg(osErrorText(code), addition);
}
