/*
 * Tries the candidate files in order and returns the entry point from the first that loads and has
 * it. A file that fails does not end the search; its message is kept.
 */
#include "platform/system/programmodule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

QFunctionPointer resolveProgramModule(const char* fileName, const char* entryPoint, QString* error)
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString file = QString::fromLatin1(fileName);
    QStringList errors;
    for (const QString& path : {dir + QLatin1Char('/') + file, dir + QStringLiteral("/../lib/") + file}) {
        if (!QFileInfo::exists(path))
            continue;
        // Destroying a QLibrary does not unload the module, so the entry point outlives it.
        QLibrary module(path);
        if (QFunctionPointer entry = module.resolve(entryPoint))
            return entry;
        errors << module.errorString();
    }
    if (error)
        *error = errors.isEmpty() ? QStringLiteral("%1 not found").arg(file) : errors.join(QStringLiteral("; "));
    return nullptr;
}
