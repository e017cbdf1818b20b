#pragma once

#include "platform/Exception.h"

// Reading pages was stopped by the cancel flag.
class OcrCancelled : public Exception
{
public:
    OcrCancelled()
        : Exception(QStringLiteral("The conversion was cancelled."))
    {
    }
};
