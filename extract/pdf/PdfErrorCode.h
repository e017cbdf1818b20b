#pragma once

// Throws the error for one of the PDF library's error codes (FPDF_GetLastError): PasswordError for a missing or
// wrong password, otherwise PdfException with the code's message.
[[noreturn]] void throwPdfErrorCode(unsigned long code);
