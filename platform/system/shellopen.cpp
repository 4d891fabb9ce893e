#include "platform/system/shellopen.h"

#include <QMutex>
#include <QProcess>

namespace platform {

namespace {
QMutex g_mutex;
ShellOpenHandler g_handler;
} // namespace

bool shellOpen(const QString& path, const QString& workingDir)
{
    ShellOpenHandler handler;
    {
        QMutexLocker lock(&g_mutex);
        handler = g_handler;
    }
    if (handler)
        return handler(path, workingDir);
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path}, workingDir);
}

void setShellOpenHandler(ShellOpenHandler handler)
{
    QMutexLocker lock(&g_mutex);
    g_handler = std::move(handler);
}

} // namespace platform
