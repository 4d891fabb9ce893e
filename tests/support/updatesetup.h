#pragma once
// For tests of the update dialog: the test program directory's service.ini
// names the update service, a product key, the pinned test publisher and
// the root it chains to; the launcher records what it would start.
#include "base/servicesettings.h"
#include "platform/system/shellopen.h"
#include "tests/support/curltestenv.h"
#include "tests/support/signedinstaller.h"

#include <QFile>
#include <QStringList>

// The launcher records what it would start instead of starting it.
inline void recordLaunches(QStringList* launched)
{
    platform::setShellOpenHandler([launched](const QString& path, const QString& dir) {
        *launched << path << dir;
        // What the launcher would start is the verified file.
        return QFile::exists(path);
    });
}

inline void setUpUpdates(const CurlTestEnv& env, const QString& origin, const SignedInstallerKit& kit,
                         QStringList* launched)
{
    env.ca.writeServiceIni(env.home.path(), {{"maker/adminServer", origin},
                                             {"maker/updateProductKey", "A1b2C3d4E5"},
                                             {"update/publisher", SignedInstallerKit::makerPublisher()},
                                             {"update/caFile", kit.rootCaPath()}});
    ServiceSettings::applyTlsDefaults();
    recordLaunches(launched);
}
