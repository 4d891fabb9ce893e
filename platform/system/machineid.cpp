/*
 * Derives the UUID text from the first id file that holds a usable id, reading the files again on
 * each call. The only shared state is the replacement file list, guarded by the mutex.
 */
#include "platform/system/machineid.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QStringList>

namespace platform {

namespace {

QMutex g_mutex;
QStringList g_override;

QStringList idFiles()
{
    // The list is returned as a copy, so machineUuid reads the files without holding the lock.
    QMutexLocker lock(&g_mutex);
    if (!g_override.isEmpty())
        return g_override;
    return {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
}

} // namespace

QString machineUuidFrom(const QByteArray& machineIdText)
{
    // Drops the final newline and lets the digit check accept A to F.
    const QByteArray id = machineIdText.trimmed().toLower();
    if (id.size() != 32)
        return QString();
    for (const char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return QString();
    QByteArray mac = QMessageAuthenticationCode::hash("tavrik-device-id", QByteArray::fromHex(id),
                                                      QCryptographicHash::Sha256)
                         .left(16);
    // A version-4, variant-1 UUID, as a hardware UUID reads.
    mac[6] = char((mac[6] & 0x0f) | 0x40);
    // Sets the top two bits to 10: 0xff becomes 0xbf, so the fourth group starts with 8, 9, A or
    // B.
    mac[8] = char((mac[8] & 0x3f) | 0x80);
    const QString hex = QString::fromLatin1(mac.toHex()).toUpper();
    return hex.mid(0, 8) + '-' + hex.mid(8, 4) + '-' + hex.mid(12, 4) + '-' + hex.mid(16, 4) + '-'
        + hex.mid(20, 12);
}

QString machineUuid()
{
    for (const QString& path : idFiles()) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // A file that opens but holds no valid id passes the turn to the next.
        const QString uuid = machineUuidFrom(f.read(256));
        if (!uuid.isEmpty())
            return uuid;
    }
    return QString();
}

void overrideMachineIdFiles(const QStringList& paths)
{
    QMutexLocker lock(&g_mutex);
    g_override = paths;
}

} // namespace platform
