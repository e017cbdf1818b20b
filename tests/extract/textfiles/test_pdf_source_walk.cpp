#include "extract/textfiles/PdfSourceWalk.h"
#include "support/Fixtures.h"
#include "support/PdfTree.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An item as "kind path | source | below", for comparing walks whole.
QString describe(const PdfSourceWalk::Item& item)
{
    const char* kind = item.kind == PdfSourceWalk::Item::Kind::Pdf ? "pdf" : "unreadable";
    return QStringLiteral("%1 %2 | %3 | %4").arg(QLatin1String(kind), item.path, item.source, item.pathBelowSource);
}

QStringList walkAll(PdfSourceWalk& walk)
{
    QStringList items;
    while (const std::optional<PdfSourceWalk::Item> item = walk.next())
        items << describe(*item);
    return items;
}

// A folder stands for its PDF files and those of its subfolders, in name order with numbers as numbers, with
// links followed to files and folders but never round a loop; its other files are counted. Sources that are not
// folders stand for themselves, whatever their names, in the order given. A relative source stays relative.
TEST(PdfSourceWalkTest, FoldersStandForTheirPdfFilesInNameOrder)
{
    PdfTree tree;
    ASSERT_TRUE(tree.isValid());
    const QString notes = tree.root() + QStringLiteral("/notes.txt");
    const QString missing = tree.base() + QStringLiteral("/missing.pdf");
    const QString workingFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tree.base()));
    for (const QString& folder : {tree.root(), QStringLiteral("papers"), QStringLiteral("./papers/")}) {
        const QStringList sources{notes, folder, missing};
        QStringList expected{QStringLiteral("pdf %1 | %1 | ").arg(notes)};
        const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        for (const QString& pdf : PdfTree::pdfFiles())
            expected << QStringLiteral("pdf %1 | %2 | %3").arg(prefix + pdf, folder, pdf);
        expected << QStringLiteral("pdf %1 | %1 | ").arg(missing);

        PdfSourceWalk walk(sources);
        EXPECT_EQ(walkAll(walk).join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
        EXPECT_EQ(walk.skippedFiles(), PdfTree::notPdfFiles());
        EXPECT_EQ(PdfSourceWalk::countPdfFiles(sources, {}), PdfTree::pdfFiles().size() + 2);
    }
    ASSERT_TRUE(QDir::setCurrent(workingFolder));
}

// A folder that cannot be read is an item of its own, and the walk goes on with the folders after it.
TEST(PdfSourceWalkTest, AFolderThatCannotBeReadIsReported)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    PdfTree tree;
    ASSERT_TRUE(tree.isValid());
    const QString sub = tree.root() + QStringLiteral("/sub");
    ASSERT_EQ(::chmod(QFile::encodeName(sub).constData(), 0), 0);
    PdfSourceWalk walk({tree.root()});
    const QStringList items = walkAll(walk);
    ::chmod(QFile::encodeName(sub).constData(), 0755);
    EXPECT_TRUE(items.contains(QStringLiteral("unreadable %1 | %2 | sub").arg(sub, tree.root())))
        << qPrintable(items.join('\n'));
    // The three PDF files below it are not found, nor the one a link leads to through it.
    EXPECT_EQ(items.size(), PdfTree::pdfFiles().size() - 4 + 1);
}

} // namespace
