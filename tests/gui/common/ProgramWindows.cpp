/*
 * Builds each of the program's windows for the tests that look at all of them at once. Each opener
 * takes an Opening, prepares only what that window needs (settings, a language file, a source
 * folder) and returns the window unshown. Every server address given to a window is the loopback
 * address on port 9, the discard port. all() holds the table that the tests walk by index, with
 * each entry's name, opener, English size and whether it is a dialog.
 */
#include "ProgramWindows.h"

#include "core/Settings.h"
#include "gui/about/AboutDialog.h"
#include "gui/about/RandomSource.h"
#include "gui/about/TickSource.h"
#include "gui/editor/FindBar.h"
#include "gui/feedback/FeedbackDialog.h"
#include "gui/language/LanguageDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/PasswordDialog.h"
#include "gui/textfiles/TextFilesDialog.h"
#include "gui/update/UpdatePopup.h"
#include "support/NamedChild.h"

#include <QTimer>

namespace ProgramWindows {

namespace {

// One identity shared by the about box and the feedback form.
const AppIdentity identity{QStringLiteral("KALVARO"), QStringLiteral("Quillory"), QStringLiteral("KALVARO - Quillory"),
                           QStringLiteral("1.4")};

std::unique_ptr<QWidget> openMainWindow(const Opening& opening)
{
    // The window reads its language from the settings, as after the restart that follows a language choice.
    Settings settings(opening.dataFolder);
    settings.open();
    settings.saveLanguageFile(opening.languageFile);
    // The settings have to be written before this call, because the window reads them while it is
    // being built.
    return MainWindow::open(
        AppContext{opening.programFolder, opening.userDataRoot, QStringLiteral("127.0.0.1:9"), opening.urlOpener, {}});
}

std::unique_ptr<QWidget> openMainWindowWithFindBar(const Opening& opening)
{
    // This assumes the main window has a FindBar child; openReplace brings it up in its replace
    // form, so that its controls are part of the window.
    std::unique_ptr<QWidget> window = openMainWindow(opening);
    window->findChild<FindBar*>()->openReplace();
    return window;
}

std::unique_ptr<QWidget> openPasswordDialog(const Opening&)
{
    // The longer of its two messages, and a long name.
    return std::make_unique<PasswordDialog>(QStringLiteral("/home/user/Documents/Quarterly report 2026 (final).pdf"),
                                            true);
}

std::unique_ptr<QWidget> openRunPasswordDialog(const Opening&)
{
    // The same long file name with the buttons offered while several files are being processed.
    return std::make_unique<PasswordDialog>(QStringLiteral("/home/user/Documents/Quarterly report 2026 (final).pdf"),
                                            true, nullptr, PasswordDialog::Buttons::OkCancelSkipAll);
}

std::unique_ptr<QWidget> openTextFilesDialog(const Opening& opening)
{
    // The dialog reads its choices from the program's settings, which outlive it.
    static std::unique_ptr<Settings> settings;
    settings = std::make_unique<Settings>(opening.dataFolder);
    settings->open();
    auto dialog = std::make_unique<TextFilesDialog>(BatchSetup(), *settings, opening.urlOpener);
    // A long folder name, so that the dialog is laid out with a long source in it.
    dialog->addSources({QStringLiteral("/home/user/Documents/Quarterly reports 2026 (final)")});
    return dialog;
}

std::unique_ptr<QWidget> openAboutBox(const Opening& opening)
{
    // The real random and tick sources, so the about box runs as it does in the program.
    return std::make_unique<AboutDialog>(identity, opening.programFolder, *opening.urlOpener,
                                         QStringLiteral("www.kalvaro.com"), systemRandomSource(), systemTickSource());
}

std::unique_ptr<QWidget> openFeedbackForm(const Opening&)
{
    return std::make_unique<FeedbackDialog>(identity, FeedbackServer::forHost(QStringLiteral("127.0.0.1:9")));
}

std::unique_ptr<QWidget> openLanguageDialog(const Opening& opening)
{
    // The callback for a chosen language does nothing, so choosing one here has no further effect.
    return std::make_unique<LanguageDialog>(
        AppContext{opening.programFolder, opening.userDataRoot, QStringLiteral("127.0.0.1:9"), opening.urlOpener, {}},
        opening.dataFolder, [](const QString&) {});
}

std::unique_ptr<QWidget> openUpdatePopup(const Opening& opening)
{
    auto popup = std::make_unique<UpdatePopup>(UpdatePopup::Inputs{QStringLiteral("Quillory"), QStringLiteral("1.10.2"),
                                                                   QString(), QStringLiteral("127.0.0.1:9"),
                                                                   opening.urlOpener, nullptr});
    // Shown at once and for good: the animations and the countdown do not change its captions.
    for (const char* name : {"showTimer", "closeTimer", "linkHoverTimer"})
        namedChild<QTimer>(*popup, name)->stop();
    return popup;
}

} // namespace

const std::vector<Window>& all()
{
    // Tests refer to windows by their place in this table, so it is built once and keeps its
    // order. Entry 0 is the main window. An empty QSize marks a window with no English size to
    // check.
    static const std::vector<Window> windows{
        {"main window", openMainWindow, QSize(684, 441), false},
        {"about box", openAboutBox, QSize(446, 374), true},
        {"feedback form", openFeedbackForm, QSize(525, 326), true},
        {"language dialog", openLanguageDialog, QSize(622, 227), true},
        {"update popup", openUpdatePopup, QSize(320, 68), false},
        {"find bar", openMainWindowWithFindBar, QSize(), false},
        {"password dialog", openPasswordDialog, QSize(), true},
        {"password dialog of a run", openRunPasswordDialog, QSize(), true},
        {"text files dialog", openTextFilesDialog, QSize(), true},
    };
    return windows;
}

} // namespace ProgramWindows
