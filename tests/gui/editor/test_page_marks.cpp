#include "EditorHost.h"
#include "extract/analysis/PageLines.h"
#include "gui/editor/PageMarks.h"
#include "gui/editor/TextEditor.h"

#include <QtTest>

// The pages of a converted file's lines, kept in the editor's own per-line data.
class TestPageMarks : public QObject
{
    Q_OBJECT

private slots:
    void pagesFollowTheLinesThroughEdits();
    void filesKeepTheirOwnPagesAndClearingForgetsThem();

private:
    // The page of each line, 0 for none.
    static QList<int> pagesOf(const TextEditor& editor)
    {
        QList<int> pages;
        for (int line = 0; line < editor.lines(); ++line) {
            const auto page = editor.pageMarks().pageOf(line);
            pages.append(page ? page->page : 0);
        }
        return pages;
    }
    static void addFile(TextEditor& editor, const QString& name, const QString& text)
    {
        const std::vector<int> pages = PageLines::pageOfEachLine(text, RunningHeads::PageBreak::DoubleCarriageReturn);
        editor.appendText(text);
        editor.pageMarks().addFile(editor.lines() - int(pages.size()), {name, QString(), pages.back()}, pages);
    }
};

void TestPageMarks::pagesFollowTheLinesThroughEdits()
{
    EditorHost host;
    TextEditor& editor = *host.editor;
    addFile(editor, QStringLiteral("/docs/a.pdf"), QStringLiteral("one\r\ntwo\r\rthree\r\nfour\r\rfive"));
    QCOMPARE(pagesOf(editor), QList<int>({1, 1, 1, 2, 2, 2, 3}));

    // Lines typed above move the marks down; the typed lines have no page.
    editor.setCursorPosition(0, 0);
    editor.insert(QStringLiteral("typed\nmore typed\n"));
    QCOMPARE(pagesOf(editor), QList<int>({0, 0, 1, 1, 1, 2, 2, 2, 3}));
    // A line broken in two: its text keeps its page, the new line has none.
    editor.setCursorPosition(5, 2);
    editor.insert(QStringLiteral("\n"));
    QCOMPARE(pagesOf(editor), QList<int>({0, 0, 1, 1, 1, 2, 0, 2, 2, 3}));
    // Deleted lines take their marks with them.
    editor.setSelection(2, 0, 4, 0);
    editor.removeSelectedText();
    QCOMPARE(pagesOf(editor), QList<int>({0, 0, 1, 2, 0, 2, 2, 3}));
    QCOMPARE(editor.text(3), QStringLiteral("th\n"));

    // The lines of a page, and the lines the user made inside it.
    QCOMPARE(editor.pageMarks().linesOfPage(5), std::make_pair(3, 6));
    QCOMPARE(editor.pageMarks().linesOfPage(0), std::make_pair(0, 0));
    QCOMPARE(editor.pageMarks().pageOf(7)->source->fileName, QStringLiteral("/docs/a.pdf"));
    QCOMPARE(editor.pageMarks().pageOf(7)->source->pageCount, 3);
}

void TestPageMarks::filesKeepTheirOwnPagesAndClearingForgetsThem()
{
    EditorHost host;
    TextEditor& editor = *host.editor;
    addFile(editor, QStringLiteral("a.pdf"), QStringLiteral("a1\r\ra2"));
    addFile(editor, QStringLiteral("b.pdf"), QStringLiteral("b1\r\nb1\r\rb2"));
    // The empty line between the files belongs to no page.
    QCOMPARE(pagesOf(editor), QList<int>({1, 1, 2, 0, 1, 1, 1, 2}));
    QCOMPARE(editor.pageMarks().pageOf(2)->source->fileName, QStringLiteral("a.pdf"));
    QCOMPARE(editor.pageMarks().pageOf(7)->source->fileName, QStringLiteral("b.pdf"));
    // The page numbers stand in the margin, at each page's first line; the text is unchanged.
    QCOMPARE(editor.SendScintilla(QsciScintilla::SCI_MARGINGETTEXT, 2, static_cast<const char*>(nullptr)) > 0, true);
    QVERIFY(editor.marginWidth(2) > 0);
    QCOMPARE(editor.text(), QStringLiteral("a1\n\na2\n\nb1\nb1\n\nb2"));

    editor.clearAll();
    editor.setText(QStringLiteral("typed\ntext"));
    QCOMPARE(pagesOf(editor), QList<int>({0, 0}));
    QCOMPARE(editor.marginWidth(2), 0);
}

QTEST_MAIN(TestPageMarks)
#include "test_page_marks.moc"
