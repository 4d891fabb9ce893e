#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class BLEInterface;
class HidInterface;

// The one way between the mouse device and its transports. Commands go over
// the link in use, by connection kind: 1 the USB receiver (HidInterface), 2
// Bluetooth LE (BLEInterface), 0 none. The frames of every transport come out
// of frameReceived. A further transport plugs in here and nowhere else.
class MouseLink : public QObject
{
    Q_OBJECT
public:
    enum Kind { None = 0, Receiver = 1, BluetoothLe = 2 };

    // ble may be null (no Bluetooth LE transport).
    explicit MouseLink(BLEInterface* ble, QObject* parent = nullptr);

    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    BLEInterface* ble() const { return m_ble; }

    // Presence search of the mouse: 1 when it is present as a Bluetooth
    // device. Safe to run on a pool thread.
    static int findDevice(const QString& vendorId, const QString& productId);
    // Opens the USB receiver; true on success. The kind is left to the caller.
    bool openReceiver(const QString& vendorId, const QString& productId);
    // Closes the receiver when it is the link in use; a Bluetooth LE link is
    // left as it is.
    void closeReceiver();

    // Information query; nothing without a link.
    void queryInfo();
    // Battery query over the link in use; firmware "A1.0" takes the
    // information command instead.
    void queryBattery(bool oldFirmware);
    // Recording on or off: over the receiver for kind 1, else Bluetooth LE.
    void sendRecording(bool on);
    // Settings; the mouse's answer stores them.
    void setDpi(int dpi);
    void setWheel(int value);

signals:
    // A frame from any transport.
    void frameReceived(QByteArray frame);
    // The USB receiver cannot be read any more (pulled out) and was closed.
    void receiverLost();

private:
    void sendSetting(int (HidInterface::*overReceiver)(int), void (BLEInterface::*overBle)(int),
                     int value);

    int m_kind = None;
    QPointer<BLEInterface> m_ble;
};
