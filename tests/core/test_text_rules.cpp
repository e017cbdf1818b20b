/*
 * Tests how TextRules and TextDocument turn texts into editor lines and a line-break style. It
 * also covers how a document grows as file texts are appended and how it is saved. splitForEditor
 * picks the style from the breaks it sees. appendText joins each new text to the existing lines
 * with an empty line between and updates the style. save writes a UTF-8 mark and the lines joined
 * by that style, with no break after the last line, and replaces an existing file whole.
 */
#include "core/TextDocument.h"
#include "core/TextRules.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString lines(std::initializer_list<const char*> parts)
{
    QStringList list;
    for (const char* part : parts)
        list.append(QString::fromUtf8(part));
    // Joined with LF to match the LF-joined form in which the code under test returns its lines.
    return list.join(QLatin1Char('\n'));
}

TEST(TextRulesTest, SplitsAWholeTextForTheEditor)
{
    const struct
    {
        const char* text;
        QString lines;
        LineBreak style;
    } cases[] = {
        {"", "", LineBreak::CRLF},
        {"one line", "one line", LineBreak::CRLF},
        {"a\r\nb", lines({"a", "b"}), LineBreak::CRLF},
        {"a\rb\r", lines({"a", "b", ""}), LineBreak::CR},
        {"a\nb", lines({"a", "b"}), LineBreak::LF},
        {"a\r\rb", lines({"a", "", "b"}), LineBreak::CR},
        {"a\rb\nc", lines({"a", "b", "c"}), LineBreak::CRLF},
        {"a\u2028b\r\nc", lines({"a", "b", "c"}), LineBreak::LineSeparator},
        {"\n\r\n", lines({"", "", ""}), LineBreak::CRLF},
    };
    for (const auto& c : cases) {
        // The style is LineSeparator if any U+2028 appears, CR when only CR was seen, and LF when
        // only LF was seen. It is CRLF for a CR LF, a mix of CR and LF, or no break at all, as
        // with "" and "one line".
        const TextRules::EditorLines split = TextRules::splitForEditor(QString::fromUtf8(c.text));
        EXPECT_EQ(split.lines, c.lines) << c.text;
        EXPECT_EQ(split.style, c.style) << c.text;
    }
}

// A document after appending file texts in order: its lines (joined by LF), style and saved bytes.
TEST(TextRulesTest, AppendRuleAndSavedBytes)
{
    const struct
    {
        const char* what;
        QStringList texts;
        QString lines;
        LineBreak style;
        QByteArray saved;
    } cases[] = {
        {"one single-line file", {"Only line"}, "Only line", LineBreak::CRLF, "Only line"},
        {"two single-line files: only CRs were seen",
         {"First", "Second"},
         lines({"First", "", "Second"}),
         LineBreak::CR,
         "First\r\rSecond"},
        {"a CR LF anywhere makes every break CR LF",
         {"a\rb", "c\r\nd"},
         lines({"a", "b", "", "c", "d"}),
         LineBreak::CRLF,
         "a\r\nb\r\n\r\nc\r\nd"},
        {"an empty file into an empty editor", {""}, "", LineBreak::CRLF, ""},
        {"an empty file after text adds an empty line and an empty last line",
         {"Text", ""},
         lines({"Text", "", ""}),
         LineBreak::CR,
         "Text\r\r"},
        {"an empty first file adds no separator", {"", "Text"}, "Text", LineBreak::CRLF, "Text"},
        {"the second CR and a leading LF make one break",
         {"a", "\nb"},
         lines({"a", "", "b"}),
         LineBreak::CRLF,
         "a\r\n\r\nb"},
        {"line separators win",
         {"a", "b\u2028c"},
         lines({"a", "", "b", "c"}),
         LineBreak::LineSeparator,
         "a\xE2\x80\xA8\xE2\x80\xA8"
         "b\xE2\x80\xA8"
         "c"},
        {"LF-only text after one line", {"x\ny"}, lines({"x", "y"}), LineBreak::LF, "x\ny"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // A fresh document per case, so no lines or style carry over from the one before.
        TextDocument document;
        for (const QString& text : c.texts)
            document.appendText(text);
        EXPECT_EQ(document.lines(), c.lines) << c.what;
        EXPECT_EQ(document.lineBreak(), c.style) << c.what;

        // saved.txt is overwritten by each case, so the bytes read back belong to the current
        // case.
        const QString path = dir.filePath(QStringLiteral("saved.txt"));
        document.save(path);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // For example, "First" then "Second" give CR only, so the lines First, empty and Second
        // are joined with CR into First\r\rSecond after the three-byte mark.
        EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF") + c.saved) << c.what;
    }
}

TEST(TextRulesTest, TextAsOneStringJoinsLinesWithCrLf)
{
    TextDocument document;
    document.appendText(QStringLiteral("a\rb"));
    // text() joins with CR LF even though this document's style is CR.
    EXPECT_EQ(document.text(), QStringLiteral("a\r\nb"));
}

TEST(TextRulesTest, SavingWhereNoFileCanBeCreatedFailsWithoutWriting)
{
    QTemporaryDir dir;
    TextDocument document;
    document.appendText(QStringLiteral("text"));
    // The folder in this path does not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("no such folder/out.txt"));
    try {
        document.save(path);
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot create file \"%1\". No such file or directory").arg(path));
    }

    // An existing file is replaced whole or not at all.
    const QString existing = dir.filePath(QStringLiteral("kept.txt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    // The old three bytes must be gone entirely, not overwritten in part.
    document.save(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBFtext"));
    // Only kept.txt may remain, so a save that writes beside the target must clean up after
    // itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.txt"}) << "no temporary file is left";
}

} // namespace
