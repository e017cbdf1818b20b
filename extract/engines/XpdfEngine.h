#pragma once

#include "extract/engines/TextEngine.h"

#include <QStringList>

#include <optional>

class ConsoleLog;
class PageRecognizer;
class PdfiumEngine;

// Converts a file with the Xpdf tool pdftotext, which writes the text to a file of the conversion's own in
// the data folder, "temp-XXXXXX.txt" with six random characters. What the tool prints goes to the log. A file
// the tool leaves no text for goes to the fallback engine, with the engine's password. The password reaches
// the tool as its owner and user password and shows in the log as ***. With a page recogniser, a page whose
// text is empty or blank (pdftotext ends each page with a form feed) is rendered with pdftoppm and read by OCR
// instead, and so is a page whose text does not read as text (TextLayerReading.h). With a picture source, large
// pictures of text on pages with text are read too, their text put among the page's lines.
class XpdfEngine : public TextEngine
{
public:
    // toolFolder: the tool's working folder, searched for it before PATH (the program folder's "xpdf").
    // dataFolder: where the text file is written; it ends with a separator.
    XpdfEngine(QString toolFolder, QString dataFolder, ConsoleLog& log, TextEngine& fallback);

    // The lines of the tool's text, each followed by CR LF. Throws when the text file exists but cannot
    // be read, and PasswordError when the tool finds the password missing or wrong. The text file is removed
    // in the end, after a failure too.
    QString convert(const QString& fileName) override;

    // The recogniser for pages without text, or none; it must outlive the engine's conversions.
    void setPageRecognizer(PageRecognizer* recognizer) { m_recognizer = recognizer; }
    // The engine that finds and draws pictures of text on pages with text, which pdftotext cannot tell, or none;
    // it must outlive the engine's conversions.
    void setPictureSource(PdfiumEngine* source) { m_pictureSource = source; }
    // Whether the text is set out as it stands on the page (pdftotext's -layout).
    void setKeepLayout(bool keep) { m_keepLayout = keep; }

private:
    QString fallbackConvert(const QString& fileName);
    // The lines of pdftotext's text of the file (a full name, which the log shows; the tool gets toolPath, see
    // ToolInputPath); nothing when the file goes to the fallback.
    std::optional<QStringList> readWithPdftotext(const QString& file, const QString& toolPath);

    void readPagesWithoutText(const QString& fileName, QStringList& lines);

    PageRecognizer* m_recognizer = nullptr;
    PdfiumEngine* m_pictureSource = nullptr;
    bool m_keepLayout = false;
    QString m_toolFolder;
    QString m_dataFolder;
    ConsoleLog& m_log;
    TextEngine& m_fallback;
};
