#pragma once

#include "platform/Exception.h"

// A document or page that the PDF library could not load.
class PdfException : public Exception
{
public:
    using Exception::Exception;

    // The message for one of the library's error codes.
    static PdfException fromErrorCode(unsigned long code);
    // Throws the error for the code: PasswordError for a missing or wrong password, otherwise PdfException.
    [[noreturn]] static void throwFromErrorCode(unsigned long code);
};
