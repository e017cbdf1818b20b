/*
 * Fills the Help menu with its five items and wires them up. Four items open a page or dialog
 * through member functions, each run under runGuarded so that an error ends in an error box. The
 * checkable notifications item is handed to the update check, which starts at once. The language
 * dialog is linked to the text saving, so that a restart can first settle unsaved text.
 */
#include "gui/main/HelpMenu.h"

#include "core/VendorSite.h"
#include "gui/about/AboutDialog.h"
#include "gui/about/RandomSource.h"
#include "gui/about/TickSource.h"
#include "gui/common/ErrorBox.h"
#include "gui/editor/TextEditor.h"
#include "gui/editor/TextSaving.h"
#include "gui/feedback/FeedbackDialog.h"
#include "gui/language/LanguageDialog.h"
#include "gui/main/ProgramStart.h"
#include "gui/update/UpdateCheckUi.h"
#include "i18n/Translation.h"
#include "platform/UrlOpener.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

HelpMenu::HelpMenu(QMenu* menu, const AppContext& context, ProgramStart& start, TextEditor& editor, TextSaving& saving,
                   QWidget* window)
    : QObject(window)
    , m_context(context)
    , m_start(start)
    , m_editor(editor)
    , m_saving(saving)
    , m_window(window)
{
    QAction* onlineHelpAction =
        addItem(menu, "onlineHelpAction", translate(QStringLiteral("Online &Help")), QStringLiteral("help"));
    // The action is added to the window as well, so F1 works while the menu is closed.
    onlineHelpAction->setShortcut(QKeySequence(Qt::Key_F1));
    window->addAction(onlineHelpAction);
    menu->addSeparator()->setObjectName(QStringLiteral("onlineHelpSeparator"));
    QAction* notificationsAction =
        addItem(menu, "updateNotificationsAction", translate(QStringLiteral("Update &Notifications")));
    notificationsAction->setCheckable(true);
    notificationsAction->setChecked(true);
    menu->addSeparator()->setObjectName(QStringLiteral("updateNotificationsSeparator"));
    m_languageAction =
        addItem(menu, "languageAction", translate(QStringLiteral("&Language...")), QStringLiteral("flag"));
    QAction* feedbackAction =
        addItem(menu, "feedbackAction", translate(QStringLiteral("Send &Feedback...")), QStringLiteral("feedback"));
    QAction* aboutAction =
        addItem(menu, "aboutAction", translate(QStringLiteral("&About...")), QStringLiteral("about"));

    // Member-function pointers let one loop connect the four commands; each lambda copies its
    // pointer with an init-capture, since a structured binding cannot be captured directly before
    // C++20.
    const std::pair<QAction*, void (HelpMenu::*)()> commands[] = {{onlineHelpAction, &HelpMenu::openOnlineHelp},
                                                                  {m_languageAction, &HelpMenu::chooseLanguage},
                                                                  {feedbackAction, &HelpMenu::sendFeedback},
                                                                  {aboutAction, &HelpMenu::showAbout}};
    for (const auto& [action, command] : commands)
        connect(action, &QAction::triggered, this,
                [this, command = command] { runGuarded(m_window, [&] { (this->*command)(); }); });

    // The update check runs in the background from the start; the item shows the stored choice at once.
    m_updateCheck = UpdateCheckUi::forProgram(m_start.identity, m_context, notificationsAction, window);
    m_updateCheck->start();
}

// Icons come from the :/icons/ resource folder; an empty name leaves the item without one, as for
// the notifications item.
QAction* HelpMenu::addItem(QMenu* menu, const char* name, const QString& caption, const QString& icon)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    if (!icon.isEmpty())
        action->setIcon(QIcon(QStringLiteral(":/icons/") + icon));
    return action;
}

void HelpMenu::openOnlineHelp()
{
    // Without a URL opener the command does nothing.
    if (m_context.urlOpener)
        m_context.urlOpener->open(VendorSite::onlineHelpUrl(m_context.vendorHost, m_start.identity.productName));
}

void HelpMenu::chooseLanguage()
{
    LanguageDialog dialog(
        m_context, m_start.dataFolder,
        [this](const QString& fileName) { m_start.settings->saveLanguageFile(fileName); }, m_window);
    // Set through the save question when the user lets the text go instead of saving it.
    bool discarded = false;
    dialog.setBeforeRestart([this, &discarded] {
        return m_saving.settleUnsavedText(translate(QStringLiteral("Save the text before restarting?")), &discarded);
    });
    // A restart that did not happen (the script could not be written) leaves the text the user let go in the
    // editor: it is unsaved again, so that closing the window later still asks.
    if (dialog.exec() != QDialog::Accepted && discarded)
        m_editor.markUnsaved();
}

void HelpMenu::sendFeedback()
{
    // A new form each time; it deletes itself when it closes.
    auto* dialog = new FeedbackDialog(m_start.identity, FeedbackServer::forHost(m_context.vendorHost), m_window);
    // exec blocks in a nested event loop until the form closes; the form is parented to the
    // window.
    dialog->exec();
}

void HelpMenu::showAbout()
{
    // A new box each time; it deletes itself when it closes.
    auto* box = new AboutDialog(m_start.identity, m_context.programFolder, *m_context.urlOpener, m_context.vendorHost,
                                systemRandomSource(), systemTickSource(), m_window);
    // The box takes the system random and tick sources here, and the URL opener is dereferenced,
    // so m_context.urlOpener must be set before this runs.
    box->exec();
}
