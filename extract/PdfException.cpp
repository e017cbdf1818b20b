/*
 * Turns PDFium's error codes into exceptions with fixed messages; the password code becomes
 * PasswordError instead.
 */
#include "extract/PdfException.h"

#include "extract/PasswordError.h"
#include "pdfium/fpdf_api.h"

PdfException PdfException::fromErrorCode(unsigned long code)
{
    switch (code) {
    case FPDF_ERR_SUCCESS:
        return PdfException(QStringLiteral("No error"));
    case FPDF_ERR_FILE:
        return PdfException(QStringLiteral("File not found or can't be opened"));
    case FPDF_ERR_FORMAT:
        return PdfException(QStringLiteral("File is not a PDF document or is corrupted"));
    case FPDF_ERR_PASSWORD:
        // The PasswordError is returned through the PdfException return type.
        return PasswordError();
    case FPDF_ERR_SECURITY:
        return PdfException(QStringLiteral("Security schema is not support"));
    case FPDF_ERR_PAGE:
        return PdfException(QStringLiteral("Page does not exist or data error"));
    default:
        return PdfException(QStringLiteral("Unknown error"));
    }
}

void PdfException::throwFromErrorCode(unsigned long code)
{
    // The password case is thrown directly, so the thrown object has the PasswordError type rather
    // than fromErrorCode's PdfException return type.
    if (code == FPDF_ERR_PASSWORD)
        throw PasswordError();
    throw fromErrorCode(code);
}
