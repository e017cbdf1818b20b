/*
 * Exercises the TextDecoding helpers that turn bytes into QString and then split and trim the
 * result. byteOrderMarkOf finds a leading mark and its length, and decode converts with a given
 * encoding, keeping any mark as U+FEFF. decodeByMark lets a leading mark override the caller's
 * encoding and removes it. Strict UTF-8 decoding throws Exception with one fixed message, while
 * InvalidUtf8::Replace puts U+FFFD in place of bad bytes.
 */
#include "core/TextDecoding.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using TextDecoding::Encoding;
using TextDecoding::InvalidUtf8;

// QString::fromUtf16() would take a leading U+FEFF for a byte-order mark and drop it.
QString utf16(const char16_t* text)
{
    // The length is counted up to the first zero unit, so a text holding U+0000 would be cut
    // there.
    return QString(reinterpret_cast<const QChar*>(text), qsizetype(std::char_traits<char16_t>::length(text)));
}

TEST(TextDecodingTest, FindsByteOrderMarks)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        bool found;
        Encoding encoding;
        qsizetype length;
    } cases[] = {
        {"UTF-8", "\xEF\xBB\xBFx", true, Encoding::Utf8, 3},
        {"UTF-16 LE", QByteArray("\xFF\xFEx\0", 4), true, Encoding::Utf16LE, 2},
        {"UTF-16 BE", QByteArray("\xFE\xFF\0x", 4), true, Encoding::Utf16BE, 2},
        {"part of a UTF-8 mark", "\xEF\xBB", false, Encoding::Utf8, 0},
        {"a mark later in the text", "x\xEF\xBB\xBF", false, Encoding::Utf8, 0},
        {"empty", "", false, Encoding::Utf8, 0},
    };
    for (const auto& c : cases) {
        // A mark counts only at offset zero and only when all its bytes are present: two of the
        // three UTF-8 mark bytes give no mark.
        const auto mark = TextDecoding::byteOrderMarkOf(c.bytes);
        ASSERT_EQ(mark.has_value(), c.found) << c.what;
        if (mark) {
            EXPECT_EQ(mark->encoding, c.encoding) << c.what;
            EXPECT_EQ(mark->length, c.length) << c.what;
        }
    }
    // Only one mark is removed; a second one stays as data.
    EXPECT_EQ(TextDecoding::withoutUtf8Mark("\xEF\xBB\xBF\xEF\xBB\xBFx"), QByteArrayView("\xEF\xBB\xBFx"));
    EXPECT_EQ(TextDecoding::withoutUtf8Mark("x"), QByteArrayView("x"));
}

// The whole upper half of the code page: the table Windows converts with, the five undefined bytes as the C1
// controls of the same value, and Latin-1 from 0xA0 on.
TEST(TextDecodingTest, Windows1252IsTheWindowsTable)
{
    const char16_t expected[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    QByteArray bytes;
    // All 256 byte values in order, so text[byte] is the decoding of that byte.
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(static_cast<char>(byte));
    const QString text = TextDecoding::decodeWindows1252(bytes);
    ASSERT_EQ(text.size(), 256);
    for (int byte = 0; byte < 256; ++byte) {
        // Outside 0x80 to 0x9F each byte maps to the code point of the same value, for example
        // 0xE9 to U+00E9.
        const char16_t wanted = byte >= 0x80 && byte < 0xA0 ? expected[byte - 0x80] : char16_t(byte);
        EXPECT_EQ(text[byte].unicode(), wanted) << "byte " << byte;
    }
    EXPECT_EQ(TextDecoding::decode("\x81\x8D\x8F\x90\x9D", Encoding::Windows1252),
              utf16(u"\u0081\u008D\u008F\u0090\u009D"));
}

TEST(TextDecodingTest, DecodesEachEncoding)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        Encoding encoding;
        InvalidUtf8 invalid;
        QString text;
    } cases[] = {
        {"UTF-8", "Z\xC3\xBCrich \xE2\x82\xAC", Encoding::Utf8, InvalidUtf8::Throw, utf16(u"Zürich €")},
        {"a mark is text here", "\xEF\xBB\xBFx", Encoding::Utf8, InvalidUtf8::Throw, utf16(u"\uFEFFx")},
        {"invalid UTF-8 replaced", "caf\xE9!", Encoding::Utf8, InvalidUtf8::Replace, utf16(u"caf\uFFFD!")},
        {"an unfinished sequence at the end is dropped when replacing", "caf\xC3", Encoding::Utf8, InvalidUtf8::Replace,
         "caf"},
        {"UTF-16 LE", QByteArray("\xA9\x03x\0", 4), Encoding::Utf16LE, InvalidUtf8::Throw, utf16(u"\u03A9x")},
        {"UTF-16 BE", QByteArray("\x03\xA9\0x", 4), Encoding::Utf16BE, InvalidUtf8::Throw, utf16(u"\u03A9x")},
        {"a UTF-16 mark is text here", QByteArray("\xFF\xFEx\0", 4), Encoding::Utf16LE, InvalidUtf8::Throw,
         utf16(u"\uFEFFx")},
        {"Windows-1252", "\x93q\x94 \x80 \xE9", Encoding::Windows1252, InvalidUtf8::Throw, utf16(u"“q” € é")},
    };
    // In UTF-16 LE the low byte comes first, so A9 03 reads as U+03A9. decode never strips a mark,
    // and leaves it in the text as U+FEFF. When replacing, a sequence cut off at the end is
    // dropped, while 0xE9 inside "caf\xE9!" becomes one U+FFFD.
    for (const auto& c : cases)
        EXPECT_EQ(TextDecoding::decode(c.bytes, c.encoding, c.invalid), c.text) << c.what;
}

