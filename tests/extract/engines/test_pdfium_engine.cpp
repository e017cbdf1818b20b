#include "extract/engines/PdfiumEngine.h"
#include "extract/pdf/PasswordError.h"
#include "extract/pdf/PdfDocument.h"
#include "extract/pdf/PdfException.h"
#include "platform/OsError.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// Each test runs in a process of its own: the library is loaded once per process, so the tests of failed
// loads do not see a library that another test loaded.

namespace {

const QString kLibrary = QStringLiteral(PDFIUM_LIBRARY);

QString messageOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const Exception& error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

TEST(PdfiumEngineTest, JoinsPagesWithTwoCarriageReturns)
{
    PdfiumEngine engine(kLibrary);
    const struct
    {
        const char* file;
        const char* text;
    } cases[] = {
        {"corpus/pdfium/hello_world.pdf", "Hello, world!\r\nGoodbye, world!"},
        // An image-only first page adds nothing before the first page with text.
        {"made/scan-then-text.pdf", "Text after a scan"},
        // An empty page in the middle leaves its separator next to the next page's.
        {"corpus/qpdf/page-no-content.pdf", "Potato\r\r\r\rPotato"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine.convert(fixturePath(c.file)), QString::fromUtf8(c.text)) << c.file;

    const QString threePages = engine.convert(fixturePath("corpus/pdfminer/font-size-test.pdf"));
    const QStringList pages = threePages.split(QStringLiteral("\r\r"));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].startsWith(QStringLiteral("OSX Styles\r\n12\r\n")));
    EXPECT_TRUE(pages[1].startsWith(QStringLiteral("Arial font\r\n5\r\n")));
    EXPECT_TRUE(pages[2].endsWith(QStringLiteral("\r\n48\r\n72")));
    EXPECT_EQ(engine.document()->pageCount(), 3);
    EXPECT_EQ(engine.document()->currentPage(), 2) << "the last page stays loaded with the document";
}

