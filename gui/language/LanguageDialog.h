#pragma once

#include "gui/common/AppContext.h"

#include <QDialog>

#include <functional>

class ClickableLabel;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The language dialog: the user picks the interface language among the language files found at start-up,
// sees who translated it, and after confirming a different language the program starts again in it.
class LanguageDialog : public QDialog
{
    Q_OBJECT
public:
    // `storeLanguageFile` receives the chosen language file's name before the program restarts; `dataFolder`
    // ends with a separator and receives the restart script.
    LanguageDialog(const AppContext& context, const QString& dataFolder,
                   std::function<void(const QString& fileName)> storeLanguageFile, QWidget* parent = nullptr);

    // Tests replace the request that ends the program after a confirmed change.
    void setTerminate(std::function<void()> terminate);
    // Runs once the user has agreed to the restart, before anything is stored; false stops the restart and
    // leaves the dialog open.
    void setBeforeRestart(std::function<bool()> beforeRestart);

public slots:
    void showTranslators();
    void confirmChoice();
    void cancel();
    void openTranslationPage();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    void setCaptions();
    void alignColumns();
    void listLanguages();
    void applyColours();

    // The controls; each one's object name is its name without "m_", by which tests find it.
    QLabel* m_languageLabel;
    QComboBox* m_languageBox;
    QLabel* m_translatorsLabel;
    QPlainTextEdit* m_translatorsView;
    QFrame* m_buttonBarLine;
    QWidget* m_buttonBar;
    ClickableLabel* m_contributeLink;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;

    QGridLayout* m_fields = nullptr;
    AppContext m_context;
    QString m_dataFolder;
    std::function<void(const QString& fileName)> m_storeLanguageFile;
    std::function<void()> m_terminate;
    std::function<bool()> m_beforeRestart;
};
