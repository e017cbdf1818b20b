/*
 * Checks both text engines on annotated PDFs by turning each engine's output into comparable lines
 * and matching it against expected text. The fixture holds one PdfiumEngine and one log for every
 * conversion, while each xpdf conversion builds a fresh XpdfEngine over that PdfiumEngine in a
 * temporary folder. setOptions should run before convert: it sets the PdfiumEngine's annotation
 * and link flags and the adds flag that convert hands to each new XpdfEngine. Most tests loop over
 * both engine names, so one expectation covers both engines.
 */
#include "extract/engines/PdfiumEngine.h"
#include "extract/engines/XpdfEngine.h"
#include "extract/tools/ConsoleLog.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Form fields' values, comments, marked passages and link addresses in the text of both engines, with the stand-in
// PDF library and the real pdftotext, on the files tests/fixtures/made/make_annotations.py makes.

namespace {

class AnnotationsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // convert builds each XpdfEngine with this folder as its tool folder, so it must exist
        // before any xpdf conversion.
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("xpdf")));
        // Sending PdfiumEngine's messages to log lets the XFA test read the note it writes there.
        pdfium.setLog(&log);
    }

    // The engine's text of the file, its lines parted by "\n" and its page breaks made lines "<page>", blank lines and
    // the blanks at line ends left out, so that both engines' texts compare.
    QString convert(const QString& engine, const char* file)
    {
        const QString path = fixturePath(file);
        QString text;
        if (engine == QLatin1String("pdfium")) {
            text = pdfium.convert(path);
            // PDFium parts pages with two CRs; each pair becomes a <page> line of its own, as
            // pdftotext's form feed does below.
            text.replace(QStringLiteral("\r\r"), QStringLiteral("\n<page>\n"));
        } else {
            // A new engine on each call picks up the adds value set just before; the temporary
            // folder plus a slash is its data folder.
            XpdfEngine xpdf(root.filePath(QStringLiteral("xpdf")), root.path() + QLatin1Char('/'), log, pdfium);
            xpdf.setAddsPageAdditions(adds);
            text = xpdf.convert(path);
            // pdftotext ends every page with a form feed, so its text ends in a <page> line that
            // the loop below removes.
            text.replace(QLatin1Char('\f'), QStringLiteral("\n<page>\n"));
        }
        // After this every line break is a single LF, the one separator the split below uses.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QStringList lines;
        // Trimming each line and dropping blank ones hides differences in indentation and spacing
        // between the engines, e.g. "  Name:  " becomes "Name:".
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines.append(line.trimmed());
        while (!lines.isEmpty() && lines.last() == QLatin1String("<page>"))
            lines.removeLast();
        return lines.join(QLatin1Char('\n'));
    }

    void setOptions(bool annotations, bool linkAddresses)
    {
        pdfium.setIncludeAnnotations(annotations);
        pdfium.setShowLinkAddresses(linkAddresses);
        // XpdfEngine adds page additions when either option is on; with both off its text is
        // pdftotext's alone.
        adds = annotations || linkAddresses;
    }

    QTemporaryDir root;
    PdfiumEngine pdfium{QStringLiteral(PDFIUM_LIBRARY)};
    TextConsoleLog log;
    // True by default, so a test that never calls setOptions still gets XpdfEngine's page
    // additions.
    bool adds = true;
};

const char* const kEngines[] = {"pdfium", "xpdf"};

TEST_F(AnnotationsTest, NotesAndMarkedPassagesFollowTheirLinesInBothEngines)
{
    // QString::arg fills the lowest-numbered markers first, so a call with two arguments fills %1
    // and %2 and leaves %3 to %7 for the next call.
    const QString page = QStringLiteral("Quarterly Report of the Harbour Office\n"
                                        "The dredging of the northern channel ended in March.\n"
                                        "%1"
                                        "Two buoys drifted from their places in the winter storms.\n"
                                        "%2"
                                        "The ferry timetable is on the project website%3 for all to see.\n"
                                        "%4"
                                        "Questions go to https://example.org/harbour or to the office.\n"
                                        "Write to the harbour master%5 at any time of the year.\n"
                                        "%6"
                                        "The budget table is on page 2 of this report.\n"
                                        "%7"
                                        "<page>\nBudget for the coming year.");
    // Both option sets show these notes, so only %1 and %2 are filled here; the next arg call
    // fills %3 to %7 in that order.
    const QString withNotes =
        page.arg(QStringLiteral("[Comment, R. Diver: Check the depth again in May.]\n"
                                "[Comment, R. Diver: Done: 4.2 metres.]\n"
                                "[Highlight: northern channel]\n"),
                 QStringLiteral("[Highlight: drifted from their places] [Comment, M. Keeper: Both "
                                "were found near the pier.]\n"));
    // The empty %3 and %5 are the places of the link addresses, which this option set leaves out.
    const QString annotated = withNotes.arg(QString(), QStringLiteral("[Strike-out: for all to see]\n"), QString(),
                                            QStringLiteral("[Underline: harbour master]\n"),
                                            QStringLiteral("[Comment: Approved by the board on 4 April.]\n"));
    // Differs from annotated only in %3 and %5, where each link's address follows its words in
    // angle brackets.
    const QString linked = withNotes.arg(
        QStringLiteral(" <https://example.org/ferries>"), QStringLiteral("[Strike-out: for all to see]\n"),
        QStringLiteral(" <mailto:master@example.org>"), QStringLiteral("[Underline: harbour master]\n"),
        QStringLiteral("[Comment: Approved by the board on 4 April.]\n"));
    const QString plain = page.arg(QString(), QString(), QString(), QString(), QString(), QString(), QString());
    for (const char* engine : kEngines) {
        setOptions(true, false);
        EXPECT_EQ(convert(QLatin1String(engine), "made/notes-and-links.pdf"), annotated) << engine;
        setOptions(true, true);
        EXPECT_EQ(convert(QLatin1String(engine), "made/notes-and-links.pdf"), linked) << engine;
    }
    // Without the options the library's text has none of it; pdftotext's has the free-text note it draws.
    setOptions(false, false);
    EXPECT_EQ(convert(QStringLiteral("pdfium"), "made/notes-and-links.pdf"), plain);
    // With the options off, pdftotext still shows the free-text comment it draws, on its own line
    // after "report.".
    EXPECT_EQ(convert(QStringLiteral("xpdf"), "made/notes-and-links.pdf"),
              QString(plain).replace(QStringLiteral("report.\n"),
                                     QStringLiteral("report.\nApproved by the board on 4 April.\n")));
}