TEST(PdfiumEngineTest, ReportsFilesItCannotConvert)
{
    QTemporaryDir dir;
    const QString notPdf = dir.filePath(QStringLiteral("notes.pdf"));
    const QString empty = dir.filePath(QStringLiteral("empty.pdf"));
    const QString huge = dir.filePath(QStringLiteral("huge.pdf"));
    {
        QFile file(notPdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("These are notes, not a PDF document.\n");
        QFile emptyFile(empty);
        ASSERT_TRUE(emptyFile.open(QIODevice::WriteOnly));
        // A sparse file: 2 GiB on paper, nothing on disk.
        QFile hugeFile(huge);
        ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
        ASSERT_TRUE(hugeFile.resize(qint64(1) << 31));
    }
    const struct
    {
        QString file;
        QString message;
    } cases[] = {
        {fixturePath("corpus/pdfium/encrypted.pdf"), "Password required oder invalid password"},
        {notPdf, "File is not a PDF document or is corrupted"},
        {empty, osErrorMessage(EINVAL)},
        {dir.filePath(QStringLiteral("missing.pdf")), osErrorMessage(ENOENT)},
        {dir.path(), osErrorMessage(EISDIR)},
        {huge, "PDF file \"huge.pdf\" is too large"},
    };
    PdfiumEngine engine(kLibrary);
    for (const auto& c : cases) {
        EXPECT_EQ(messageOf([&] { engine.convert(c.file); }), c.message) << qPrintable(c.file);
        EXPECT_EQ(engine.document()->pageCount(), 0) << "nothing stays open after a failure";
    }
    EXPECT_EQ(engine.convert(fixturePath("corpus/pdfium/hello_world.pdf")), "Hello, world!\r\nGoodbye, world!");
}

// A protected file opens with its user or its owner password, given as typed (UTF-8), whatever the file's
// encryption expects; without one, or with a wrong one, the error is a PasswordError with the usual message.
// The password does not keep other files from opening.
TEST(PdfiumEngineTest, ProtectedFilesOpenWithTheirPassword)
{
    const char* hello = "Hello, world!\r\nGoodbye, world!";
    const char* scanned = "file:///C|/Users/User/Desktop/1.txt[5/21/2016 6:24:00 AM]";
    const struct
    {
        const char* file;
        const char* password;
        const char* textStart; // null: the password error
    } cases[] = {
        {"corpus/pdfium/encrypted.pdf", "", nullptr},
        {"corpus/pdfium/encrypted.pdf", "123", nullptr},
        {"corpus/pdfium/encrypted.pdf", "1234", scanned},
        {"corpus/pdfium/encrypted.pdf", "5678", scanned},
        {"corpus/pdfium/encrypted_hello_world_r2.pdf", "", nullptr},
        {"corpus/pdfium/encrypted_hello_world_r2.pdf", "hotel", nullptr},
        {"corpus/pdfium/encrypted_hello_world_r2.pdf", "hôtel", hello},
        {"corpus/pdfium/encrypted_hello_world_r2.pdf", "âge", hello},
        {"corpus/pdfium/encrypted_hello_world_r6.pdf", "hôtel", hello},
        {"corpus/pdfium/encrypted_hello_world_r6.pdf", "âge", hello},
        {"corpus/pdfium/encrypted_hello_world_r6.pdf", "Hôtel", nullptr},
        {"corpus/pdfium/hello_world.pdf", "1234", hello},
    };
    PdfiumEngine engine(kLibrary);
    for (const auto& c : cases) {
        engine.setPassword(QString::fromUtf8(c.password));
        const QString pdf = fixturePath(c.file);
        if (!c.textStart) {
            EXPECT_THROW(engine.convert(pdf), PasswordError) << c.file << ' ' << c.password;
            EXPECT_EQ(messageOf([&] { engine.convert(pdf); }), "Password required oder invalid password");
        } else {
            EXPECT_TRUE(engine.convert(pdf).startsWith(QString::fromUtf8(c.textStart))) << c.file << ' ' << c.password;
        }
    }
}

// Damaged and hostile files: each gives its text or an error from the table, never a crash or a hang (ctest's
// TIMEOUT ends a hang). made/make_hostile.py writes the made ones.
TEST(PdfiumEngineTest, HostileFilesGiveTheirTextOrAnError)
{
    const QString notPdf = QStringLiteral("File is not a PDF document or is corrupted");
    const QString noPage = QStringLiteral("Page does not exist or data error");
    const struct
    {
        const char* file;
        QString result; // the text, or the error's message
    } cases[] = {
        {"made/truncated-in-content.pdf", ""}, // repaired; the content breaks off before any text
        {"made/truncated-before-pages.pdf", notPdf},
        {"made/xref-outside.pdf", "Hello hostile"}, // the objects are found by scanning
        {"made/deep-nesting.pdf", ""},              // the resources cannot be read, so no font draws text
        {"made/page-tree-loop.pdf", noPage},
        // The count a page tree declares is capped by the pages it really references.
        {"made/huge-page-count.pdf", "Hello hostile"},
        {"made/page-tree-fanout.pdf", "Hello hostile\r\rHello hostile"},
        {"corpus/pdfium/bug_1327884.pdf", notPdf},
        {"corpus/pdfium/parser_rebuildxref_error_notrailer.pdf", "Hello, world!\r\nGoodbye, world!"},
        {"corpus/pdfium/trailer_unterminated.pdf", ""},
        {"corpus/pdfjs/xref_command_missing.pdf", "Reduced test-case"},
        {"corpus/qpdf/issue-146.pdf", notPdf},
    };
    PdfiumEngine engine(kLibrary);
    for (const auto& c : cases) {
        QString result;
        try {
            result = engine.convert(fixturePath(c.file));
        } catch (const Exception& error) {
            result = error.message();
        }
        EXPECT_EQ(result.toStdString(), c.result.toStdString()) << c.file;
    }
}

// Paths that name something other than a readable file give the system's error. Opening a FIFO without a
// writer used to wait for ever.
TEST(PdfiumEngineTest, PathsThatAreNoReadableFileGiveTheSystemError)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.pdf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), plain));
    const QString dangling = dir.filePath(QStringLiteral("dangling.pdf"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone.pdf")), dangling));
    const struct
    {
        QString path;
        int error;
    } cases[] = {
        {fifo, EINVAL}, // nothing to map, as for an empty file
        {dir.path(), EISDIR}, {plain + QStringLiteral("/inner.pdf"), ENOTDIR},
        {dangling, ENOENT},   {dir.filePath(QString(300, QLatin1Char('x'))), ENAMETOOLONG},
    };
    PdfiumEngine engine(kLibrary);
    for (const auto& c : cases)
        EXPECT_EQ(messageOf([&] { engine.convert(c.path); }), osErrorMessage(c.error)) << qPrintable(c.path);
}

// Another program shortens the file while it is open: the page reads give the system's read error rather than
// ending the program, and nothing of the damaged read is given as text.
TEST(PdfiumEngineTest, AFileShortenedWhileOpenGivesTheReadError)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("shortened.pdf"));
    ASSERT_TRUE(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), copy));
    PdfDocument document(kLibrary);
    document.openFile(copy);
    ASSERT_TRUE(QFile::resize(copy, 0));
    EXPECT_EQ(messageOf([&] { document.currentPageText(); }), osErrorMessage(EIO));
    document.openFile(fixturePath("corpus/pdfium/hello_world.pdf"));
    EXPECT_EQ(document.currentPageText(), "Hello, world!\r\nGoodbye, world!");
}

