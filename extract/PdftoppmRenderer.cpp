#include "extract/PdftoppmRenderer.h"

#include "extract/WorkerCleanup.h"
#include "ocr/PgmImage.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace {

// Removes the picture however the render ends; a worker ended by its batch removes it on its way out.
class FileRemover
{
public:
    explicit FileRemover(QString fileName)
        : m_fileName(std::move(fileName))
    {
        WorkerCleanup::setTemporaryFile(m_fileName);
    }
    ~FileRemover()
    {
        QFile::remove(m_fileName);
        WorkerCleanup::setTemporaryFile(QString());
    }
    FileRemover(const FileRemover&) = delete;
    FileRemover& operator=(const FileRemover&) = delete;

private:
    QString m_fileName;
};

} // namespace

GrayImage renderPageWithPdftoppm(const QString& toolFolder, const QString& dataFolder, const QString& pdfFile, int page,
                                 int resolution, const QString& password)
{
    const auto failure = [page] { return Exception(QStringLiteral("Cannot render page %1 for OCR").arg(page)); };
    // The file is made new and for the user alone before the tool runs; the tool truncates it and keeps its
    // mode. pdftoppm adds ".pgm" to the name it is given.
    QString picture;
    {
        QTemporaryFile file(dataFolder + QStringLiteral("temp-XXXXXX.pgm"));
        file.setAutoRemove(false);
        if (!file.open())
            throw failure();
        picture = file.fileName();
    }
    const FileRemover remover(picture);

    QString executable = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"), {toolFolder});
    if (executable.isEmpty())
        executable = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (executable.isEmpty())
        throw Exception(QStringLiteral("Cannot render page %1 for OCR: pdftoppm was not found").arg(page));

    QProcess process;
    process.setProgram(executable);
    QStringList arguments{QStringLiteral("-r"),  QString::number(resolution),  QStringLiteral("-gray"),
                          QStringLiteral("-f"),  QString::number(page),        QStringLiteral("-l"),
                          QString::number(page), QStringLiteral("-singlefile")};
    if (!password.isEmpty())
        arguments << QStringLiteral("-opw") << password << QStringLiteral("-upw") << password;
    // The tool runs in its own folder: the file goes by its full name.
    process.setArguments(arguments << QFileInfo(pdfFile).absoluteFilePath() << picture.chopped(4));
    if (QFileInfo(toolFolder).isDir())
        process.setWorkingDirectory(toolFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The tool ends with the worker that started it, however that one ends (Cancel ends it with SIGTERM).
    process.setChildProcessModifier([] {
        ::umask(077);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process.start();
    if (!process.waitForStarted(-1))
        throw failure();
    WorkerCleanup::setToolProcess(process.processId());
    const bool finished = process.waitForFinished(-1);
    WorkerCleanup::setToolProcess(0);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw failure();
    try {
        return readPgmFile(picture, resolution);
    } catch (const Exception&) {
        throw failure();
    }
}
