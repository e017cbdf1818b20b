#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

// Takes the files dropped on a window, which must accept drops, and hands on their local paths once the drop is
// finished, so that the program they came from is not kept waiting for what is done with them.
class FileDrops : public QObject
{
public:
    FileDrops(QWidget* window, std::function<void(const QStringList& paths)> take);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> m_take;
};
