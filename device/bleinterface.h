#pragma once
#include <QBluetoothDeviceInfo>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>

class MouseDevice;

// The Bluetooth LE transport of the mouse. This build has no Bluetooth LE
// link yet: the transport is unavailable, its scan finds no device and its
// commands go nowhere (they are logged), so the mouse is reached through the
// USB receiver only.
class BLEInterface : public QObject
{
    Q_OBJECT
public:
    // Created on first use as a child of the given device.
    static BLEInterface* instance(MouseDevice* parent);
    ~BLEInterface() override;

    // False while Bluetooth LE cannot be used; the presence search then never
    // chooses it.
    bool isAvailable() const { return false; }

    void scanDevices();
    void bluetoothc_sendcmd(int cmdtype);
    void bluetooth_setdpi(int dpi);
    void bluetooth_setwheel(int value);
    void writeCommand(const QByteArray& value);
    void disconnectDevice();
    void stop();

    QList<QBluetoothDeviceInfo> candidates() const { return m_candidates; }
    bool isReady() const { return m_ready; }

signals:
    void dataReceived(QByteArray data);
    void sendmacstr();
    void connectbluettoothonoff();
    void connectedChanged(bool connected);

private:
    explicit BLEInterface(QObject* parent);

    QList<QBluetoothDeviceInfo> m_candidates;
    bool m_ready = false;
    int m_lastCommand = -1;
};
