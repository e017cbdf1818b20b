#pragma once

#include "platform/Exception.h"

// A document or page that the PDF library could not load.
class PdfException : public Exception
{
public:
    using Exception::Exception;

    // Throws the error for one of the library's error codes: PasswordError for a missing or wrong password, otherwise
    // PdfException.
    [[noreturn]] static void throwFromErrorCode(unsigned long code);
};
