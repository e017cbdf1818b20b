/*
 * Reads the whole file, decodes it by its mark, then splits it into lines.
 */
#include "extract/engines/TextFileReader.h"

#include "platform/RegularFile.h"

QStringList readTextLines(const QString& fileName, TextDecoding::Encoding withoutMark)
{
    return TextDecoding::splitLines(TextDecoding::decodeByMark(readRegularFile(fileName), withoutMark));
}
