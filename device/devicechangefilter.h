#pragma once
#include <QAbstractNativeEventFilter>
#include <QPointer>

class MouseDevice;

// Tells the mouse about device-interface arrival and removal: registers for
// the device-change messages of the USB device class on behalf of a window
// and passes the interface path of each to MouseDevice::onDeviceArrived or
// MouseDevice::onDeviceRemoved.
class DeviceChangeFilter : public QAbstractNativeEventFilter
{
public:
    explicit DeviceChangeFilter(MouseDevice* device);
    ~DeviceChangeFilter() override;

    // Registers for the window (its native id) and installs the filter on the
    // application. False when the notifications cannot be had.
    bool start(quintptr window);
    void stop();

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    QPointer<MouseDevice> m_device;
    quintptr m_window = 0;
    void* m_notification = nullptr;
    bool m_installed = false;
};
