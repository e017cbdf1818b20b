#pragma once

#include <QObject>

class PagePanel;
class QLabel;
class TextEditor;

// Follows the editor's caret to the page its line came from: the status bar names the file and the page, and the
// page panel, while it is shown, shows that page with the line marked. A word clicked on the page is selected in
// the text.
class CaretPage : public QObject
{
    Q_OBJECT
public:
    // A page with more lines than this is given to the panel as the lines around the caret only.
    static constexpr int kMostLines = 400;

    CaretPage(TextEditor& editor, PagePanel& panel, QLabel& status, QObject* parent = nullptr);

    // Shows the caret's page again: after the panel was shown, or the text changed under the caret. The status
    // bar says "FILE - page P of N" for the caret's line, nothing when the line came from no page.
    void update();

private:
    void selectWord(int line, int from, int to);

    TextEditor& m_editor;
    PagePanel& m_panel;
    QLabel& m_status;
};
