#pragma once

#include "gui/editor/SaveLocation.h"

#include <QString>

#include <functional>

class QWidget;
class TextEditor;

// Saving the editor's text for the user: Save as TXT, which proposes where to save (SaveLocation) and says where
// the text went, and the question about text that a command would lose.
class TextSaving
{
public:
    // showStatus puts a line in the window's status bar.
    TextSaving(TextEditor& editor, QWidget* window, std::function<void(const QString& line)> showStatus = {});

    SaveLocation& location() { return m_location; }

    // Writes the editor's text to a file the user chooses; false when the user cancels or the saving fails,
    // which is shown.
    bool save();
    // Asks whether to save text that would be lost otherwise; false when the command must not go on.
    // *discarded tells whether the user let the text go.
    bool settleUnsavedText(const QString& question, bool* discarded = nullptr);

private:
    TextEditor& m_editor;
    QWidget* m_window;
    std::function<void(const QString& line)> m_showStatus;
    SaveLocation m_location;
};
