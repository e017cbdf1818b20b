/*
 * Builds a folder of PDF copies with awkward names and links for tests that walk folders, and
 * tells those tests what a walk should find. kCopies pairs each name below papers with its
 * fixture. The constructor copies the fixtures, writes one text file and makes three symbolic
 * links, combining the success of every step into m_valid. pdfFiles, failingFiles and fixtureOf
 * answer from the same names, with link.pdf answered by its target. The destructor removes the
 * tree through system calls, so files with names Qt cannot express go as well.
 */
#include "support/PdfTree.h"

#include "platform/FileNames.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <ftw.h>
#include <unistd.h>

namespace {

// The odd names: a new line, and the Latin-1 byte of "é" alone.
const QString kNewLineName = QStringLiteral("sub/b\nline.pdf");
const QString kLatin1Name = QStringLiteral("sub/caf") + QChar(0xDCE9) + QStringLiteral(".pdf");

struct Copy
{
    QString name;
    const char* fixture;
};

// Names containing a slash land in the subfolders the constructor makes; two entries share the
// hello-world fixture.
const Copy kCopies[] = {
    {QStringLiteral("-dash.pdf"), "made/hyphenated-lines.pdf"},
    {QStringLiteral("2 report.pdf"), "corpus/pdfium/hello_world.pdf"},
    {QStringLiteral("10 report.pdf"), "made/scan-then-text.pdf"},
    {QStringLiteral("Annual.PDF"), "corpus/pdfjs/two_paragraphs.pdf"},
    {QStringLiteral("damaged.pdf"), "made/truncated-before-pages.pdf"},
    {QStringLiteral("locked.pdf"), "corpus/pdfium/encrypted.pdf"},
    {kNewLineName, "corpus/pdfium/hello_world.pdf"},
    {kLatin1Name, "corpus/qpdf/page-no-content.pdf"},
    {QStringLiteral("sub/deeper/inner.pdf"), "corpus/pdfminer/simple1.pdf"},
};

} // namespace

PdfTree::PdfTree()
{
    const QDir base(m_base.path());
    // mkpath makes papers, sub and deeper in one call.
    m_valid = base.mkpath(QStringLiteral("papers/sub/deeper"));
    const QDir folder(root());
    for (const Copy& copy : kCopies) {
        // Qt cannot name a file whose name is not UTF-8: the copy takes its name from the system.
        const QString plain = folder.filePath(QStringLiteral("copy.tmp"));
        // Each fixture is copied under a plain name, then renamed to the bytes encodeFileName
        // gives for the final name. Because of &&, the first failure skips every later copy and
        // rename.
        m_valid = m_valid && QFile::copy(fixturePath(copy.fixture), plain)
            && ::rename(QFile::encodeName(plain).constData(), encodeFileName(folder.filePath(copy.name)).constData())
                == 0;
    }
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    // 9 is the length of "not a PDF".
    m_valid = m_valid && notes.open(QIODevice::WriteOnly) && notes.write("not a PDF") == 9;
    const auto link = [&](const char* target, const char* name) {
        return ::symlink(target, QFile::encodeName(folder.filePath(QLatin1String(name))).constData()) == 0;
    };
    // Link targets are relative to the link's own folder, so sub/loop points back at papers itself
    // and forms a loop.
    m_valid = m_valid && link("sub/deeper/inner.pdf", "link.pdf") && link("missing.pdf", "dangling.pdf")
        && link("..", "sub/loop");
}

PdfTree::~PdfTree()
{
    // Text files written for the odd names have odd names too: everything below the folder goes, by the system's
    // calls, before the temporary folder removes itself.
    const auto remove = [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); };
    ::nftw(QFile::encodeName(m_base.path()).constData(), remove, 16, FTW_DEPTH | FTW_PHYS);
}

QStringList PdfTree::pdfFiles()
{
    return {QStringLiteral("-dash.pdf"),
            QStringLiteral("2 report.pdf"),
            QStringLiteral("10 report.pdf"),
            QStringLiteral("Annual.PDF"),
            QStringLiteral("damaged.pdf"),
            QStringLiteral("link.pdf"),
            QStringLiteral("locked.pdf"),
            kNewLineName,
            kLatin1Name,
            QStringLiteral("sub/deeper/inner.pdf")};
}

QStringList PdfTree::failingFiles()
{
    return {QStringLiteral("damaged.pdf"), QStringLiteral("locked.pdf")};
}

const char* PdfTree::fixtureOf(const QString& pdf)
{
    // link.pdf is not in kCopies, so it answers with the fixture of the file it leads to.
    const QString name = pdf == QLatin1String("link.pdf") ? QStringLiteral("sub/deeper/inner.pdf") : pdf;
    for (const Copy& copy : kCopies) {
        if (copy.name == name)
            return copy.fixture;
    }
    // Null for any name not copied from a fixture, such as notes.txt.
    return nullptr;
}