TEST(PdfiumEngineTest, AFileWithoutReadPermissionGivesTheSystemError)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permission bits say";
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(QFile::copy(fixturePath("corpus/pdfium/hello_world.pdf"), locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    PdfiumEngine engine(kLibrary);
    EXPECT_EQ(messageOf([&] { engine.convert(locked); }), osErrorMessage(EACCES));
}

TEST(PdfiumEngineTest, ReportsALibraryThatDoesNotLoadAgainAtTheNextConversion)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("libpdfium.so"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();

    PdfiumEngine engine(damaged);
    const QString expected = osErrorMessage(ELIBBAD, QStringLiteral(".\n\nlibpdfium.so"));
    EXPECT_EQ(messageOf([&] { engine.loadLibrary(); }), expected);
    EXPECT_EQ(engine.document(), nullptr);
    EXPECT_EQ(messageOf([&] { engine.convert(fixturePath("corpus/pdfium/hello_world.pdf")); }), expected);

    PdfiumEngine nowhere(dir.filePath(QStringLiteral("libpdfium-nowhere.so")));
    EXPECT_EQ(messageOf([&] { nowhere.loadLibrary(); }),
              osErrorMessage(ENOENT, QStringLiteral(".\n\nlibpdfium-nowhere.so")));
}

TEST(PdfiumEngineTest, RefusesALibraryWithoutAFunctionItNeeds)
{
    PdfiumEngine engine(QStringLiteral(MISSING_SYMBOLS_LIBRARY));
    EXPECT_EQ(messageOf([&] { engine.loadLibrary(); }),
              QStringLiteral("Symbol \"FPDF_DestroyLibrary\" was not found in %1")
                  .arg(QFileInfo(QStringLiteral(MISSING_SYMBOLS_LIBRARY)).fileName()));
}

TEST(PdfiumEngineTest, HyphenatedLineEndsComeBackAsPrinted)
{
    QString text = QStringLiteral("exam\uFFFEple and hy\uFFFEphen");
    restoreHyphenatedLineEnds(text);
    EXPECT_EQ(text, QStringLiteral("exam-\r\nple and hy-\r\nphen"));
}

// Page ranges joined in order give the text of the whole file, wherever the file is cut: empty pages at the
// start, in the middle and at the cut included.
TEST(PdfiumEngineTest, PageRangesJoinToTheWholeText)
{
    PdfiumEngine engine(kLibrary);
    for (const char* file : {"corpus/qpdf/page-no-content.pdf", "made/scan-then-text.pdf", "made/hyphenated-lines.pdf",
                             "corpus/pdfium/hello_world.pdf"}) {
        const QString path = fixturePath(file);
        const QString whole = engine.convert(path);
        const int pages = engine.pageCount(path);
        ASSERT_GT(pages, 0) << file;
        // Every way of cutting the pages into ranges, each range at least one page: the cuts as bits.
        for (int cuts = 0; cuts < (1 << (pages - 1)); ++cuts) {
            QString joined;
            int first = 0;
            for (int page = 0; page < pages; ++page) {
                if (page == pages - 1 || (cuts & (1 << page))) {
                    appendPageRange(joined, engine.convertPages(path, first, page));
                    first = page + 1;
                }
            }
            EXPECT_EQ(joined, whole) << file << " cuts " << cuts;
        }
    }
}

} // namespace
