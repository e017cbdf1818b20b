/*
 * Shows the program's open, save and folder dialogs, each with its own test answer queued in a
 * namespace-level optional. A queued answer is taken once and cleared, so the next call shows the
 * dialog again; an empty answer reads as a cancel. The save dialog also records its proposal for
 * tests, even when a queued answer replaces it. The filter names are translated, while their
 * patterns stay as the dialog reads them.
 */
#include "gui/common/FileDialogs.h"

#include "i18n/Translation.h"

#include <QFileDialog>

#include <optional>

namespace FileDialogs {

namespace {
std::optional<QStringList> nextOpenAnswer;
std::optional<QString> nextSaveAnswer;
std::optional<QString> nextFolderAnswer;
QString lastProposal;

// The answer a test queued for the next dialog, used once.
template <typename Answer> std::optional<Answer> takeQueued(std::optional<Answer>& queued)
{
    std::optional<Answer> answer;
    // Swapping leaves the queued optional empty, so each answer serves exactly one dialog.
    answer.swap(queued);
    return answer;
}

// A filter's name in the user's language followed by its pattern, which the dialog reads.
QString nameFilter(const QString& name, const QString& pattern)
{
    // For "PDF File" and "*.pdf" this gives the translated name followed by " (*.pdf)".
    return translate(name) + QStringLiteral(" (") + pattern + QLatin1Char(')');
}
} // namespace

QStringList getPdfFileNames(QWidget* parent)
{
    // An empty list queued here returns as a cancel, just as a dismissed dialog does.
    if (const auto answer = takeQueued(nextOpenAnswer))
        return *answer;
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("openDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters({nameFilter(QStringLiteral("PDF File"), QStringLiteral("*.pdf")),
                           nameFilter(QStringLiteral("Any File"), QStringLiteral("*.*"))});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Several files may be chosen, so every selected path is returned.
    return dialog.selectedFiles();
}

QString getTextFileName(QWidget* parent, const QString& proposal)
{
    // Recorded before the queued answer is checked, so tests can see what would have been
    // proposed.
    lastProposal = proposal;
    if (const auto answer = takeQueued(nextSaveAnswer))
        return *answer;
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Markdown is proposed as such, its own files first.
    const bool markdown = proposal.endsWith(QLatin1String(".md"));
    const QString text = nameFilter(QStringLiteral("TXT File"), QStringLiteral("*.txt"));
    const QString markdownFile = nameFilter(QStringLiteral("Markdown File"), QStringLiteral("*.md"));
    // For "notes.md" the order is Markdown, TXT, Any; for anything else, TXT, Markdown, Any.
    dialog.setNameFilters({markdown ? markdownFile : text, markdown ? text : markdownFile,
                           nameFilter(QStringLiteral("Any File"), QStringLiteral("*.*"))});
    dialog.setDefaultSuffix(markdown ? QStringLiteral("md") : QStringLiteral("txt"));
    // A proposal ending in '/' is taken as a folder to open in; any other non-empty proposal is
    // preselected as the file.
    if (proposal.endsWith(QLatin1Char('/')))
        dialog.setDirectory(proposal);
    else if (!proposal.isEmpty())
        dialog.selectFile(proposal);
    // A cancelled dialog or one with no selection returns an empty string, which callers read as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString getFolderName(QWidget* parent, const QString& start)
{
    if (const auto answer = takeQueued(nextFolderAnswer))
        return *answer;
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // Only folders are listed, so the single selection is the chosen folder.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void setNextOpenAnswer(const QStringList& fileNames)
{
    nextOpenAnswer = fileNames;
}

void setNextSaveAnswer(const QString& fileName)
{
    nextSaveAnswer = fileName;
}

void setNextFolderAnswer(const QString& folder)
{
    nextFolderAnswer = folder;
}

QString lastSaveProposal()
{
    return lastProposal;
}

} // namespace FileDialogs
