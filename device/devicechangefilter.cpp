/*
 * Registers a window for USB device-interface notifications and picks them out of the
 * application's native messages, handing each interface path to the mouse. start() drops an
 * earlier registration before making a new one, and stop() undoes both the registration and the
 * filter.
 */
#include "device/devicechangefilter.h"

#include "device/mousedevice.h"
#include "platform/win32/win32.h"

#include <QCoreApplication>
#include <QDebug>

DeviceChangeFilter::DeviceChangeFilter(MouseDevice* device) : m_device(device) {}

DeviceChangeFilter::~DeviceChangeFilter()
{
    stop();
}

bool DeviceChangeFilter::start(quintptr window)
{
    stop();
    m_window = window;
    DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = GUID_DEVINTERFACE_USB_DEVICE;
    m_notification = RegisterDeviceNotificationW(reinterpret_cast<HWND>(window), &filter,
                                                 DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!m_notification) {
        qWarning() << "RegisterDeviceNotification failed:" << GetLastError();
        return false;
    }
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installNativeEventFilter(this);
        m_installed = true;
    }
    return true;
}

void DeviceChangeFilter::stop()
{
    if (m_notification) {
        UnregisterDeviceNotification(m_notification);
        m_notification = nullptr;
    }
    if (m_installed) {
        // The application object may already be gone at exit, and then there is nothing to remove
        // the filter from.
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        m_installed = false;
    }
}

bool DeviceChangeFilter::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (eventType != "windows_generic_MSG" || !message || !m_device)
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // The filter sees the messages of other windows too, so the handle is compared with the one
    // given to start().
    if (msg->message != WM_DEVICECHANGE || reinterpret_cast<quintptr>(msg->hwnd) != m_window)
        return false;
    if (msg->wParam != DBT_DEVICEARRIVAL && msg->wParam != DBT_DEVICEREMOVECOMPLETE)
        return false;
    // The device type sits in the leading fields that all DEV_BROADCAST structures share, so it
    // can be read before the type is known; dbcc_name only after the check.
    const auto* header = reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(msg->lParam);
    if (!header || header->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE)
        return false;
    const QString path = QString::fromUtf16(header->dbcc_name);
    if (msg->wParam == DBT_DEVICEARRIVAL)
        m_device->onDeviceArrived(path);
    else
        m_device->onDeviceRemoved(path);
    // False even for a handled message, so that Qt and the window still receive it.
    return false;
}
