/*
 * Translates captions after the fact: one walk over the window's actions, buttons and labels, and
 * one parse of the English loading status.
 */
#include "gui/main/LateTranslation.h"

#include "i18n/Translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QWidget>

void translateCaptions(QWidget* window)
{
    // A menu's title is the text of its menu action, so the menus follow with the items.
    for (QAction* action : window->findChildren<QAction*>()) {
        if (!action->isSeparator() && !action->text().isEmpty())
            action->setText(translate(action->text()));
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty())
            button->setText(translate(button->text()));
        if (!button->toolTip().isEmpty())
            button->setToolTip(translate(button->toolTip()));
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->text().isEmpty())
            label->setText(translate(label->text()));
    }
}

QString translatedStatus(const QString& text)
{
    const QString prefix = QStringLiteral("Loading ");
    const QString suffix = QStringLiteral("...");
    // For "Loading a.pdf..." (16 characters) the file name is mid(8, 16 - 8 - 3), that is "a.pdf".
    // Text shorter than 11 characters, where the prefix and suffix would overlap, is returned
    // unchanged.
    if (text.size() < prefix.size() + suffix.size() || !text.startsWith(prefix) || !text.endsWith(suffix))
        return text;
    const QString fileName = text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
    const QString status = translate(QStringLiteral("Loading %s..."));
    // A translation without %s cannot carry the name, so the English text is kept.
    if (!status.contains(QLatin1String("%s")))
        return text;
    return fillPlaceholders(status, QLatin1String("%s"), {fileName});
}
