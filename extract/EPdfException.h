#pragma once

#include "platform/Exception.h"

// A document or page that the PDF library could not load.
class EPdfException : public Exception
{
public:
    using Exception::Exception;

    // The message for one of the library's error codes.
    static EPdfException fromErrorCode(unsigned long code);
};
