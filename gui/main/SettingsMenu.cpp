/*
 * Builds the Settings menu's check items and choice groups from the stored settings, and writes
 * each change back to the settings as it is clicked. Engine and Text Form are exclusive groups;
 * the OCR items come from OcrMenu. conversionChoices reads the check marks, not the stored
 * settings, to describe the next conversion. Word Wrap and Keep Page Layout both emit
 * wordWrapChanged with the combined value from wordWrap(). Reset to Defaults only emits
 * resetRequested and leaves the settings to whoever handles the signal.
 */
#include "gui/main/SettingsMenu.h"

#include "core/Settings.h"
#include "gui/common/ErrorBox.h"
#include "gui/main/OcrMenu.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

// The window becomes this object's parent, so the menu logic lives as long as the window, and each
// settings error appears over m_window.
SettingsMenu::SettingsMenu(QMenu* menu, Settings& settings, QWidget* window)
    : QObject(window)
    , m_settings(settings)
    , m_window(window)
    , m_engineGroup(new QActionGroup(this))
    , m_textFormGroup(new QActionGroup(this))
{
    QMenu* engine = menu->addMenu(translate(QStringLiteral("&Engine")));
    engine->setObjectName(QStringLiteral("engineMenu"));
    engine->menuAction()->setObjectName(QStringLiteral("engineMenu"));
    // One engine at a time, marked the way exclusive choices are. The engines' names are the same in every
    // language.
    m_engineGroup->setObjectName(QStringLiteral("engineGroup"));
    m_engineGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    m_pdfiumAction = addItem(engine, "pdfiumAction", QStringLiteral("&PDFium"));
    m_xpdfAction = addItem(engine, "xpdfAction", QStringLiteral("&Xpdf"));
    for (QAction* action : {m_pdfiumAction, m_xpdfAction})
        m_engineGroup->addAction(action);
    (settings.usesPdfium() ? m_pdfiumAction : m_xpdfAction)->setChecked(true);
    m_wordWrapAction = addItem(menu, "wordWrapAction", translate(QStringLiteral("&Word Wrap")));
    // The item shows wrapping as on while the setting stores it as off, so the value is inverted
    // here.
    m_wordWrapAction->setChecked(!settings.isWordWrapOff());
    m_joinHyphensAction =
        addItem(menu, "joinHyphensAction", translate(QStringLiteral("&Join Words Split at Line Ends")));
    m_joinHyphensAction->setChecked(settings.joinsHyphenatedWords());
    m_followColumnsAction = addItem(menu, "followColumnsAction", translate(QStringLiteral("Follow &Columns")));
    m_followColumnsAction->setChecked(settings.followsColumns());
    m_skipHeadersFootersAction =
        addItem(menu, "skipHeadersFootersAction", translate(QStringLiteral("Leave Out Page &Headers and Footers")));
    m_skipHeadersFootersAction->setChecked(settings.skipsHeadersFooters());
    m_keepLayoutAction = addItem(menu, "keepLayoutAction", translate(QStringLiteral("Keep Page &Layout")));
    m_keepLayoutAction->setChecked(settings.keepsLayout());
    QMenu* textFormMenu = menu->addMenu(translate(QStringLiteral("Text &Form")));
    textFormMenu->setObjectName(QStringLiteral("textFormMenu"));
    textFormMenu->menuAction()->setObjectName(QStringLiteral("textFormMenu"));
    m_textFormGroup->setObjectName(QStringLiteral("textFormGroup"));
    m_textFormGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    m_plainTextAction = addItem(textFormMenu, "plainTextAction", translate(QStringLiteral("&Plain Text")));
    m_markdownAction = addItem(textFormMenu, "markdownAction", translate(QStringLiteral("&Markdown")));
    for (QAction* action : {m_plainTextAction, m_markdownAction})
        m_textFormGroup->addAction(action);
    (settings.textForm() == TextForm::Markdown ? m_markdownAction : m_plainTextAction)->setChecked(true);
    m_includeAnnotationsAction =
        addItem(menu, "includeAnnotationsAction", translate(QStringLiteral("&Include Form Fields and Comments")));
    m_includeAnnotationsAction->setChecked(settings.includesAnnotations());
    m_showLinkAddressesAction =
        addItem(menu, "showLinkAddressesAction", translate(QStringLiteral("Show Link &Addresses")));
    m_showLinkAddressesAction->setChecked(settings.showsLinkAddresses());
    // OcrMenu appends its items here, after Show Link Addresses and before the reset separator.
    m_ocrMenu = new OcrMenu(menu, settings, window);
    menu->addSeparator()->setObjectName(QStringLiteral("resetSeparator"));
    m_resetAction = menu->addAction(translate(QStringLiteral("Reset to &Defaults...")));
    m_resetAction->setObjectName(QStringLiteral("resetAction"));

    // The group has moved the mark already; choosing the marked engine again writes the choice again.
    connect(m_engineGroup, &QActionGroup::triggered, this,
            [this](QAction* action) { runGuarded(m_window, [&] { chooseEngine(action); }); });
    // The check marks have flipped when the items are clicked; the settings follow them.
    connect(m_wordWrapAction, &QAction::triggered, this, [this](bool on) {
        // The signal goes out before the save, so the editor follows the mark whatever the save
        // does.
        emit wordWrapChanged(wordWrap());
        runGuarded(m_window, [&] { m_settings.saveWordWrap(on); });
    });
    connect(m_joinHyphensAction, &QAction::triggered, this,
            [this](bool on) { runGuarded(m_window, [&] { m_settings.saveJoinHyphenatedWords(on); }); });
    connect(m_followColumnsAction, &QAction::triggered, this,
            [this](bool on) { runGuarded(m_window, [&] { m_settings.saveFollowColumns(on); }); });
    connect(m_skipHeadersFootersAction, &QAction::triggered, this,
            [this](bool on) { runGuarded(m_window, [&] { m_settings.saveSkipHeadersFooters(on); }); });
    connect(m_keepLayoutAction, &QAction::triggered, this, [this](bool on) {
        // Keeping the layout changes wrapping as well: with Word Wrap checked, checking Keep Page
        // Layout makes wordWrap() false.
        emit wordWrapChanged(wordWrap());
        runGuarded(m_window, [&] { m_settings.saveKeepLayout(on); });
    });
    connect(m_textFormGroup, &QActionGroup::triggered, this,
            [this](QAction*) { runGuarded(m_window, [&] { m_settings.saveTextForm(textForm()); }); });
    connect(m_includeAnnotationsAction, &QAction::triggered, this,
            [this](bool on) { runGuarded(m_window, [&] { m_settings.saveIncludeAnnotations(on); }); });
    connect(m_showLinkAddressesAction, &QAction::triggered, this,
            [this](bool on) { runGuarded(m_window, [&] { m_settings.saveShowLinkAddresses(on); }); });
    // Reset only signals here; this class does not touch the settings for it.
    connect(m_resetAction, &QAction::triggered, this, &SettingsMenu::resetRequested);
}

