#pragma once

#include "platform/ProgramFolder.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class UrlOpener;

// Every window of the program, as the tests that look at all of them at once open them: in the language the
// program has loaded, with nothing of the outside reached. A window added to the program is added here, and
// each of those tests covers it.
namespace ProgramWindows {

// What a window is opened with: its program folder, whose settings name the language, and that language's file.
struct Opening
{
    ProgramFolder programFolder;
    QString dataFolder;
    QString userDataRoot;
    QString languageFile;
    UrlOpener* urlOpener;
};

struct Window
{
    const char* name;
    std::function<std::unique_ptr<QWidget>(const Opening&)> open;
    // Its size in English where it has the size it always had (windows that are newer than that have none).
    QSize englishSize;
    // A dialog that Esc closes, as every dialog of the program is.
    bool isDialog;
};

const std::vector<Window>& all();

} // namespace ProgramWindows
