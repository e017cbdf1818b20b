#include "extract/engines/XpdfEngine.h"

#include "extract/analysis/CodePageReading.h"
#include "extract/analysis/EnclosedSigns.h"
#include "extract/analysis/PicturesOfText.h"
#include "extract/analysis/RecognisedText.h"
#include "extract/analysis/TextLayerReading.h"
#include "extract/engines/OcrJobs.h"
#include "extract/engines/OcrText.h"
#include "extract/engines/PdfLibrarySupport.h"
#include "extract/engines/PdftoppmRenderer.h"
#include "extract/engines/TextFileReader.h"
#include "extract/pdf/PasswordError.h"
#include "extract/tools/ConsoleLog.h"
#include "extract/tools/ConsoleTool.h"
#include "extract/tools/ToolInputPath.h"
#include "extract/tools/ToolOutputFile.h"
#include "ocr/PageRecognizer.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <future>

namespace {

// The modification time the text file gets before the tool runs. A tool that opens the file for writing
// sets it to the present, an empty text included, so that a text file the tool never touched is told apart
// from an empty text.
QDateTime untouchedTime()
{
    return QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
}

// Reads the pages whose words a font of an 8-bit code page gave as Latin-1 in that code page. pdftotext's text
// has no fonts, so each page is judged by its words as a whole.
void rereadMisreadCodePages(QStringList& lines)
{
    const auto beyondAscii = [](const QString& line) {
        return std::any_of(line.cbegin(), line.cend(), [](QChar c) { return c.unicode() >= 0x80; });
    };
    if (std::none_of(lines.cbegin(), lines.cend(), beyondAscii))
        return;
    QStringList pages = lines.join(QLatin1Char('\n')).split(QLatin1Char('\f'));
    for (QString& page : pages)
        page = withCodePageReread(page);
    lines = pages.join(QLatin1Char('\f')).split(QLatin1Char('\n'));
}

// Turns the circles of the pages that the PDF library reads as letters drawn inside them into their signs.
void composeEnclosedSigns(QStringList& lines, PdfLibrarySupport& library, const QString& fileName,
                          const QString& password)
{
    if (std::none_of(lines.cbegin(), lines.cend(), hasEnclosingCircle))
        return;
    QStringList pages = lines.join(QLatin1Char('\n')).split(QLatin1Char('\f'));
    QList<int> numbers;
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (hasEnclosingCircle(pages[i]))
            numbers.append(int(i) + 1);
    // A file the PDF library cannot open keeps pdftotext's text as it is.
    QStringList libraryTexts;
    try {
        libraryTexts = library.libraryPageTexts(fileName, password, numbers);
    } catch (const Exception&) {
        return;
    }
    for (qsizetype i = 0; i < libraryTexts.size() && i < numbers.size(); ++i)
        pages[numbers[i] - 1] = withEnclosedSigns(pages[numbers[i] - 1], libraryTexts[i]);
    lines = pages.join(QLatin1Char('\f')).split(QLatin1Char('\n'));
}

} // namespace

XpdfEngine::XpdfEngine(QString toolFolder, QString dataFolder, ConsoleLog& log, PdfLibrarySupport& library)
    : m_toolFolder(std::move(toolFolder))
    , m_dataFolder(std::move(dataFolder))
    , m_log(log)
    , m_library(library)
{
}

