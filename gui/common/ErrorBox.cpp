#include "gui/common/ErrorBox.h"

#include "core/ErrorText.h"
#include "gui/common/MessageBox.h"
#include "i18n/Translation.h"

#include <QCoreApplication>

namespace ErrorBox {

void show(QWidget* parent, const QString& message)
{
    MessageBox::show(parent, QMessageBox::Critical, QCoreApplication::applicationName(), errorBoxText(message),
                     QMessageBox::Ok, {translate(QStringLiteral("OK"))});
}

} // namespace ErrorBox
