/*
 * Lays the text and the page panel side by side, text at index 0 and panel at index 1, with the
 * panel hidden at first. The Show Page action calls showPanel and saves the choice. The panel's
 * width is saved when it is hidden and through keepPanelWidth, and it is read back when the panel
 * is shown.
 */
#include "gui/page/PageSplitter.h"

#include "core/Settings.h"
#include "gui/common/ErrorBox.h"
#include "gui/page/PagePanel.h"
#include "i18n/Translation.h"

#include <QAction>
#include <QMenu>

PageSplitter::PageSplitter(QWidget* text, const QString& pdfLibraryPath, Settings& settings, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent)
    , m_panel(new PagePanel(pdfLibraryPath, this))
    , m_settings(settings)
{
    setObjectName(QStringLiteral("pageSplitter"));
    // With no collapsing and a minimum of 120, dragging the handle cannot shrink the panel to
    // nothing.
    setChildrenCollapsible(false);
    addWidget(text);
    m_panel->setMinimumWidth(120);
    m_panel->hide();
    addWidget(m_panel);
    // On a resize the text takes the change and the panel keeps its width.
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
}

QAction* PageSplitter::addShowAction(QMenu* view)
{
    QAction* action = view->addAction(translate(QStringLiteral("Show &Page")));
    action->setObjectName(QStringLiteral("showPageAction"));
    action->setCheckable(true);
    action->setShortcut(QKeySequence(Qt::Key_F9));
    action->setChecked(m_settings.showsPage());
    connect(action, &QAction::toggled, this, [this](bool shown) {
        showPanel(shown);
        runGuarded(window(), [&] { m_settings.saveShowPage(shown); });
    });
    return action;
}

void PageSplitter::showPanel(bool shown)
{
    // isHidden tells whether the panel was hidden on purpose, which stays right before the window
    // is on screen, while isVisible would be false there.
    if (shown == !m_panel->isHidden())
        return;
    if (!shown) {
        savePanelWidth();
        m_panel->hide();
        return;
    }
    m_panel->show();
    // While the window is being built the splitter is not laid out: the room is the window's width less the margins
    // beside the splitter.
    const int total = std::max(width(), window()->width() - 6);
    const int saved = m_settings.pagePanelWidth();
    // With a room of 1000, a kept width of 900 gives min(900, 750) = 750; with none kept, 400; the
    // text gets the rest, at least 1.
    const int panelWidth = saved > 0 ? std::min(saved, total * 3 / 4) : total * 2 / 5;
    setSizes({std::max(1, total - panelWidth), panelWidth});
    emit panelShown();
}

void PageSplitter::keepPanelWidth()
{
    if (m_panel->isVisible())
        savePanelWidth();
}

void PageSplitter::savePanelWidth()
{
    runGuarded(window(), [&] { m_settings.savePagePanelWidth(m_panel->width()); });
}
