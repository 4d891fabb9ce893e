/*
 * Picks a device object for a vendor and product id through a fixed table of creators, falling
 * back to a plain HIDDevice whose operations do nothing beyond logging or describing its ids.
 */
#include "device/hiddevice.h"

#include "device/mousedevice.h"

#include <QDebug>
#include <QHash>
#include <QPair>

#include <functional>

HIDDevice::HIDDevice(QString vendorId, QString productId, QObject* parent)
    : QObject(parent), m_vendorId(std::move(vendorId)), m_productId(std::move(productId))
{
}

QString HIDDevice::description()
{
    return QStringLiteral("VID: %1, PID: %2").arg(m_vendorId, m_productId);
}

// This member hides QObject::connect inside the class and its subclasses, so a signal connection
// made there must be written QObject::connect.
void HIDDevice::connect()
{
    qDebug() << "HIDDevice::connect";
}

void HIDDevice::requestInfo() {}

void HIDDevice::startRecord() {}

QString JovMouse::description()
{
    return QStringLiteral("JovMouse with VID: %1, PID: %2").arg(vendorId(), productId());
}

QString PemqMouse::description()
{
    return QStringLiteral("PemqMouse with VID: %1, PID: %2").arg(vendorId(), productId());
}

HIDDevice* HIDDevice::createDevice(QString vendorId, QString productId)
{
    using Key = QPair<QString, QString>;
    using Creator = std::function<HIDDevice*()>;
    // Built once, thread-safely, on the first call.
    static const QHash<Key, Creator> table = {
        {Key(QStringLiteral("046d"), QStringLiteral("c52b")),
         [] { return new JovMouse(QStringLiteral("046d"), QStringLiteral("c52b")); }},
        {Key(QStringLiteral("046d"), QStringLiteral("c532")),
         [] { return new PemqMouse(QStringLiteral("046d"), QStringLiteral("c532")); }},
        {Key(QStringLiteral("0x5a51"), QStringLiteral("0x5654")),
         [] { return MouseDevice::instance(QStringLiteral("0x5a51"), QStringLiteral("0x5654")); }},
    };
    // The match is on exact text, case and prefix included: "046d" with "c52b" finds JovMouse,
    // while "046D" or "0x046d" misses and falls through to the plain HIDDevice.
    const auto it = table.constFind(Key(vendorId, productId));
    if (it != table.constEnd())
        return it.value()();
    return new HIDDevice(vendorId, productId);
}
