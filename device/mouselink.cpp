/*
 * Sends each command over the transport that the stored kind selects and passes the frames of both
 * transports on through one signal. Opening or closing the receiver here leaves the kind as it
 * was, so the caller must call setKind after a successful open before commands take the receiver
 * branch. The receiver side is a singleton; the Bluetooth LE object sits in a QPointer and is
 * tested before each use.
 */
#include "device/mouselink.h"

#include "device/bleinterface.h"
#include "device/hidinterface.h"

#include <QDebug>

namespace {
// Commands of the frame protocol.
constexpr int kStopRecording = 0;
constexpr int kStartRecording = 1;
constexpr int kInfo = 2;
constexpr int kReceiverBattery = 3;
constexpr int kBleBattery = 4;
} // namespace

MouseLink::MouseLink(BLEInterface* ble, QObject* parent) : QObject(parent), m_ble(ble)
{
    // Both frame connections chain signal to signal without looking at the kind, so frames are
    // forwarded even from a transport that is not in use.
    if (m_ble)
        QObject::connect(m_ble, &BLEInterface::dataReceived, this, &MouseLink::frameReceived);
    QObject::connect(HidInterface::instance(), &HidInterface::onData, this, &MouseLink::frameReceived);
    QObject::connect(HidInterface::instance(), &HidInterface::receiverLost, this, &MouseLink::receiverLost);
}

int MouseLink::findDevice(const QString& vendorId, const QString& productId)
{
    return HidInterface::instance()->findDevice(vendorId, productId);
}

bool MouseLink::openReceiver(const QString& vendorId, const QString& productId)
{
    return HidInterface::instance()->connectDevice(vendorId, productId) == 1;
}

void MouseLink::closeReceiver()
{
    if (m_kind == Receiver) {
        qDebug() << "关闭设备，发出信号1";
        HidInterface::instance()->disconnectDevice();
    }
}

void MouseLink::queryInfo()
{
    if (m_kind == Receiver)
        HidInterface::instance()->sendCmd(kInfo);
    else if (m_kind == BluetoothLe && m_ble)
        m_ble->bluetoothc_sendcmd(kInfo);
}

void MouseLink::queryBattery(bool oldFirmware)
{
    // The battery command differs by transport, 3 or 4; with oldFirmware both send 2, as queryInfo
    // does.
    if (m_kind == Receiver) {
        const int written = HidInterface::instance()->sendCmd(oldFirmware ? kInfo : kReceiverBattery);
        qDebug() << "写入成功：" << written;
    } else if (m_kind == BluetoothLe && m_ble) {
        m_ble->bluetoothc_sendcmd(oldFirmware ? kInfo : kBleBattery);
    }
}

void MouseLink::sendRecording(bool on)
{
    const int command = on ? kStartRecording : kStopRecording;
    if (m_kind == Receiver) {
        qDebug() << (on ? " startRecord hid" : " stopRecord hid");
        HidInterface::instance()->sendCmd(command);
    } else {
        // Kind None lands here as well, unlike in the queries, which then send nothing.
        qDebug() << (on ? "startRecord ble" : "stopRecord ble");
        if (m_ble)
            m_ble->bluetoothc_sendcmd(command);
    }
}

// Takes one member function per transport and calls the one matching the kind: setDpi(800) ends in
// HidInterface::setDpi(800) or BLEInterface::bluetooth_setdpi(800).
void MouseLink::sendSetting(int (HidInterface::*overReceiver)(int), void (BLEInterface::*overBle)(int), int value)
{
    if (m_kind == Receiver) {
        qDebug() << "写入成功：" << (HidInterface::instance()->*overReceiver)(value);
        return;
    }
    if (m_kind == BluetoothLe && m_ble)
        (m_ble->*overBle)(value);
    qDebug() << "写入成功：";
}

void MouseLink::setDpi(int dpi)
{
    sendSetting(&HidInterface::setDpi, &BLEInterface::bluetooth_setdpi, dpi);
}

void MouseLink::setWheel(int value)
{
    sendSetting(&HidInterface::setWheel, &BLEInterface::bluetooth_setwheel, value);
}
