#pragma once

#include <QString>

// Where converted text goes: the window's editor or an in-memory document. Each adds a file's text as
// TextRules::appendFileText describes.
class TextSink
{
public:
    virtual ~TextSink() = default;
    virtual void appendText(const QString& fileText) = 0;
};
