#include "gui/common/QuilloryApplication.h"

#include "gui/common/ErrorBox.h"

QuilloryApplication::QuilloryApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool QuilloryApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    runGuarded(activeWindow(), [&] { result = QApplication::notify(receiver, event); });
    return result;
}
