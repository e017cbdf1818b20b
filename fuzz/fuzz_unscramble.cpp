// The stored download address: any text must unscramble without harm, and what scramble wrote must come back.
#include "online/Scrambler.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString plain = unscramble(text, ScrambleInitial);
    unscramble(text, 0);
    if (unscramble(scramble(text, ScrambleInitial), ScrambleInitial) != text)
        std::abort();
    scramble(plain, ScrambleInitial);
    return 0;
}
