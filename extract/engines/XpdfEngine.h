#pragma once

#include "core/TextForm.h"
#include "extract/analysis/PicturesOfText.h"
#include "extract/engines/TextEngine.h"

#include <QStringList>

#include <future>
#include <optional>
#include <vector>

class ConsoleLog;
class PageRecognizer;
class PdfLibrarySupport;

// Converts a file with the Xpdf tool pdftotext, which writes the text to a file of the conversion's own in
// the data folder, "temp-XXXXXX.txt" with six random characters. What the tool prints goes to the log. A file
// the tool leaves no text for is converted by the PDF library (PdfLibrarySupport), with the engine's password. The
// password reaches the tool as its owner and user password and shows in the log as ***. With a page recogniser, a page
// whose text is empty or blank (pdftotext ends each page with a form feed) is rendered with pdftoppm and read by OCR
// instead, and so is a page whose text does not read as text (TextLayerReading.h), and large pictures of text on
// pages with text, which the PDF library finds, are read too, their text put among the page's lines.
class XpdfEngine : public TextEngine
{
public:
    // toolFolder: the tool's working folder, searched for it before PATH (the program folder's "xpdf").
    // dataFolder: where the text file is written; it ends with a separator. The log and the library must outlive
    // the engine's conversions.
    XpdfEngine(QString toolFolder, QString dataFolder, ConsoleLog& log, PdfLibrarySupport& library);

    // The lines of the tool's text, each followed by CR LF. Throws when the text file exists but cannot
    // be read, and PasswordError when the tool finds the password missing or wrong. The text file is removed
    // in the end, after a failure too.
    QString convert(const QString& fileName) override;
    RunningHeads::PageBreak pageBreak() const override { return RunningHeads::PageBreak::FormFeed; }

    // The recogniser for pages without text, or none; it must outlive the engine's conversions.
    void setPageRecognizer(PageRecognizer* recognizer) { m_recognizer = recognizer; }
    // Whether the text is set out as it stands on the page (pdftotext's -layout).
    void setKeepLayout(bool keep) { m_keepLayout = keep; }
    // Markdown needs the fonts' styles and sizes of every character, which pdftotext does not tell: it is the PDF
    // library's, made as the PDF library's engine makes it.
    void setTextForm(TextForm form) { m_textForm = form; }
    // Whether the PDF library adds to the pages' text what they hold beside their content (form fields' values,
    // comments, marked passages, link addresses, as the library's options say): pdftotext gives the fields'
    // values only as their appearances show them, after the page's other text, and nothing else of it.
    void setAddsPageAdditions(bool adds) { m_addsPageAdditions = adds; }

private:
    // Puts the library's additions into the pages of pdftotext's lines; a file the library cannot open keeps them as
    // they are.
    void addPageAdditions(const QString& fileName, QStringList& lines);

    // The lines of pdftotext's text of the file (a full name, which the log shows; the tool gets toolPath, see
    // ToolInputPath); nothing when the file goes to the PDF library.
    std::optional<QStringList> readWithPdftotext(const QString& file, const QString& toolPath);

    // found: the pictures of text of every page, or none.
    void readPagesWithoutText(const QString& fileName, QStringList& lines,
                              std::future<std::vector<PagePictureOfText>>& found);

    PageRecognizer* m_recognizer = nullptr;
    bool m_keepLayout = false;
    TextForm m_textForm = TextForm::Plain;
    bool m_addsPageAdditions = false;
    QString m_toolFolder;
    QString m_dataFolder;
    ConsoleLog& m_log;
    PdfLibrarySupport& m_library;
};