TEST(TextDecodingTest, StrictUtf8RefusesEveryInvalidSequence)
{
    const QByteArray invalid[] = {
        "caf\xE9\n",         // a Windows-1252 letter
        "caf\xC3",           // cut off at the end
        "\xC0\xAF",          // an overlong form
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // beyond U+10FFFF
        "\xFF\xFE[\0S\0]\0", // UTF-16 without its decoder
    };
    for (const QByteArray& bytes : invalid) {
        try {
            // Each sequence must be refused with the same message. An exception of another type
            // would escape the loop and fail the test.
            TextDecoding::decode(bytes, Encoding::Utf8, InvalidUtf8::Throw);
            ADD_FAILURE() << bytes.toHex().constData() << ": no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("No mapping for the Unicode character exists in the target multi-byte code page"));
        }
    }
}

// The mark decides the encoding and goes; a second mark is text; without a mark the caller's encoding holds.
TEST(TextDecodingTest, DecodesByTheMark)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        Encoding withoutMark;
        QString text;
    } cases[] = {
        {"UTF-8 mark over Windows-1252", "\xEF\xBB\xBF\xC3\xA9", Encoding::Windows1252, utf16(u"é")},
        {"UTF-8 mark only", "\xEF\xBB\xBF", Encoding::Utf8, ""},
        {"a second mark is text", "\xEF\xBB\xBF\xEF\xBB\xBFx", Encoding::Utf8, utf16(u"\uFEFFx")},
        {"UTF-16 LE mark", QByteArray("\xFF\xFE\xA9\x03", 4), Encoding::Windows1252, utf16(u"\u03A9")},
        {"UTF-16 BE mark", QByteArray("\xFE\xFF\x03\xA9", 4), Encoding::Utf8, utf16(u"\u03A9")},
        {"no mark: Windows-1252",
         "Fran\xE7"
         "ais",
         Encoding::Windows1252, utf16(u"Français")},
        {"no mark: UTF-8",
         "Fran\xC3\xA7"
         "ais",
         Encoding::Utf8, utf16(u"Français")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextDecoding::decodeByMark(c.bytes, c.withoutMark), c.text) << c.what;
    // The default mode is strict, so 0xE9 after a UTF-8 mark throws even though the caller named
    // Windows-1252: the mark, not the argument, picks the decoder.
    EXPECT_THROW(TextDecoding::decodeByMark("\xEF\xBB\xBF\xE9", Encoding::Windows1252), Exception);
    // With Replace the same byte becomes U+FFFD, and the mark is still removed.
    EXPECT_EQ(TextDecoding::decodeByMark("\xEF\xBB\xBF\xE9!", Encoding::Windows1252, InvalidUtf8::Replace),
              utf16(u"\uFFFD!"));
}

TEST(TextDecodingTest, SplitsLinesAtEveryBreak)
{
    const struct
    {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\r\n\r\nb\rc\n\nd\r", {"a", "", "b", "c", "", "d"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\u2028b", {"a\u2028b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextDecoding::splitLines(QString::fromUtf8(c.text)), c.lines) << c.text;
}

TEST(TextDecodingTest, TrimsBlanksAndControlsOnly)
{
    const struct
    {
        QString text;
        QString trimmed;
    } cases[] = {
        {" \t\r\n\x01 a b \x1F\x7F", "a b \x1F\x7F"},
        {utf16(u"\u00A0a\u3000"), utf16(u"\u00A0a\u3000")},
        {"  ", ""},
        {"", ""},
        {QString(QChar(0)) + "x" + QChar(0), "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextDecoding::trimmedOfControls(c.text).toString(), c.trimmed) << qPrintable(c.text);
}

} // namespace
