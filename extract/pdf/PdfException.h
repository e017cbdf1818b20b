#pragma once

#include "platform/Exception.h"

// A document or page that the PDF library could not load.
class PdfException : public Exception
{
public:
    using Exception::Exception;
};
