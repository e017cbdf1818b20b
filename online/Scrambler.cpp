/*
 * Reversibly scrambles text into upper-case hex digits and back. Each byte is XORed with the high
 * byte of a 16-bit state. The state is then advanced from the scrambled byte. Since both
 * directions feed the state the same scrambled byte, unscramble rebuilds scramble's sequence of
 * states exactly.
 */
#include "online/Scrambler.h"

namespace {

// Unsigned arithmetic: the product leaves the range of int, and only its low 16 bits are wanted.
quint16 nextState(quint16 state, quint8 scrambledByte)
{
    return static_cast<quint16>((quint32{state} + scrambledByte) * ScrambleMultiplier + ScrambleAddend);
}

int hexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

QString scramble(const QString& text, quint16 initialState)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray scrambled;
    scrambled.reserve(bytes.size());
    quint16 state = initialState;
    for (const char c : bytes) {
        // With state 0x4B51, the byte 'h' (0x68) is XORed with 0x4B and gives 0x23.
        const auto out = static_cast<quint8>(static_cast<quint8>(c) ^ (state >> 8));
        scrambled.append(static_cast<char>(out));
        // The state advances from the output byte, which unscramble reads directly, not from the
        // plain byte.
        state = nextState(state, out);
    }
    return QString::fromLatin1(scrambled.toHex().toUpper());
}

QString unscramble(const QString& hexDigits, quint16 initialState)
{
    // Upper-casing first lets hexDigit accept lower-case digits while checking only 'A'–'F'.
    const QString digits = hexDigits.toUpper();
    QByteArray bytes;
    bytes.reserve(digits.size() / 2);
    quint16 state = initialState;
    // Stopping while i + 1 is still in range leaves out a final unpaired digit.
    for (int i = 0; i + 1 < digits.size(); i += 2) {
        const int high = hexDigit(digits.at(i));
        const int low = hexDigit(digits.at(i + 1));
        // One bad pair discards everything decoded so far.
        if (high < 0 || low < 0)
            return {};
        const auto taken = static_cast<quint8>(high * 16 + low);
        bytes.append(static_cast<char>(taken ^ (state >> 8)));
        state = nextState(state, taken);
    }
    return QString::fromUtf8(bytes);
}
