#pragma once

#include "extract/batch/BatchSetup.h"

#include <QObject>

class OcrMenu;
class QAction;
class QActionGroup;
class QMenu;
class QWidget;
class Settings;

// The Settings menu: the engine, word wrap, the joining of words split at line ends, the page analysis (reading
// order, page headers and footers, page layout), the text's form (plain or Markdown), the OCR items and Reset to
// Defaults. The items show the settings' choices, and each new choice is written to the settings at once; a batch takes
// the choices as they are when it starts.
class SettingsMenu : public QObject
{
    Q_OBJECT
public:
    // Fills `menu`; errors of writing the settings are shown over the window.
    SettingsMenu(QMenu* menu, Settings& settings, QWidget* window);

    ConversionChoices conversionChoices() const;
    TextForm textForm() const;
    // Whether the editor wraps its lines: as Word Wrap says, but never text set out as on the page.
    bool wordWrap() const;
    // Reset to Defaults, which waits while a batch runs.
    QAction* resetAction() const { return m_resetAction; }

signals:
    void wordWrapChanged(bool on);
    void resetRequested();

private:
    QAction* addItem(QMenu* menu, const char* name, const QString& caption);
    void chooseEngine(QAction* engineAction);

    Settings& m_settings;
    QWidget* m_window;
    QActionGroup* m_engineGroup;
    QAction* m_pdfiumAction;
    QAction* m_xpdfAction;
    QAction* m_wordWrapAction;
    QAction* m_joinHyphensAction;
    QAction* m_followColumnsAction;
    QAction* m_skipHeadersFootersAction;
    QAction* m_keepLayoutAction;
    QActionGroup* m_textFormGroup;
    QAction* m_plainTextAction;
    QAction* m_markdownAction;
    QAction* m_includeAnnotationsAction;
    QAction* m_showLinkAddressesAction;
    OcrMenu* m_ocrMenu;
    QAction* m_resetAction;
};
