/*
 * Checks the path SaveLocation proposes for Save as TXT after a series of noteConverted, noteSaved
 * and forgetConverted calls. Each case runs its steps on a fresh SaveLocation and compares
 * proposal() with the expected string, with the case's name printed on failure. In these cases the
 * file name comes from the last converted PDF, with a .pdf ending in any case replaced by .txt or
 * .md. The folder is the last one saved to, whether that save came before or after the conversion,
 * and otherwise the PDF's own folder.
 */
#include "gui/editor/SaveLocation.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Where Save as TXT proposes to save after what the user did, in order.
TEST(SaveLocationTest, ProposesTheLastPdfsNameInTheFolderLastSavedTo)
{
    const struct
    {
        const char* name;
        std::function<void(SaveLocation&)> steps;
        const char* proposal;
    } cases[] = {
        {"nothing yet", [](SaveLocation&) {}, ""},
        {"a PDF", [](SaveLocation& l) { l.noteConverted("/home/u/in/report.pdf"); }, "/home/u/in/report.txt"},
        {"the ending in capitals", [](SaveLocation& l) { l.noteConverted("/in/REPORT.PDF"); }, "/in/REPORT.txt"},
        {"another ending", [](SaveLocation& l) { l.noteConverted("/in/scan.pdf.bak"); }, "/in/scan.pdf.bak.txt"},
        {"a name with dots", [](SaveLocation& l) { l.noteConverted("/in/v1.2 notes.pdf"); }, "/in/v1.2 notes.txt"},
        {"Markdown", [](SaveLocation& l) { l.noteConverted("/in/report.pdf", TextForm::Markdown); }, "/in/report.md"},
        {"plain text after Markdown",
         [](SaveLocation& l) {
             // A Markdown conversion does not carry over: the later plain conversion proposes .txt
             // again.
             l.noteConverted("/in/a.pdf", TextForm::Markdown);
             l.noteConverted("/in/b.pdf");
         },
         "/in/b.txt"},
        {"the last of a batch",
         [](SaveLocation& l) {
             l.noteConverted("/in/a.pdf");
             l.noteConverted("/other/b.pdf");
         },
         "/other/b.txt"},
        {"saved before",
         [](SaveLocation& l) {
             // The saved-to folder wins even though the save came first; only the saved file's
             // name is dropped.
             l.noteSaved("/home/u/out/old.txt");
             l.noteConverted("/home/u/in/report.pdf");
         },
         "/home/u/out/report.txt"},
        {"saved after",
         [](SaveLocation& l) {
             l.noteConverted("/home/u/in/report.pdf");
             l.noteSaved("/home/u/out/mine.txt");
         },
         "/home/u/out/report.txt"},
        {"cleared after saving",
         [](SaveLocation& l) {
             // After forgetConverted, only a folder that was saved to survives, as a bare path
             // ending in a slash.
             l.noteConverted("/in/report.pdf");
             l.noteSaved("/out/report.txt");
             l.forgetConverted();
         },
         "/out/"},
        {"cleared without saving",
         [](SaveLocation& l) {
             l.noteConverted("/in/report.pdf");
             l.forgetConverted();
         },
         ""},
        {"saved at the root", [](SaveLocation& l) { l.noteSaved("/notes.txt"); }, "/"},
    };
    for (const auto& c : cases) {
        // A fresh SaveLocation per case, so no case sees another's calls.
        SaveLocation location;
        c.steps(location);
        EXPECT_EQ(location.proposal(), QString::fromUtf8(c.proposal)) << c.name;
    }
}

} // namespace
