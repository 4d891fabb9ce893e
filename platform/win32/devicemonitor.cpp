/*
 * Watches udev for hidraw devices and turns each arrival or removal into a changed() signal with a
 * Windows-style interface path. start() opens the monitor, records the ids of the devices present
 * and attaches a socket notifier, which calls onReadable() from the event loop. The ids are
 * remembered by syspath, and a removal is reported from that record alone. stop() undoes all of
 * this and also cleans up a start that failed halfway.
 */
#include "platform/win32/devicemonitor.h"

#include "platform/win32/win32.h"

#include <QDebug>
#include <QSocketNotifier>
#include <QStringList>

#include <libudev.h>

namespace win32 {
namespace detail {

bool parseHidId(const QString& hidId, quint16* vendorId, quint16* productId)
{
    const QStringList parts = hidId.split(QLatin1Char(':'));
    // "0003:00005A51:00005654" gives vendor 0x5A51 and product 0x5654. The bus is parsed only to
    // check the form. The fields are wider than 16 bits, hence the range check, and the outputs
    // are written only on success.
    if (parts.size() != 3)
        return false;
    bool okBus = false, okVendor = false, okProduct = false;
    parts.at(0).toUInt(&okBus, 16);
    const uint vendor = parts.at(1).toUInt(&okVendor, 16);
    const uint product = parts.at(2).toUInt(&okProduct, 16);
    if (!okBus || !okVendor || !okProduct || vendor > 0xFFFF || product > 0xFFFF)
        return false;
    *vendorId = quint16(vendor);
    *productId = quint16(product);
    return true;
}

DeviceMonitor::DeviceMonitor() = default;

DeviceMonitor::~DeviceMonitor()
{
    stop();
}

bool DeviceMonitor::idsOf(udev_device* dev, quint16* vendorId, quint16* productId)
{
    // The ids belong to the hid ancestor, not to the hidraw node. The parent is borrowed from dev
    // and must not be unreferenced here.
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(dev, "hid", nullptr);
    const char* id = hid ? udev_device_get_property_value(hid, "HID_ID") : nullptr;
    return id && parseHidId(QString::fromLatin1(id), vendorId, productId);
}

bool DeviceMonitor::start()
{
    // A second start keeps the running monitor and its record of devices.
    if (m_monitor)
        return true;
    m_udev = udev_new();
    if (!m_udev)
        return false;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        qWarning() << "device monitor: udev is not available";
        // Releases whatever was created so far, so that m_monitor is null again and a later
        // start() can retry.
        stop();
        return false;
    }
    // Remember the devices present now, so that their removal can be named.
    if (udev_enumerate* e = udev_enumerate_new(m_udev)) {
        // Receiving is enabled before this scan, so a device that arrives meanwhile is not lost
        // between the two. If both see it, the insert just writes the same key again.
        udev_enumerate_add_match_subsystem(e, "hidraw");
        udev_enumerate_scan_devices(e);
        udev_list_entry* entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e))
        {
            const char* syspath = udev_list_entry_get_name(entry);
            if (udev_device* dev = udev_device_new_from_syspath(m_udev, syspath)) {
                quint16 v = 0, p = 0;
                if (idsOf(dev, &v, &p))
                    m_known.insert(QString::fromLocal8Bit(syspath), (quint32(v) << 16) | p);
                udev_device_unref(dev);
            }
        }
        udev_enumerate_unref(e);
    }
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &DeviceMonitor::onReadable);
    return true;
}

void DeviceMonitor::stop()
{
    // The notifier goes first, since it watches a descriptor that belongs to the monitor. With the
    // pointers reset, a repeated stop() does nothing.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    m_monitor = nullptr;
    if (m_udev)
        udev_unref(m_udev);
    m_udev = nullptr;
    m_known.clear();
}

void DeviceMonitor::onReadable()
{
    if (!m_monitor)
        return;
    // Takes one event per activation. If more are queued, the descriptor stays readable and the
    // notifier fires again.
    udev_device* dev = udev_monitor_receive_device(m_monitor);
    if (!dev)
        return;
    const QString action = QString::fromLatin1(udev_device_get_action(dev));
    const QString syspath = QString::fromLocal8Bit(udev_device_get_syspath(dev));
    const QString node = QString::fromLocal8Bit(udev_device_get_sysname(dev));
    quint16 v = 0, p = 0;
    if (action == QLatin1String("add")) {
        if (idsOf(dev, &v, &p)) {
            m_known.insert(syspath, (quint32(v) << 16) | p);
            emit changed(true, deviceInterfacePath(v, p, node));
        }
    } else if (action == QLatin1String("remove")) {
        // A device whose ids were never recorded is dropped without a signal. A stored 0x5A515654
        // splits back into 0x5A51 and 0x5654.
        const auto it = m_known.constFind(syspath);
        if (it != m_known.constEnd()) {
            v = quint16(it.value() >> 16);
            p = quint16(it.value() & 0xFFFF);
            m_known.remove(syspath);
            emit changed(false, deviceInterfacePath(v, p, node));
        }
    }
    udev_device_unref(dev);
}

} // namespace detail
} // namespace win32
