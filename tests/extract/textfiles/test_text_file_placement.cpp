/*
 * Checks the helpers that decide where a PDF's text file goes: the text file's name, its path
 * beside the PDF or below a chosen folder, and what happens when a file is already at that path.
 * Each test runs a table of cases through one function and compares whole results. Whether a path
 * exists is answered by a lambda over a fixed set, not by the disk, so the numbered-name search
 * can be traced exactly.
 */
#include "extract/textfiles/TextFilePlacement.h"
#include "support/Fixtures.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace TextFilePlacement;

// The cases expect a final ".pdf" in any letter case to be swapped for ".txt", and any other name
// to get ".txt" added. So "slides.pdf.bak" keeps its inner ".pdf", and a name that is only ".pdf"
// becomes ".txt".
TEST(TextFilePlacementTest, TextFileNames)
{
    const struct
    {
        const char* pdf;
        const char* text;
    } cases[] = {
        {"report.pdf", "report.txt"},
        {"Report.PDF", "Report.txt"},
        {"archive.tar.pdf", "archive.tar.txt"},
        {"notes", "notes.txt"},
        {"slides.pdf.bak", "slides.pdf.bak.txt"},
        {".pdf", ".txt"},
    };
    // The PDF name is streamed with each failure so the broken row can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(textFileName(QString::fromUtf8(c.pdf)), QString::fromUtf8(c.text)) << c.pdf;
}

// Beside the PDF, or below the folder with the PDF's path from its source: a relative source is kept whole, an
// absolute one by its last name; a path that would climb out of the folder is refused.
TEST(TextFilePlacementTest, TextFilePaths)
{
    const struct
    {
        const char* pdf;
        const char* source;
        const char* below;
        Place place;
        const char* path;
    } cases[] = {
        {"/home/u/papers/a/report.pdf", "/home/u/papers", "a/report.pdf", Place::BesideEachPdf,
         "/home/u/papers/a/report.txt"},
        {"report.pdf", "report.pdf", "", Place::BesideEachPdf, "report.txt"},
        {"/home/u/papers/a/report.pdf", "/home/u/papers", "a/report.pdf", Place::InFolder, "/out/papers/a/report.txt"},
        {"/home/u/papers/a/report.pdf", "/home/u/papers/", "a/report.pdf", Place::InFolder, "/out/papers/a/report.txt"},
        {"/home/u/report.pdf", "/home/u/report.pdf", "", Place::InFolder, "/out/report.txt"},
        {"papers/a/report.pdf", "papers", "a/report.pdf", Place::InFolder, "/out/papers/a/report.txt"},
        {"./papers/a/report.pdf", "./papers/", "a/report.pdf", Place::InFolder, "/out/papers/a/report.txt"},
        {"./a/report.pdf", ".", "a/report.pdf", Place::InFolder, "/out/a/report.txt"},
        {"docs/a/report.pdf", "docs/a/report.pdf", "", Place::InFolder, "/out/docs/a/report.txt"},
        {"docs/../report.pdf", "docs/../report.pdf", "", Place::InFolder, "/out/report.txt"},
        {"/report.pdf", "/", "report.pdf", Place::InFolder, "/out/report.txt"},
        {"-x/\n.pdf", "-x", "\n.pdf", Place::InFolder, "out dir/-x/\n.txt"},
        {"../report.pdf", "../report.pdf", "", Place::InFolder, nullptr},
        {"../papers/report.pdf", "../papers", "report.pdf", Place::InFolder, nullptr},
        {"a/../../report.pdf", "a/../../report.pdf", "", Place::InFolder, nullptr},
    };
    for (const auto& c : cases) {
        // Only rows whose expected path is relative get the relative folder "out dir"; refused
        // rows and absolute rows use "/out". The "-x" row shows that a source starting with a dash
        // is kept as a name and that a newline in the path below survives: "-x/\n.pdf" gives "out
        // dir/-x/\n.txt".
        const QString folder = c.path && c.path[0] != '/' ? QStringLiteral("out dir") : QStringLiteral("/out");
        const std::optional<QString> path = textFilePath(QString::fromUtf8(c.pdf), QString::fromUtf8(c.source),
                                                         QString::fromUtf8(c.below), c.place, folder);
        // A null expected path means textFilePath must return nullopt, as it must for each row
        // whose path climbs above its start with "..".
        if (c.path)
            EXPECT_EQ(path, std::optional<QString>(QString::fromUtf8(c.path))) << c.pdf;
        else
            EXPECT_EQ(path, std::nullopt) << c.pdf;
    }
}

// A text file that is there is skipped, replaced, or kept beside the new one under the first free number.
TEST(TextFilePlacementTest, ExistingFiles)
{
    // The plain name and "(2)" and "(4)" are taken while "(3)" is free, so KeepBoth must pick the
    // lowest free number, not one past the highest taken.
    const QSet<QString> there{QStringLiteral("/out/report.txt"), QStringLiteral("/out/report (2).txt"),
                              QStringLiteral("/out/report (4).txt")};
    const auto exists = [&](const QString& path) { return there.contains(path); };
    const QString report = QStringLiteral("/out/report.txt");
    const QString fresh = QStringLiteral("/out/fresh.txt");
    EXPECT_EQ(pathToWrite(report, ExistingFile::Skip, exists), std::nullopt);
    EXPECT_EQ(pathToWrite(report, ExistingFile::Replace, exists), report);
    // Tracing the set: "report.txt" is taken, "report (2).txt" is taken, and "report (3).txt" is
    // free, so that is the path returned.
    EXPECT_EQ(pathToWrite(report, ExistingFile::KeepBoth, exists), QStringLiteral("/out/report (3).txt"));
    // A path that is not there comes back unchanged under every rule, Skip included.
    for (const ExistingFile rule : {ExistingFile::Skip, ExistingFile::Replace, ExistingFile::KeepBoth})
        EXPECT_EQ(pathToWrite(fresh, rule, exists), fresh);
}

} // namespace
