#pragma once

#include <QString>

#include <vector>

// Reads a string of PDFium's C API: `get(buffer, length)` writes UTF-16LE with a NUL of two bytes when the length
// holds it and returns the bytes the whole string needs, as the outline's and the structure tree's calls do.
template <typename Getter> QString utf16String(Getter get)
{
    const unsigned long needed = get(nullptr, 0);
    if (needed <= 2)
        return {};
    std::vector<unsigned char> bytes(needed);
    if (get(bytes.data(), needed) != needed)
        return {};
    QString text;
    text.reserve(static_cast<int>(needed / 2));
    for (size_t i = 0; i + 1 < needed; i += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}
