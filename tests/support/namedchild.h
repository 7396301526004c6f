#pragma once

#include <QObject>
#include <QString>

// The child of parent with the object name, as a test or a screen reader finds it. A name that nothing
// bears stops the test at once, instead of handing a null pointer to the next line.
template<typename T> T *namedChild(const QObject *parent, const QString &name)
{
    T *child = parent->findChild<T *>(name);
    if (!child) {
        qFatal("%s has no %s named \"%s\"", qPrintable(parent->objectName()), T::staticMetaObject.className(),
            qPrintable(name));
    }
    return child;
}
