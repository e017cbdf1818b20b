/*
 * Filters the window's drag and drop events. A drag is accepted only when it carries URLs. A drop
 * collects its local-file paths and hands them to the callback through a queued call, after the
 * drop event has returned.
 */
#include "gui/main/FileDrops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

FileDrops::FileDrops(QWidget* window, std::function<void(const QStringList& paths)> take)
    : QObject(window)
    , m_take(std::move(take))
{
    window->installEventFilter(this);
}

bool FileDrops::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (enter->mimeData()->hasUrls())
            enter->acceptProposedAction();
        return true;
    }
    if (event->type() != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    QStringList files;
    for (const QUrl& url : drop->mimeData()->urls()) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    drop->acceptProposedAction();
    // URLs that are not local files are skipped; a drop with none left calls nothing.
    if (!files.isEmpty())
        QMetaObject::invokeMethod(
            this, [this, files] { m_take(files); }, Qt::QueuedConnection);
    return true;
}
