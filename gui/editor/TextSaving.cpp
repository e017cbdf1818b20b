/*
 * Carries out Save as TXT and the question about unsaved text. save asks for a path, starting from
 * its SaveLocation's proposal, and writes the editor's text. Only after a successful write does it
 * mark the text saved and tell the location the folder. settleUnsavedText returns true when a
 * command may go on over the editor's text.
 */
#include "gui/editor/TextSaving.h"

#include "gui/common/ErrorBox.h"
#include "gui/common/FileDialogs.h"
#include "gui/common/MessageBox.h"
#include "gui/editor/TextEditor.h"
#include "i18n/Translation.h"

#include <QDir>

TextSaving::TextSaving(TextEditor& editor, QWidget* window, std::function<void(const QString& line)> showStatus)
    : m_editor(editor)
    , m_window(window)
    , m_showStatus(std::move(showStatus))
{
}

bool TextSaving::save()
{
    const QString fileName = FileDialogs::getTextFileName(m_window, m_location.proposal());
    if (fileName.isEmpty())
        return false;
    // A failed write leaves the text unsaved and the proposal as it was.
    if (!runGuarded(m_window, [&] { m_editor.saveTo(fileName); }))
        return false;
    m_editor.markSaved();
    m_location.noteSaved(fileName);
    if (m_showStatus)
        m_showStatus(fillPlaceholders(translate(QStringLiteral("Text saved to %s")), QLatin1String("%s"),
                                      {QDir::toNativeSeparators(fileName)}));
    return true;
}

bool TextSaving::settleUnsavedText(const QString& question, bool* discarded)
{
    if (!m_editor.hasUnsavedText())
        return true;
    // The captions follow the order of the buttons' values: Save, Cancel, Discard.
    const QMessageBox::StandardButton answer = MessageBox::show(
        m_window, QMessageBox::Question, translate(QStringLiteral("Confirmation")), question,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        {translate(QStringLiteral("Save")), translate(QStringLiteral("Cancel")), translate(QStringLiteral("Discard"))});
    // The command goes on only when the save succeeds, so cancelling the file dialog stops it too.
    if (answer == QMessageBox::Save)
        return save();
    // Any answer other than Save or Discard stops the command.
    if (answer != QMessageBox::Discard)
        return false;
    if (discarded)
        *discarded = true;
    // The user let this text go; the steps that follow the command, such as closing the window, do not ask
    // again.
    m_editor.markSaved();
    return true;
}