QString XpdfEngine::convert(const QString& fileName)
{
    if (m_textForm == TextForm::Markdown)
        return m_library.libraryText(fileName, password());
    // The tool runs in its own folder, so a name relative to ours would name another file or none, and one
    // that starts with "-" would be taken for an option.
    // QFileInfo would lose the bytes of a name that are not UTF-8.
    const QString file = QDir::isAbsolutePath(fileName) ? fileName : QDir::currentPath() + QLatin1Char('/') + fileName;
    const ToolInputPath input(file);
    // The PDF library looks for pictures of text while the tool reads the text, on a core the tool leaves idle;
    // those on pages that OCR reads whole are dropped once the tool's text tells which they are. A file the library
    // cannot open keeps the tool's text as it is.
    std::future<std::vector<PagePictureOfText>> pictures;
    if (m_recognizer && m_recognizer->isEnabled())
        pictures = std::async(std::launch::async, [this, path = input.path(), password = password()] {
            try {
                return m_library.picturesOfTextIn(path, password, {});
            } catch (const Exception&) {
                return std::vector<PagePictureOfText>();
            }
        });
    std::optional<QStringList> lines = readWithPdftotext(file, input.path());
    if (!lines) {
        if (pictures.valid())
            pictures.wait();
        return m_library.libraryText(fileName, password());
    }
    rereadMisreadCodePages(*lines);
    composeEnclosedSigns(*lines, m_library, fileName, password());

    // The text file is gone before pages are drawn for OCR, whose pictures are temporary files of their own.
    if (m_recognizer)
        readPagesWithoutText(input.path(), *lines, pictures);
    if (m_addsPageAdditions)
        addPageAdditions(input.path(), *lines);

    qsizetype length = 0;
    for (const QString& line : *lines)
        length += line.size() + 2;
    QString text;
    text.reserve(length);
    for (const QString& line : *lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

std::optional<QStringList> XpdfEngine::readWithPdftotext(const QString& file, const QString& toolPath)
{
    // Every conversion has a text file of its own, so that conversions at the same time in the same data
    // folder (two windows, or scripts) never read each other's text.
    const ToolOutputFile textFile(m_dataFolder, QStringLiteral(".txt"), untouchedTime());
    // Without a file for the tool there is no text from it, as when the tool cannot write one.
    if (!textFile.isCreated())
        return std::nullopt;
    const QString& output = textFile.fileName();
    const QDateTime createdTime = QFileInfo(output).lastModified();

    // The log shows the tool's command line as one line of text, quoted as a command interpreter would take
    // it, with *** for a password; the tool itself gets the arguments one by one, so that no character of a
    // file name or password means anything to a shell.
    QStringList arguments{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    QString commandLine = QStringLiteral("pdftotext.exe -enc UTF-8");
    if (m_keepLayout) {
        arguments << QStringLiteral("-layout");
        commandLine += QStringLiteral(" -layout");
    }
    if (!password().isEmpty()) {
        // The tool takes an owner password only with -opw and a user password only with -upw; the user may
        // know either, so it gets both.
        arguments << QStringLiteral("-opw") << password() << QStringLiteral("-upw") << password();
        commandLine += QStringLiteral(" -opw *** -upw ***");
    }
    arguments << toolPath << output;
    m_log.appendLine(commandLine + QStringLiteral(" \"%1\" \"%2\"").arg(file, output));
    const QString toolOutput = runConsoleTool(QStringLiteral("pdftotext"), arguments, m_toolFolder, m_log);

    // The tool passes a password on to the file's encryption as UTF-8, which older encryptions (up to AES-128)
    // define in their own 8-bit encoding, and no argument can carry those bytes. Such a password goes to the
    // PDF library, which converts it; any other wrong or missing password is the user's to give.
    if (toolOutput.contains(QLatin1String("Incorrect password"))) {
        const bool ascii =
            std::all_of(password().cbegin(), password().cend(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii)
            throw PasswordError();
        return std::nullopt;
    }

    // A tool that could not convert the file (not found, or stopped by the file before writing) leaves the
    // text file as it was made, or removes it. Anything else at that name counts, a folder too: it then fails
    // to read instead of going unnoticed. A text written before a failure or a crash is kept, as it always was.
    const QFileInfo written(output);
    if (!written.exists() || (written.isFile() && written.size() == 0 && written.lastModified() == createdTime))
        return std::nullopt;

    // Text that is not UTF-8, a sequence cut off at the end of the file included, is read as Windows-1252,
    // where every byte is a character, so that none of it is lost.
    QStringList lines;
    try {
        lines = readTextLines(output, TextDecoding::Encoding::Utf8);
    } catch (...) {
        lines = readTextLines(output, TextDecoding::Encoding::Windows1252);
    }
    return lines;
}

void XpdfEngine::readPagesWithoutText(const QString& fileName, QStringList& lines,
                                      std::future<std::vector<PagePictureOfText>>& found)
{
    // pdftotext ends every page with a form feed, so the part after the last one is no page.
    QStringList pages = lines.join(QLatin1Char('\n')).split(QLatin1Char('\f'));
    QList<int> blankPages;
    QList<int> unreadablePages;
    for (int i = 0; i + 1 < pages.size(); ++i) {
        if (isBlankPageText(pages[i]))
            blankPages.append(i + 1);
        else if (m_recognizer->isEnabled() && judgeTextLayer(pages[i]) != TextLayerReading::Reads)
            unreadablePages.append(i + 1);
    }
    if (!m_recognizer->isEnabled()) {
        m_recognizer->countSkippedPages(int(blankPages.size()));
        return;
    }
    const QList<int> ocrPages = pagesInOrder(blankPages, unreadablePages);
    std::vector<PagePictureOfText> pictures = found.valid() ? found.get() : std::vector<PagePictureOfText>();
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [&](const auto& picture) {
                                      return picture.page >= pages.size()
                                          || std::binary_search(ocrPages.cbegin(), ocrPages.cend(), picture.page);
                                  }),
                   pictures.end());
    if (ocrPages.isEmpty() && pictures.empty())
        return;

    const std::vector<OcrJob> jobs = ocrJobsInPageOrder(blankPages, unreadablePages, pictures);
    size_t next = 0;
    const QStringList read = m_recognizer->recognise(pagesOf(jobs), [&](int page) {
        const OcrJob& job = jobs[next++];
        return job.picture
            ? m_library.renderPicture(*job.picture)
            : renderPageWithPdftoppm(m_toolFolder, m_dataFolder, fileName, page, kOcrResolution, password());
    });
    logOcrReasons(m_log, jobs, m_recognizer->lastNotes());
    // A page's lines as pdftotext writes them: each line ends with a line break, and an empty line follows the
    // last. A page where nothing was recognised keeps what it had: nothing, or a text layer that does not read.
    // Pictures go in from the last, so that a page's earlier pictures still find the lines they follow.
    for (int i = int(jobs.size()) - 1; i >= 0; --i) {
        QString& page = pages[jobs[size_t(i)].page - 1];
        if (jobs[size_t(i)].picture) {
            page = withPictureText(page, jobs[size_t(i)].picture->picture, read[i], QStringLiteral("\n"));
            if (!page.endsWith(QLatin1Char('\n')))
                page += QLatin1Char('\n');
        } else if (!isBlankPageText(read[i]))
            page = read[i] + QStringLiteral("\n\n");
    }
    lines = pages.join(QLatin1Char('\f')).split(QLatin1Char('\n'));
}

void XpdfEngine::addPageAdditions(const QString& fileName, QStringList& lines)
{
    std::vector<PageAdditions> additions;
    try {
        additions = m_library.pageAdditionsIn(fileName, password());
    } catch (const Exception&) {
        return;
    }
    if (additions.empty())
        return;
    // A page's lines as pdftotext writes them, each ended by a line break; the part after the last form feed is no
    // page.
    QStringList pages = lines.join(QLatin1Char('\n')).split(QLatin1Char('\f'));
    for (const PageAdditions& page : additions) {
        if (page.page < 1 || page.page >= pages.size())
            continue;
        QString& text = pages[page.page - 1];
        text = withPageAdditions(text, page, QStringLiteral("\n"), AnnotationText::DrawnText::MayBePresent);
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
    }
    lines = pages.join(QLatin1Char('\f')).split(QLatin1Char('\n'));
}
