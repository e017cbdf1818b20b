#include "gui/common/QuilloryApplication.h"

#include "gui/common/ErrorBox.h"
#include "gui/common/FocusFrameStyle.h"

QuilloryApplication::QuilloryApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The desktop's style, with the keyboard's focus shown on every button.
    setStyle(new FocusFrameStyle);
}

bool QuilloryApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    runGuarded(activeWindow(), [&] { result = QApplication::notify(receiver, event); });
    return result;
}
