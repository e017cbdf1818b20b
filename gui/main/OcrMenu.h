#pragma once

#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class Settings;

// The OCR items of the Settings menu: "Read Scanned Pages (OCR)", a check item, and the "OCR Language" submenu
// with "Automatic" (each page in the installed language it is written in) and the installed languages by their
// names, one of them marked. They show the settings' choices; each new choice is written to the settings at once
// and applies from the next batch on. "Automatic" is the default.
class OcrMenu : public QObject
{
    Q_OBJECT

public:
    // Adds the items to the end of `menu`; errors of writing the settings are shown over the window.
    OcrMenu(QMenu* menu, Settings& settings, QWidget* window);
    // Whether pages without text are read, as the check item says.
    bool readsScannedPages() const;
    QString chosenLanguage() const;
    // The languages the next batch reads: the chosen one followed by English ("deu+eng"), or "auto".
    QString ocrLanguages() const;

private:
    void restore();
    void choose(QAction* action);

    QMenu* m_languageMenu;
    QAction* m_readAction;
    QActionGroup* m_languageGroup;
    Settings& m_settings;
};
