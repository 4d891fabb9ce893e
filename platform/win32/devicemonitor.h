#pragma once
// Internal: arrival and removal of hidraw devices through a libudev monitor,
// reported with the interface path of win32::deviceInterfacePath.
#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;
struct udev;
struct udev_monitor;
struct udev_device;

namespace win32 {
namespace detail {

// "0003:00005A51:00005654" (bus, vendor, product of a HID device) into its
// ids; false when the text is not of that form.
bool parseHidId(const QString& hidId, quint16* vendorId, quint16* productId);

class DeviceMonitor : public QObject
{
    Q_OBJECT
public:
    DeviceMonitor();
    ~DeviceMonitor() override;
    bool start();
    void stop();

signals:
    void changed(bool arrival, const QString& path);

private:
    void onReadable();
    bool idsOf(udev_device* dev, quint16* vendorId, quint16* productId);

    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    // syspath -> (vendor << 16 | product), for removals whose parents are gone.
    QHash<QString, quint32> m_known;
};

} // namespace detail
} // namespace win32
