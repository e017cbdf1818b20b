#include "gui/common/ErrorBox.h"

#include "core/ErrorText.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace ErrorBox {

namespace {
std::function<void(const QString&)>& recorder()
{
    static std::function<void(const QString&)> instance;
    return instance;
}
} // namespace

void show(QWidget* parent, const QString& message)
{
    const QString text = errorBoxText(message);
    if (recorder()) {
        recorder()(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    // Messages come from files, the system and PDF documents: never let the box guess rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void setRecorder(std::function<void(const QString& text)> newRecorder)
{
    recorder() = std::move(newRecorder);
}

} // namespace ErrorBox
