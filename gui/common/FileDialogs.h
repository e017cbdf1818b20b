#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The program's file dialogs. Tests queue the next answer instead of showing a dialog; an empty answer
// is a cancel.
namespace FileDialogs {

// Open dialog for PDF files: several files, "PDF File (*.pdf)" first, "Any File (*.*)" second.
QStringList getPdfFileNames(QWidget* parent);
// Save dialog for text files: asks before replacing a file, adds ".txt" to a name without an extension. The
// proposal is a path the dialog starts with, a folder alone when it ends in a separator; empty leaves the
// dialog's own choice.
QString getTextFileName(QWidget* parent, const QString& proposal = {});
// Folder dialog: one existing folder, starting at the given one; empty when the user cancels.
QString getFolderName(QWidget* parent, const QString& start);

void setNextOpenAnswer(const QStringList& fileNames);
void setNextSaveAnswer(const QString& fileName);
void setNextFolderAnswer(const QString& folder);
// The proposal of the last save dialog, also one that a queued answer replaced.
QString lastSaveProposal();

} // namespace FileDialogs
