#pragma once

// A rough model of the languages written in Latin letters, shared by the checks that tell whether a text layer
// reads as it is.

// How often each letter a-z occurs, per thousand letters, in English, German, French, Spanish, Italian,
// Portuguese and Turkish text taken together.
inline constexpr double kLatinLetterShares[26] = {95, 14, 33, 42, 125, 10, 18, 16, 78, 5, 13, 55, 29,
                                                  72, 67, 25, 6,  65,  63, 58, 38, 11, 5, 3,  7,  7};

// The letter a-z (0 to 25) that a Latin letter is written with (e for é and E, i for ı, s for ß), or -1.
int latinBaseLetter(char32_t c);
