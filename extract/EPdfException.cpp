/*
 * Builds an EPdfException with a fixed English message for one of the PDF library's numeric error
 * codes. The exception is returned, not thrown, so the caller decides whether to throw it.
 */
#include "extract/EPdfException.h"

EPdfException EPdfException::fromErrorCode(unsigned long code)
{
    switch (code) {
    case 0:
        return EPdfException(QStringLiteral("No error"));
    case 2:
        return EPdfException(QStringLiteral("File not found or can't be opened"));
    case 3:
        return EPdfException(QStringLiteral("File is not a PDF document or is corrupted"));
    case 4:
        // The wording is the one users of the program have always seen; keep it.
        return EPdfException(QStringLiteral("Password required oder invalid password"));
    case 5:
        return EPdfException(QStringLiteral("Security schema is not support"));
    case 6:
        return EPdfException(QStringLiteral("Page does not exist or data error"));
    // Every code not listed above gets this message rather than failing.
    default:
        return EPdfException(QStringLiteral("Unknown error"));
    }
}
