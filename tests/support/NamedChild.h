#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

// Finds a window's control, menu item or timer by its object name, which is how the window tests reach what a
// window keeps private. The name must belong to exactly one object inside the window, and that object must be a T;
// anything else ends the test program at once with a message that names it, instead of a crash at the first use of
// a null pointer.
template <typename T> T* namedChild(const QObject& window, const char* name)
{
    const QList<QObject*> found = window.findChildren<QObject*>(QLatin1String(name));
    T* child = found.size() == 1 ? qobject_cast<T*>(found.first()) : nullptr;
    if (!child)
        qFatal("%s: expected one %s named \"%s\", found %d objects of that name", qPrintable(window.objectName()),
               T::staticMetaObject.className(), name, int(found.size()));
    return child;
}
