#pragma once

#include <QApplication>

// The application object. Its notify() is the last backstop for an exception that an event handler let
// escape: it shows the error box instead of letting the exception unwind through Qt. Its style is the desktop's,
// with the keyboard's focus shown on every button (FocusFrameStyle).
class QuilloryApplication : public QApplication
{
    Q_OBJECT
public:
    QuilloryApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
