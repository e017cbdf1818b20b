#pragma once

#include <QString>

// A way of turning one file into text. Failures are thrown with the message the user is shown.
class TextEngine
{
public:
    virtual ~TextEngine() = default;
    virtual QString convert(const QString& fileName) = 0;
};
