#pragma once

#include <QString>

// Keeps the stored download address from being read or edited in place casually; it is no protection
// against anyone who has this program. Each UTF-8 byte is combined with a running 16-bit state that is
// fed with the scrambled byte, so the same routine shape undoes it.
//
// The constants are fixed for every run and every build, or stored addresses would no longer read back:
// the state starts at ScrambleInitial, and after each byte becomes
// (state + scrambled byte) * 52845 + 22719, kept to 16 bits.
constexpr quint16 ScrambleInitial = 0x4B51;
constexpr quint16 ScrambleMultiplier = 52845;
constexpr quint16 ScrambleAddend = 22719;

// Two upper-case hexadecimal digits per scrambled byte; empty for an empty text.
QString scramble(const QString& text, quint16 initialState);
// The text back from scramble's digits, in either case; a final single digit is ignored; empty when a
// pair is not hexadecimal.
QString unscramble(const QString& hexDigits, quint16 initialState);
