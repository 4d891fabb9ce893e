/*
 * Finds the program directory and the files in it, asking the environment first, then the
 * application object.
 */
#include "base/appdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString appDir()
{
    const QByteArray home = qgetenv("TAVRIK_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(home));
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Reached only before the application object exists, as applicationDirPath() needs one.
    return QDir::currentPath();
}

QString shippedFile(const QString& relativePath)
{
    const QString own = appDir() + QLatin1Char('/') + relativePath;
    if (QFileInfo::exists(own) || !QCoreApplication::instance())
        return own;
    // With $TAVRIK_HOME set the program directory starts empty; the build's
    // files stay beside the executable.
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + relativePath;
    // When both are missing, the caller gets the program directory's path.
    return QFileInfo::exists(beside) ? beside : own;
}
