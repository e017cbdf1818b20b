#pragma once

#include <QListWidget>
#include <QStringList>

// The PDF files and folders of Convert to Text Files, in the order they were added: files and folders dropped on
// it join its end, and each path is there once. Paths show as plain text.
class SourceList : public QListWidget
{
    Q_OBJECT
public:
    explicit SourceList(QWidget* parent = nullptr);

    QStringList paths() const;
    void addPaths(const QStringList& paths);
    void removeSelected();

signals:
    void pathsChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
