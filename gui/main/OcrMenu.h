#pragma once

#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class Settings;

// The OCR items of the Settings menu: "Read Scanned Pages (OCR)", a check item, and the "OCR Language" submenu
// with the installed languages by their names, one of them marked. Each choice is written to the settings at
// once and applies from the next batch on.
class OcrMenu : public QObject
{
    Q_OBJECT

public:
    // Adds the items to the end of `menu`.
    OcrMenu(QMenu* menu, QObject* parent);

    // Takes the choices from the settings; the default language follows the interface language where its data
    // is installed, English otherwise.
    void restore(Settings& settings);
    // Whether pages without text are read, as the check item says.
    bool readsScannedPages() const;
    QString chosenLanguage() const;
    // The languages the next batch reads: the chosen one followed by English ("deu+eng").
    QString ocrLanguages() const;

    // "OCR page 3 of 7", in the interface language.
    static QString progressText(int page, int pages);
    // The status text after a batch with OCR off that met pages without text.
    static QString skippedPagesText(int pages);

private:
    void choose(QAction* action);

    QMenu* m_languageMenu;
    QAction* m_readAction;
    QActionGroup* m_languageGroup;
    Settings* m_settings = nullptr;
};
