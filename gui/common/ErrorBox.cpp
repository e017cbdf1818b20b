#include "gui/common/ErrorBox.h"

#include "core/ErrorText.h"
#include "gui/common/MessageBox.h"

#include <QCoreApplication>

namespace ErrorBox {

void show(QWidget* parent, const QString& message)
{
    MessageBox::show(parent, QMessageBox::Critical, QCoreApplication::applicationName(), errorBoxText(message));
}

} // namespace ErrorBox
