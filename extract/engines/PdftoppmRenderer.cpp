/*
 * Renders one page by running pdftoppm as a child process and reading back the gray picture it
 * writes. An output file is reserved first, then the tool is found, given its options and run to
 * the end with its standard streams discarded, and then the file is parsed. Every failure throws
 * the same page message, except a missing tool, which says so.
 */
#include "extract/engines/PdftoppmRenderer.h"

#include "extract/tools/ConsoleTool.h"
#include "extract/tools/ToolOutputFile.h"
#include "extract/tools/WorkerCleanup.h"
#include "ocr/PgmImage.h"
#include "platform/Exception.h"

#include <QFileInfo>
#include <QProcess>

GrayImage renderPageWithPdftoppm(const QString& toolFolder, const QString& dataFolder, const QString& pdfFile, int page,
                                 int resolution, const QString& password)
{
    // One wording for every failure but a missing tool, so each page's error reads alike.
    const auto failure = [page] { return Exception(QStringLiteral("Cannot render page %1 for OCR").arg(page)); };
    // pdftoppm adds ".pgm" to the name it is given.
    const ToolOutputFile picture(dataFolder, QStringLiteral(".pgm"));
    if (!picture.isCreated())
        throw failure();

    const QString executable = findConsoleTool(QStringLiteral("pdftoppm"), toolFolder);
    if (executable.isEmpty())
        throw Exception(QStringLiteral("Cannot render page %1 for OCR: pdftoppm was not found").arg(page));

    QProcess process;
    process.setProgram(executable);
    // -f and -l both name the page, so only that page is drawn; -singlefile keeps a page number
    // out of the output name.
    QStringList arguments{QStringLiteral("-r"),  QString::number(resolution),  QStringLiteral("-gray"),
                          QStringLiteral("-f"),  QString::number(page),        QStringLiteral("-l"),
                          QString::number(page), QStringLiteral("-singlefile")};
    if (!password.isEmpty())
        arguments << QStringLiteral("-opw") << password << QStringLiteral("-upw") << password;
    // The tool runs in its own folder: the file goes by its full name.
    process.setArguments(arguments << QFileInfo(pdfFile).absoluteFilePath() << picture.fileName().chopped(4));
    if (QFileInfo(toolFolder).isDir())
        process.setWorkingDirectory(toolFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    confineToolProcess(process);
    process.start();
    if (!process.waitForStarted(-1))
        throw failure();
    // The process id is handed to WorkerCleanup only while the wait lasts and reset to 0 right
    // after, before any exit check can throw.
    WorkerCleanup::setToolProcess(process.processId());
    const bool finished = process.waitForFinished(-1);
    WorkerCleanup::setToolProcess(0);
    // A crash or a nonzero exit code fails just as a wait that did not end does.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw failure();
    try {
        return readPgmFile(picture.fileName(), resolution);
    } catch (const Exception&) {
        throw failure();
    }
}
