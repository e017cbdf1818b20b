/*
 * Checks readTextLines by writing raw bytes to a file in a temporary folder and comparing the
 * returned lines with the expected list. The first test covers CR, LF and CR LF breaks, a byte
 * order mark that overrides the requested encoding, Windows-1252 decoding, and a break split
 * across the 1 MiB read block. The second shows that bytes that are not valid UTF-8 throw
 * Exception. It also shows that a missing path or a folder throws OsError carrying the errno and
 * its message.
 */
#include "extract/engines/TextFileReader.h"
#include "platform/OsError.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>

namespace {

using TextDecoding::Encoding;

// Every call writes the same name and truncates it, so each case replaces the previous file. A
// failed write is only recorded, and the path is still returned.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << qPrintable(path);
    return path;
}

TEST(ReadTextLinesTest, SplitsAndDecodesLikeALineReader)
{
    // A CR LF across the reader's 1 MiB block boundary is still one line break.
    const QByteArray blockEdge = QByteArray((1 << 20) - 1, 'a') + "\r\n\xC3\xA9\n";
    const struct
    {
        const char* name;
        QByteArray bytes;
        Encoding encoding;
        QStringList lines;
    } cases[] = {
        {"empty file", "", Encoding::Utf8, {}},
        {"no final break", "a", Encoding::Utf8, {"a"}},
        {"final break adds no line", "a\n", Encoding::Utf8, {"a"}},
        {"one break", "\n", Encoding::Utf8, {""}},
        {"all three breaks", "a\r\n\r\nb\rc\n\nd\r", Encoding::Utf8, {"a", "", "b", "c", "", "d"}},
        {"CR then CR LF", "a\r\r\nb", Encoding::Utf8, {"a", "", "b"}},
        {"strict UTF-8 that is valid", "Z\xC3\xBCrich", Encoding::Utf8, {QString::fromUtf8("Zürich")}},
        {"Windows-1252", "\x93q\x94 \x80 \xE9", Encoding::Windows1252, {QString::fromUtf8("“q” € é")}},
        {"undefined Windows-1252 bytes",
         "\x81\x8D\x8F\x90\x9D",
         Encoding::Windows1252,
         {QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")}},
        {"UTF-8 mark only", "\xEF\xBB\xBF", Encoding::Utf8, {}},
        {"UTF-8 mark overrides Windows-1252", "\xEF\xBB\xBF\xC3\xA9\r\n", Encoding::Windows1252, {"é"}},
        {"a second mark is text", "\xEF\xBB\xBF\xEF\xBB\xBFx", Encoding::Utf8, {QChar(0xFEFF) + QStringLiteral("x")}},
        {"UTF-16 LE mark",
         QByteArray("\xFF\xFE\xA9\x03\r\x00\n\x00x\x00", 10),
         Encoding::Windows1252,
         {QString::fromUtf16(u"\u03A9"), "x"}},
        {"UTF-16 BE mark",
         QByteArray("\xFE\xFF\x03\xA9\x00\r\x00x", 8),
         Encoding::Utf8,
         {QString::fromUtf16(u"\u03A9"), "x"}},
        {"block edge", blockEdge, Encoding::Utf8, {QString((1 << 20) - 1, QLatin1Char('a')), "é"}},
    };
    QTemporaryDir dir;
    // The cases run one after another on that one file, so no case sees another's bytes.
    for (const auto& c : cases)
        EXPECT_EQ(readTextLines(writeFile(dir, c.bytes), c.encoding), c.lines) << c.name;
}

TEST(ReadTextLinesTest, ReportsWhatCannotBeRead)
{
    QTemporaryDir dir;
    const QString invalid = writeFile(dir, "caf\xE9\n");
    EXPECT_THROW(readTextLines(invalid, Encoding::Utf8), Exception);
    // The lone E9 byte that strict UTF-8 rejects is é in Windows-1252.
    EXPECT_EQ(readTextLines(invalid, Encoding::Windows1252), QStringList{"café"});
    // A sequence cut off at the very end is as invalid as any other; the caller reads such a file again.
    EXPECT_THROW(readTextLines(writeFile(dir, "caf\xC3"), Encoding::Utf8), Exception);

    const struct
    {
        QString path;
        int code;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing.txt")), ENOENT},
        {dir.path(), EISDIR},
    };
    // A path that reads without error records a failure, and an exception other than OsError
    // leaves the test and fails it.
    for (const auto& c : cases) {
        try {
            readTextLines(c.path, Encoding::Utf8);
            ADD_FAILURE() << "no error for " << qPrintable(c.path);
        } catch (const OsError& error) {
            EXPECT_EQ(error.code(), c.code) << qPrintable(c.path);
            EXPECT_EQ(error.message(), osErrorMessage(c.code));
        }
    }
}

} // namespace
