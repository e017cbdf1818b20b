#include "extract/PdfException.h"

PdfException PdfException::fromErrorCode(unsigned long code)
{
    switch (code) {
    case 0:
        return PdfException(QStringLiteral("No error"));
    case 2:
        return PdfException(QStringLiteral("File not found or can't be opened"));
    case 3:
        return PdfException(QStringLiteral("File is not a PDF document or is corrupted"));
    case 4:
        // The wording is the one users of the program have always seen; keep it.
        return PdfException(QStringLiteral("Password required oder invalid password"));
    case 5:
        return PdfException(QStringLiteral("Security schema is not support"));
    case 6:
        return PdfException(QStringLiteral("Page does not exist or data error"));
    default:
        return PdfException(QStringLiteral("Unknown error"));
    }
}
