/*
 * Maps each setting to one entry of the "Settings" section in an IniFile held in memory. The
 * getters read and convert entries, falling back to a default for a missing or unreadable value.
 * Each save method writes its entries and then the whole file through writeFile. open loads the
 * file; until it runs, the store is empty. m_fileWritable is shared state: once open has met a
 * file it could not read, writeFile skips every write for the rest of the run, so changes stay in
 * memory.
 */
#include "core/Settings.h"

#include "core/LanguageChoice.h"
#include "platform/OsError.h"

#include <QFile>

#include <algorithm>

namespace {
const QString kSection = QStringLiteral("Settings");
} // namespace

// The folder and the name are joined by plain concatenation, so the folder must end with a
// separator: "/data/" gives "/data/settings.ini".
Settings::Settings(const QString& dataFolder)
    : m_file(dataFolder + QStringLiteral("settings.ini"))
{
}

void Settings::open()
{
    // OsError is handled apart from every other error, so only a file that failed in some other
    // way, such as invalid UTF-8 from loadBytes, is deleted.
    try {
        m_file.load();
    } catch (const OsError& error) {
        // A file that is there but cannot be read now (no permission, a failing disk, a folder or FIFO in its
        // place) is not known to be damaged: it is kept as it is, and this run neither deletes nor writes it.
        m_file = IniFile(m_file.fileName());
        // This blocks writeFile for the rest of the run, so the unread file is never replaced by
        // the nearly empty store.
        m_fileWritable = false;
        throw Exception(
            QStringLiteral("Cannot read file \"%1\". %2").arg(m_file.fileName(), osErrorText(error.code())));
    } catch (...) {
        // The result of remove is ignored. If the file is still there, the load below throws
        // again; that error leaves open with the store empty and writes still allowed.
        QFile::remove(m_file.fileName());
        m_file = IniFile(m_file.fileName());
        m_file.load();
    }
}

Settings::Geometry Settings::geometry() const
{
    Geometry geometry;
    // Both Left and Top must exist, so a file holding only Left gives no position. A present but
    // non-numeric value still reads as 0.
    if (m_file.contains(kSection, QStringLiteral("Left")) && m_file.contains(kSection, QStringLiteral("Top")))
        geometry.position = QPoint(m_file.readInteger(kSection, QStringLiteral("Left")),
                                   m_file.readInteger(kSection, QStringLiteral("Top")));
    // Missing or non-numeric sizes read as 0.
    geometry.size = QSize(m_file.readInteger(kSection, QStringLiteral("Width")),
                          m_file.readInteger(kSection, QStringLiteral("Height")));
    // The comparison is exact and case-sensitive, so "maximized" counts as not maximized.
    geometry.maximized = m_file.readString(kSection, QStringLiteral("WindowState")) == QLatin1String("Maximized");
    return geometry;
}

bool Settings::usesPdfium() const
{
    return m_file.readString(kSection, QStringLiteral("Engine")) == QLatin1String("PDFium");
}

bool Settings::isWordWrapOff() const
{
    return m_file.readString(kSection, QStringLiteral("WordWrap")) == QLatin1String("OFF");
}

bool Settings::joinsHyphenatedWords() const
{
    // "1", "+1", "0x1" and "$1" all read as 1 and turn it on; "2", "yes" or a missing entry turn
    // it off.
    return m_file.readInteger(kSection, QStringLiteral("JoinHyphens")) == 1;
}

void Settings::saveNormalGeometry(const QPoint& position, const QSize& size)
{
    m_file.writeInteger(kSection, QStringLiteral("Left"), position.x());
    m_file.writeInteger(kSection, QStringLiteral("Top"), position.y());
    // Height is written before Width; on a first write, the entries join the section in this
    // order.
    m_file.writeInteger(kSection, QStringLiteral("Height"), size.height());
    m_file.writeInteger(kSection, QStringLiteral("Width"), size.width());
    // WindowState is set to Normal as well, so saving a normal size also clears an earlier
    // Maximized.
    m_file.writeString(kSection, QStringLiteral("WindowState"), QStringLiteral("Normal"));
    writeFile();
}

