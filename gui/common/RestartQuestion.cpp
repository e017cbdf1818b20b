/*
 * Asks the restart question through MessageBox::show, with translated title, text and Yes and No
 * captions, and reports whether Yes was the answer.
 */
#include "gui/common/RestartQuestion.h"

#include "gui/common/MessageBox.h"
#include "i18n/Translation.h"

bool askToRestart(QWidget* parent)
{
    return MessageBox::show(parent, QMessageBox::Question, translate(QStringLiteral("Confirmation")),
                            translate(QStringLiteral("Restart Application?")), QMessageBox::Yes | QMessageBox::No,
                            {translate(QStringLiteral("Yes")), translate(QStringLiteral("No"))})
        == QMessageBox::Yes;
}
