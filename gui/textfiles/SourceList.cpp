/*
 * A list widget that takes drops only of local files and folders and holds each path once. Drags
 * with no local path are not accepted. addPaths and removeSelected emit pathsChanged only when the
 * list really changed.
 */
#include "gui/textfiles/SourceList.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

// URLs that are not local files are left out, so a drag of web links alone gives an empty list and
// is refused.
QStringList localPaths(const QMimeData* mime)
{
    QStringList paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

} // namespace

SourceList::SourceList(QWidget* parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Drops reach the list through its viewport, which must take them too.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

QStringList SourceList::paths() const
{
    QStringList paths;
    for (int i = 0; i < count(); ++i)
        paths.append(item(i)->text());
    return paths;
}

void SourceList::addPaths(const QStringList& paths)
{
    // The snapshot covers the paths already there; findItems also catches a path repeated within
    // this same call, which the snapshot lacks. Empty paths add nothing.
    const QStringList there = this->paths();
    bool added = false;
    for (const QString& path : paths) {
        if (path.isEmpty() || there.contains(path) || !findItems(path, Qt::MatchExactly).isEmpty())
            continue;
        addItem(path);
        added = true;
    }
    if (added)
        emit pathsChanged();
}

void SourceList::removeSelected()
{
    const QList<QListWidgetItem*> selected = selectedItems();
    for (QListWidgetItem* item : selected)
        delete item;
    if (!selected.isEmpty())
        emit pathsChanged();
}

void SourceList::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SourceList::dragMoveEvent(QDragMoveEvent* event)
{
    // Accepted over the whole list whatever item is under the cursor, since a drop always adds at
    // the end.
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void SourceList::dropEvent(QDropEvent* event)
{
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    addPaths(paths);
}