void Settings::saveMaximized()
{
    // Only the state changes; the normal position and size saved earlier are kept.
    m_file.writeString(kSection, QStringLiteral("WindowState"), QStringLiteral("Maximized"));
    writeFile();
}

void Settings::savePosition(const QPoint& position)
{
    // The position alone is written; size and WindowState stay as they were.
    m_file.writeInteger(kSection, QStringLiteral("Left"), position.x());
    m_file.writeInteger(kSection, QStringLiteral("Top"), position.y());
    writeFile();
}

void Settings::saveEngine(PdfEngine engine)
{
    // The words written are the exact ones that usesPdfium tests for, letter case included.
    m_file.writeString(kSection, QStringLiteral("Engine"),
                       engine == PdfEngine::Pdfium ? QStringLiteral("PDFium") : QStringLiteral("Xpdf"));
    writeFile();
}

void Settings::saveWordWrap(bool enabled)
{
    m_file.writeString(kSection, QStringLiteral("WordWrap"), enabled ? QStringLiteral("ON") : QStringLiteral("OFF"));
    writeFile();
}

void Settings::saveJoinHyphenatedWords(bool enabled)
{
    m_file.writeInteger(kSection, QStringLiteral("JoinHyphens"), enabled ? 1 : 0);
    writeFile();
}

bool Settings::followsColumns() const
{
    // A fallback of 1 combined with "!= 0" means that a missing or non-numeric value ("abc") turns
    // this on; only a value that reads as 0 turns it off.
    return m_file.readInteger(kSection, QStringLiteral("FollowColumns"), 1) != 0;
}

void Settings::saveFollowColumns(bool enabled)
{
    m_file.writeInteger(kSection, QStringLiteral("FollowColumns"), enabled ? 1 : 0);
    writeFile();
}

bool Settings::showsPage() const
{
    // Here the fallback is 0 and the test is "== 1", so anything but a value reading as 1 is off.
    return m_file.readInteger(kSection, QStringLiteral("ShowPage"), 0) == 1;
}

void Settings::saveShowPage(bool enabled)
{
    m_file.writeInteger(kSection, QStringLiteral("ShowPage"), enabled ? 1 : 0);
    writeFile();
}

int Settings::pagePanelWidth() const
{
    // A negative stored width is clamped, so "-5" reads as 0, the same as no saved width.
    return std::max(0, m_file.readInteger(kSection, QStringLiteral("PagePanelWidth"), 0));
}

void Settings::savePagePanelWidth(int width)
{
    // The width is written as given, even when negative; pagePanelWidth clamps it on reading.
    m_file.writeInteger(kSection, QStringLiteral("PagePanelWidth"), width);
    writeFile();
}

bool Settings::skipsHeadersFooters() const
{
    return m_file.readInteger(kSection, QStringLiteral("SkipHeadersFooters")) == 1;
}

void Settings::saveSkipHeadersFooters(bool enabled)
{
    m_file.writeInteger(kSection, QStringLiteral("SkipHeadersFooters"), enabled ? 1 : 0);
    writeFile();
}

bool Settings::keepsLayout() const
{
    return m_file.readInteger(kSection, QStringLiteral("KeepLayout")) == 1;
}

void Settings::saveKeepLayout(bool enabled)
{
    m_file.writeInteger(kSection, QStringLiteral("KeepLayout"), enabled ? 1 : 0);
    writeFile();
}

TextForm Settings::textForm() const
{
    // Only the exact word "Markdown" selects Markdown; "markdown" gives plain text.
    return m_file.readString(kSection, QStringLiteral("TextForm")) == QLatin1String("Markdown") ? TextForm::Markdown
                                                                                                : TextForm::Plain;
}

void Settings::saveTextForm(TextForm form)
{
    m_file.writeString(kSection, QStringLiteral("TextForm"),
                       form == TextForm::Markdown ? QStringLiteral("Markdown") : QStringLiteral("Plain"));
    writeFile();
}

bool Settings::includesAnnotations() const
{
    // Same rule as FollowColumns: missing or unreadable means on.
    return m_file.readInteger(kSection, QStringLiteral("IncludeAnnotations"), 1) != 0;
}

