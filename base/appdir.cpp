#include "base/appdir.h"

#include <QCoreApplication>
#include <QDir>

QString appDir()
{
    const QByteArray home = qgetenv("TAVRIK_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(home));
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}