TEST_F(AnnotationsTest, EachFilledInValueFollowsItsLabelOnceInBothEngines)
{
    // Each label, then the value beside it; values given once.
    const QStringList inOrder = {"Name:",
                                 "Ada Lovelace",
                                 "Street:",
                                 "12 Analytical Row",
                                 "City:",
                                 "Marylebone",
                                 "Phone:",
                                 "0207 946 0018",
                                 "Email:",
                                 "ada@example.org",
                                 "Member since:",
                                 "1843",
                                 "Remarks:",
                                 "Prefers the evening lectures.",
                                 "Brings her own notes.",
                                 "Send the newsletter",
                                 "[x] Yes",
                                 "Invite to the dinner",
                                 "Share my address",
                                 "[x] Yes",
                                 "Section:",
                                 "[x] Engineering",
                                 "Interests:",
                                 "Engines, Music",
                                 "Membership:",
                                 "Fellow"};
    for (const char* file : {"made/filled-form.pdf", "made/filled-form-bare.pdf"}) {
        for (const char* engine : kEngines) {
            SCOPED_TRACE(std::string(engine) + " " + file);
            setOptions(true, false);
            const QStringList lines = convert(QLatin1String(engine), file).split(QLatin1Char('\n'));
            qsizetype from = 0;
            for (const QString& wanted : inOrder) {
                // A label may share its line with the labels beside it.
                qsizetype at = from;
                // Each search starts on the line after the last match, so labels and values must
                // come in this order: "Ada Lovelace" is searched only below the line that starts
                // with "Name:".
                while (at < lines.size() && !lines[at].startsWith(wanted))
                    ++at;
                // A miss becomes -1 so that ASSERT_GE fails and prints the missing text followed
                // by the whole converted text.
                at = at < lines.size() ? at : -1;
                ASSERT_GE(at, 0) << qPrintable(wanted + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
                from = at + 1;
            }
            // Each value must appear as its own line exactly once; a value given both as page text
            // and as a field value would count 2.
            for (const char* value : {"Ada Lovelace", "12 Analytical Row", "Marylebone", "1843", "Fellow",
                                      "Prefers the evening lectures.", "Engines, Music"})
                EXPECT_EQ(lines.count(QLatin1String(value)), 1) << value;
            // Without the option the library's text holds the labels alone.
            setOptions(false, false);
            // With the options off, only PDFium's text is checked for the missing value.
            if (QLatin1String(engine) == QLatin1String("pdfium")) {
                EXPECT_FALSE(convert(QLatin1String(engine), file).contains(QLatin1String("Ada")));
            }
        }
    }
}

TEST_F(AnnotationsTest, AnXfaOnlyFormIsNotedInTheLogAndALongNoteIsCut)
{
    // The XFA-only file gives only its fallback page text, and the log, connected in SetUp, must
    // name the XFA case.
    EXPECT_EQ(convert(QStringLiteral("pdfium"), "made/xfa-only.pdf"),
              QStringLiteral("Please wait: this form needs a reader of XFA forms."));
    EXPECT_TRUE(log.text().contains(QLatin1String("XFA alone"))) << qPrintable(log.text());
    for (const char* engine : kEngines) {
        const QString text = convert(QLatin1String(engine), "made/long-note.pdf");
        EXPECT_TRUE(text.startsWith(QLatin1String("A page with a long note.\n[Comment: Start of the note. word word")))
            << engine;
        // The note is cut, so the whole text stays under 11000 characters while still beginning
        // with the note's first words.
        EXPECT_LT(text.size(), 11000) << engine;
    }
}

} // namespace