void Settings::saveIncludeAnnotations(bool enabled)
{
    m_file.writeInteger(kSection, QStringLiteral("IncludeAnnotations"), enabled ? 1 : 0);
    writeFile();
}

bool Settings::showsLinkAddresses() const
{
    return m_file.readInteger(kSection, QStringLiteral("ShowLinkAddresses")) == 1;
}

void Settings::saveShowLinkAddresses(bool enabled)
{
    m_file.writeInteger(kSection, QStringLiteral("ShowLinkAddresses"), enabled ? 1 : 0);
    writeFile();
}

bool Settings::readsScannedPages() const
{
    // Same rule as FollowColumns: missing or unreadable means on.
    return m_file.readInteger(kSection, QStringLiteral("OCR"), 1) != 0;
}

void Settings::saveReadScannedPages(bool enabled)
{
    m_file.writeInteger(kSection, QStringLiteral("OCR"), enabled ? 1 : 0);
    writeFile();
}

QString Settings::ocrLanguage() const
{
    // The code is returned as stored, without any check here; a missing entry gives an empty
    // string.
    return m_file.readString(kSection, QStringLiteral("OCRLanguage"));
}

void Settings::saveOcrLanguage(const QString& code)
{
    m_file.writeString(kSection, QStringLiteral("OCRLanguage"), code);
    writeFile();
}

TextFileChoices Settings::textFileChoices() const
{
    TextFileChoices choices;
    // Each word is compared exactly; any other word leaves the member as TextFileChoices
    // constructs it.
    if (m_file.readString(kSection, QStringLiteral("TextFilesPlace")) == QLatin1String("Folder"))
        choices.place = TextFileChoices::Place::InFolder;
    choices.folder = m_file.readString(kSection, QStringLiteral("TextFilesFolder"));
    const QString existing = m_file.readString(kSection, QStringLiteral("TextFilesExisting"));
    if (existing == QLatin1String("Replace"))
        choices.existingFile = TextFileChoices::ExistingFile::Replace;
    else if (existing == QLatin1String("KeepBoth"))
        choices.existingFile = TextFileChoices::ExistingFile::KeepBoth;
    if (m_file.readString(kSection, QStringLiteral("TextFilesFormat")) == QLatin1String("Windows"))
        choices.format = TextFileFormat::Windows;
    return choices;
}

void Settings::saveTextFileChoices(const TextFileChoices& choices)
{
    using Existing = TextFileChoices::ExistingFile;
    // A word is written for every member, so all four entries exist after one save. "Beside",
    // "Skip" and "Linux" are read back through the else branches.
    m_file.writeString(kSection, QStringLiteral("TextFilesPlace"),
                       choices.place == TextFileChoices::Place::InFolder ? QStringLiteral("Folder")
                                                                         : QStringLiteral("Beside"));
    m_file.writeString(kSection, QStringLiteral("TextFilesFolder"), choices.folder);
    m_file.writeString(kSection, QStringLiteral("TextFilesExisting"),
                       choices.existingFile == Existing::Replace        ? QStringLiteral("Replace")
                           : choices.existingFile == Existing::KeepBoth ? QStringLiteral("KeepBoth")
                                                                        : QStringLiteral("Skip"));
    m_file.writeString(kSection, QStringLiteral("TextFilesFormat"),
                       choices.format == TextFileFormat::Windows ? QStringLiteral("Windows") : QStringLiteral("Linux"));
    writeFile();
}

QString Settings::languageFile() const
{
    // The language entry sits in the same store and section, so any later save writes it along
    // with the rest.
    return readLanguageChoice(m_file);
}

void Settings::saveLanguageFile(const QString& fileName)
{
    writeLanguageChoice(m_file, fileName);
    writeFile();
}

void Settings::save() const
{
    // This writes even when nothing changed, and still writes nothing after a failed read.
    writeFile();
}

void Settings::writeFile() const
{
    // When the flag is false, each save method returns with its change only in memory. When the
    // flag is true and the save throws, the change likewise stays in memory.
    if (m_fileWritable)
        m_file.save();
}
