/*
 * Turns a PDFium error code into the program's exception. A password code becomes PasswordError,
 * and every other code becomes a PdfException whose message names the code's kind, with any code
 * the table does not list read as unknown.
 */
#include "extract/pdf/PdfErrorCode.h"

#include "extract/pdf/PasswordError.h"
#include "pdfium/fpdf_api.h"

namespace {

QString messageForErrorCode(unsigned long code)
{
    switch (code) {
    case FPDF_ERR_SUCCESS:
        return QStringLiteral("No error");
    case FPDF_ERR_FILE:
        return QStringLiteral("File not found or can't be opened");
    case FPDF_ERR_FORMAT:
        return QStringLiteral("File is not a PDF document or is corrupted");
    case FPDF_ERR_SECURITY:
        return QStringLiteral("Security schema is not support");
    case FPDF_ERR_PAGE:
        return QStringLiteral("Page does not exist or data error");
    default:
        return QStringLiteral("Unknown error");
    }
}

} // namespace

void throwPdfErrorCode(unsigned long code)
{
    // This is checked before the message table, which has no case for the password code and would
    // call it unknown.
    if (code == FPDF_ERR_PASSWORD)
        throw PasswordError();
    throw PdfException(messageForErrorCode(code));
}
