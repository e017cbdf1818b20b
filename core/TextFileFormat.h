#pragma once

// The form of a text file. Linux text is UTF-8 without a byte-order mark, its lines ended by LF, as Linux tools
// read it. Windows text is what Save as TXT writes, for programs on Windows: a byte-order mark, then the lines
// joined by the break the text calls for (CR LF for nearly every text, see core/TextRules.h).
enum class TextFileFormat
{
    Linux,
    Windows
};
