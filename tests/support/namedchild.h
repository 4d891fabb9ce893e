#pragma once
#include <QObject>
#include <QString>
#include <QtGlobal>

// The child of `parent` with this object name; a missing child ends the test
// program, since every check after it would be meaningless.
template <typename T>
T* namedChild(const QObject* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    if (!child)
        qFatal("no child named %s", name);
    return child;
}
