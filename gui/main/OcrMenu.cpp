/*
 * Builds the OCR check item and language submenu from the settings and the installed OCR
 * languages, and writes each click back to the settings. restore() fills and marks the items once,
 * in the constructor. The check item and the language group write their change through runGuarded,
 * with the window, this object's parent, as the parent of any error. chosenLanguage and
 * ocrLanguages read the check marks rather than the settings, so they report what the menu shows.
 */
#include "gui/main/OcrMenu.h"

#include "core/Settings.h"
#include "gui/common/ErrorBox.h"
#include "i18n/Translation.h"
#include "ocr/OcrLanguages.h"

#include <QAction>
#include <QActionGroup>
#include <QCollator>
#include <QMenu>

#include <algorithm>

OcrMenu::OcrMenu(QMenu* menu, Settings& settings, QWidget* window)
    : QObject(window)
    , m_languageGroup(new QActionGroup(this))
    , m_settings(settings)
{
    m_readAction = menu->addAction(translate(QStringLiteral("&Read Scanned Pages (OCR)")));
    m_readAction->setObjectName(QStringLiteral("ocrAction"));
    m_readAction->setCheckable(true);
    m_languageMenu = menu->addMenu(translate(QStringLiteral("&OCR Language")));
    m_languageMenu->setObjectName(QStringLiteral("ocrLanguageMenu"));
    m_languageMenu->menuAction()->setObjectName(QStringLiteral("ocrLanguageMenu"));
    // Checking one language unchecks the others, so at most one item carries the mark.
    m_languageGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);

    connect(m_readAction, &QAction::triggered, this, [this](bool checked) {
        // parent() is the window given to the constructor, so any error of the save appears over
        // it.
        runGuarded(qobject_cast<QWidget*>(this->parent()), [&] { m_settings.saveReadScannedPages(checked); });
    });
    connect(m_languageGroup, &QActionGroup::triggered, this, &OcrMenu::choose);
    restore();
}

void OcrMenu::restore()
{
    const Settings& settings = m_settings;
    m_readAction->setChecked(settings.readsScannedPages());

    const QStringList installed = installedOcrLanguages();
    // A new install reads each page in its own language; so does a choice whose data has gone.
    QString chosen = settings.ocrLanguage();
    if (chosen.isEmpty() || !installed.contains(chosen))
        chosen = kAutomaticOcrLanguage;
    // By name, as a user looks for a language, not by Tesseract's codes ("spa" would follow "por").
    QStringList byName = installed;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(byName.begin(), byName.end(), [&](const QString& a, const QString& b) {
        return collator.compare(ocrLanguageName(a), ocrLanguageName(b)) < 0;
    });
    m_languageMenu->clear();
    QAction* automatic = m_languageMenu->addAction(translate(QStringLiteral("&Automatic")));
    automatic->setObjectName(QStringLiteral("ocrLanguageAutomatic"));
    automatic->setData(kAutomaticOcrLanguage);
    automatic->setCheckable(true);
    // The fallback above leaves chosen as either the Automatic value or a code in installed, so
    // exactly one item gets the mark.
    automatic->setChecked(chosen == kAutomaticOcrLanguage);
    m_languageGroup->addAction(automatic);
    m_languageMenu->addSeparator()->setObjectName(QStringLiteral("ocrLanguageSeparator"));
    for (const QString& code : byName) {
        QAction* action = m_languageMenu->addAction(ocrLanguageName(code));
        // Each language item is named after its code, such as ocrLanguage_deu for "deu".
        action->setObjectName(QStringLiteral("ocrLanguage_") + code);
        action->setData(code);
        action->setCheckable(true);
        action->setChecked(code == chosen);
        m_languageGroup->addAction(action);
    }
    // With no installed languages only Automatic would be there, and the whole submenu is
    // disabled.
    m_languageMenu->setEnabled(!installed.isEmpty());
}

void OcrMenu::choose(QAction* action)
{
    // The group has already moved the mark; the action's data, a code or the Automatic value, is
    // what gets saved.
    runGuarded(qobject_cast<QWidget*>(this->parent()), [&] { m_settings.saveOcrLanguage(action->data().toString()); });
}

QString OcrMenu::chosenLanguage() const
{
    const QAction* action = m_languageGroup->checkedAction();
    // With no checked item, Automatic is reported.
    return action ? action->data().toString() : kAutomaticOcrLanguage;
}

bool OcrMenu::readsScannedPages() const
{
    return m_readAction->isChecked();
}

QString OcrMenu::ocrLanguages() const
{
    return ocrLanguagesFor(chosenLanguage());
}
