#pragma once

#include "core/IniFile.h"
#include "core/PdfEngine.h"
#include "core/TextFileChoices.h"
#include "core/TextForm.h"

#include <QPoint>
#include <QSize>

#include <optional>

// The program's settings in "settings.ini" in its data folder, section "Settings". Every change is written
// to the file at once; nothing is written at exit.
class Settings
{
public:
    // The window's geometry as saved: a position only when both Left and Top exist, sizes of 0 when absent.
    struct Geometry
    {
        std::optional<QPoint> position;
        QSize size;
        bool maximized = false;
    };

    explicit Settings(const QString& dataFolder);

    // Loads the file. A file that cannot be decoded is deleted and the store starts empty; when even that
    // fails, the store stays empty in memory and the error is thrown. A file that cannot be read at all
    // (permissions, I/O errors, something other than a regular file) is left alone: the store starts empty,
    // nothing is written to the file for the rest of the run, and "Cannot read file "PATH". REASON" is
    // thrown.
    void open();

    Geometry geometry() const;
    // Exact words only: "PDFium", "OFF"; any other value, letter case included, is the default.
    bool usesPdfium() const;
    bool isWordWrapOff() const;
    // Whether words split at line ends are joined; on only when "JoinHyphens" reads as 1.
    bool joinsHyphenatedWords() const;

    // Each writes its entries and then the file; a file that cannot be written throws, and the new values
    // stay in memory. After a file that could not be read, the values only change in memory.
    void saveNormalGeometry(const QPoint& position, const QSize& size);
    void saveMaximized();
    void savePosition(const QPoint& position);
    void saveEngine(PdfEngine engine);
    void saveWordWrap(bool enabled);
    void saveJoinHyphenatedWords(bool enabled);
    // The page analysis: a page's text in reading order ("FollowColumns", 1/0, a missing entry means on), page
    // headers and footers left out ("SkipHeadersFooters") and the text set out as on the page ("KeepLayout"),
    // both on only when they read as 1.
    bool followsColumns() const;
    void saveFollowColumns(bool enabled);
    bool skipsHeadersFooters() const;
    void saveSkipHeadersFooters(bool enabled);
    bool keepsLayout() const;
    void saveKeepLayout(bool enabled);
    // The form of converted text: "TextForm" reads "Markdown" or else means plain text.
    TextForm textForm() const;
    void saveTextForm(TextForm form);
    // What a page holds beside its content: form fields' values, comments and marked passages in the text
    // ("IncludeAnnotations", 1/0, a missing entry means on), and web links' addresses after their words
    // ("ShowLinkAddresses", on only when it reads as 1).
    bool includesAnnotations() const;
    void saveIncludeAnnotations(bool enabled);
    bool showsLinkAddresses() const;
    void saveShowLinkAddresses(bool enabled);
    // Whether pages without text are read by OCR: "OCR" reads as 1/0, and a missing entry means on.
    bool readsScannedPages() const;
    void saveReadScannedPages(bool enabled);
    // Whether the page panel is shown beside the text ("ShowPage", on only when it reads as 1) and its width in
    // pixels ("PagePanelWidth", 0 when none was saved).
    bool showsPage() const;
    void saveShowPage(bool enabled);
    int pagePanelWidth() const;
    void savePagePanelWidth(int width);
    // The OCR language chosen in the menu (a Tesseract code such as "deu"); empty when none was chosen.
    QString ocrLanguage() const;
    void saveOcrLanguage(const QString& code);
    // The last choices of Convert to Text Files: "TextFilesPlace" ("Folder", or else beside each PDF),
    // "TextFilesFolder", "TextFilesExisting" ("Replace", "KeepBoth", or else Skip) and "TextFilesFormat"
    // ("Windows", or else Linux text).
    TextFileChoices textFileChoices() const;
    void saveTextFileChoices(const TextFileChoices& choices);
    // The language file the user chose in the language dialog; empty when none was chosen.
    QString languageFile() const;
    void saveLanguageFile(const QString& fileName);
    // Writes the store to the file as it is.
    void save() const;

    QString fileName() const { return m_file.fileName(); }

private:
    void writeFile() const;

    IniFile m_file;
    bool m_fileWritable = true;
};