// Every item made here is checkable; the reset item is added directly and is not.
QAction* SettingsMenu::addItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    return action;
}

void SettingsMenu::chooseEngine(QAction* engineAction)
{
    // Any action other than the PDFium item maps to Xpdf; only the two engine items are in the
    // group.
    m_settings.saveEngine(engineAction == m_pdfiumAction ? PdfEngine::Pdfium : PdfEngine::Xpdf);
}

ConversionChoices SettingsMenu::conversionChoices() const
{
    ConversionChoices choices;
    // The constructor checks one of the two engines, and the exclusive group lets no click uncheck
    // it, so Xpdf here means Xpdf was chosen.
    choices.engine = m_pdfiumAction->isChecked() ? PdfEngine::Pdfium : PdfEngine::Xpdf;
    choices.joinHyphenatedWords = m_joinHyphensAction->isChecked();
    choices.followColumns = m_followColumnsAction->isChecked();
    choices.skipHeadersFooters = m_skipHeadersFootersAction->isChecked();
    choices.keepLayout = m_keepLayoutAction->isChecked();
    choices.textForm = textForm();
    choices.includeAnnotations = m_includeAnnotationsAction->isChecked();
    choices.showLinkAddresses = m_showLinkAddressesAction->isChecked();
    // The annotation words are translated on each call, in whatever interface language is loaded
    // then.
    choices.annotationWords.comment = translate(QStringLiteral("Comment"));
    choices.annotationWords.highlight = translate(QStringLiteral("Highlight"));
    choices.annotationWords.underline = translate(QStringLiteral("Underline"));
    choices.annotationWords.strikeOut = translate(QStringLiteral("Strike-out"));
    // The OCR choices come from OcrMenu's marks, the same way as the items above.
    choices.ocr = m_ocrMenu->readsScannedPages();
    choices.ocrLanguages = m_ocrMenu->ocrLanguages();
    return choices;
}

TextForm SettingsMenu::textForm() const
{
    // Plain whenever Markdown is not checked.
    return m_markdownAction->isChecked() ? TextForm::Markdown : TextForm::Plain;
}

// Word Wrap checked and Keep Page Layout unchecked gives true; with Keep Page Layout checked it is
// false whatever the Word Wrap mark shows, and that mark itself stays as it was.
bool SettingsMenu::wordWrap() const
{
    // Text set out as on the page keeps its lines whole.
    return m_wordWrapAction->isChecked() && !m_keepLayoutAction->isChecked();
}
