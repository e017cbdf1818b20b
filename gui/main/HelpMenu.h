#pragma once

#include "gui/common/AppContext.h"

#include <QObject>

struct ProgramStart;
class QAction;
class QMenu;
class QWidget;
class TextEditor;
class TextSaving;
class UpdateCheckUi;

// The Help menu and its windows: the online help, the update notifications with the background update check,
// the language dialog, the feedback form and the about box.
class HelpMenu : public QObject
{
    Q_OBJECT
public:
    // Fills `menu` and starts the update check. The start's identity, data folder and settings, the editor and
    // the saving outlive the menu.
    HelpMenu(QMenu* menu, const AppContext& context, ProgramStart& start, TextEditor& editor, TextSaving& saving,
             QWidget* window);

    // The language dialog, which waits while a batch runs.
    QAction* languageAction() const { return m_languageAction; }

private:
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QString& icon = {});
    void openOnlineHelp();
    void chooseLanguage();
    void sendFeedback();
    void showAbout();

    AppContext m_context;
    ProgramStart& m_start;
    TextEditor& m_editor;
    TextSaving& m_saving;
    QWidget* m_window;
    QAction* m_languageAction;
    UpdateCheckUi* m_updateCheck;
};
