// The stored download address: any text must unscramble without harm, and what Scramble wrote must come back.
#include "online/Scrambler.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString plain = Unscramble(text, ScrambleInitial);
    Unscramble(text, 0);
    if (Unscramble(Scramble(text, ScrambleInitial), ScrambleInitial) != text)
        std::abort();
    Scramble(plain, ScrambleInitial);
    return 0;
}
