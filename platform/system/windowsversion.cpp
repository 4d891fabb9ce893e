/*
 * Gives the Windows major version, from an atomic override when one is set and otherwise from the
 * platform.
 */
#include "platform/system/windowsversion.h"

#include <QSysInfo>

#include <atomic>

namespace platform {

namespace {
std::atomic<int> g_override{-1};
}

int majorVersionOf(const QString& productVersion)
{
    bool ok = false;
    // The whole text must be a number: "10" gives 10, but "8.1" gives 0.
    const int v = productVersion.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

int windowsMajorVersion()
{
    const int o = g_override.load();
    if (o >= 0)
        return o;
#ifdef Q_OS_WIN
    return majorVersionOf(QSysInfo::productVersion());
#else
    return 10;
#endif
}

void overrideWindowsMajorVersion(int version)
{
    g_override.store(version);
}

} // namespace platform
