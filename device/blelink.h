#pragma once
#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

// The few Bluetooth LE operations the mouse's transport needs, as small
// interfaces: a scanner, a central controller per connection attempt and a
// service object per GATT service. BLEInterface drives only these, so the
// same link logic runs over Qt Bluetooth (bleqt.h) and over a scripted
// peripheral in tests.
namespace Ble {

// GATT characteristic properties (the bits of the characteristic declaration).
enum Property : int {
    PropRead = 0x02,
    PropWriteNoResponse = 0x04,
    PropWrite = 0x08,
    PropNotify = 0x10,
};

// A snapshot of one characteristic as its service reports it.
struct Characteristic
{
    QBluetoothUuid uuid;
    int properties = 0;
    bool valid = false;
    // A client characteristic configuration descriptor (0x2902) exists.
    bool hasNotificationDescriptor = false;
};

class Service : public QObject
{
    Q_OBJECT
public:
    enum State { RemoteService, DiscoveringDetails, DetailsDiscovered, Invalid };
    enum Error { NoError, OperationError, CharacteristicWriteError, DescriptorWriteError,
                 CharacteristicReadError, DescriptorReadError, UnknownError };

    using QObject::QObject;

    virtual QBluetoothUuid uuid() const = 0;
    virtual State state() const = 0;
    // Asks for the characteristics; stateChanged(DetailsDiscovered) follows.
    virtual void discoverDetails() = 0;
    virtual QList<Characteristic> characteristics() const = 0;
    virtual void writeCharacteristic(const QBluetoothUuid& characteristic, const QByteArray& value,
                                     bool withResponse) = 0;
    virtual void readCharacteristic(const QBluetoothUuid& characteristic) = 0;
    // Writes 01 00 (on) or 00 00 (off) to the characteristic's 0x2902 descriptor.
    virtual void setNotifications(const QBluetoothUuid& characteristic, bool on) = 0;

signals:
    void stateChanged(Ble::Service::State state);
    // A notification: a value the peripheral pushed.
    void characteristicChanged(const QBluetoothUuid& characteristic, const QByteArray& value);
    // The answer to readCharacteristic.
    void characteristicRead(const QBluetoothUuid& characteristic, const QByteArray& value);
    void characteristicWritten(const QBluetoothUuid& characteristic, const QByteArray& value);
    void errorOccurred(Ble::Service::Error error);
};

class Controller : public QObject
{
    Q_OBJECT
public:
    enum Error { NoError, UnknownError, UnknownRemoteDeviceError, NetworkError, InvalidBluetoothAdapterError,
                 ConnectionError, AdvertisingError, RemoteHostClosedError, AuthorizationError };

    using QObject::QObject;

    virtual void connectToDevice() = 0;
    virtual void disconnectFromDevice() = 0;
    virtual void discoverServices() = 0;
    virtual QList<QBluetoothUuid> services() const = 0;
    // A service object for one of services(), owned by the controller.
    virtual Service* createService(const QBluetoothUuid& uuid) = 0;
    virtual QString remoteName() const = 0;
    virtual QBluetoothAddress remoteAddress() const = 0;

signals:
    void connected();
    void disconnected();
    void serviceDiscovered(const QBluetoothUuid& uuid);
    void discoveryFinished();
    void errorOccurred(Ble::Controller::Error error, const QString& text);
};

class Scanner : public QObject
{
    Q_OBJECT
public:
    enum Error { NoError, PoweredOffError, InputOutputError, UnknownError };

    using QObject::QObject;

    virtual bool isActive() const = 0;
    virtual void start() = 0;
    virtual void stop() = 0;

signals:
    void deviceDiscovered(const QBluetoothDeviceInfo& info);
    void finished();
    void errorOccurred(Ble::Scanner::Error error);
};

// Makes the objects above. One backend per BLEInterface.
class Backend
{
public:
    virtual ~Backend() = default;
    // False without a Bluetooth adapter (or without the Bluetooth daemon).
    virtual bool isAvailable() const = 0;
    virtual bool isPoweredOn() const = 0;
    virtual Scanner* createScanner(QObject* parent) = 0;
    virtual Controller* createController(const QBluetoothDeviceInfo& device, QObject* parent) = 0;
};

} // namespace Ble

Q_DECLARE_METATYPE(Ble::Service::State)
Q_DECLARE_METATYPE(Ble::Service::Error)
Q_DECLARE_METATYPE(Ble::Controller::Error)
Q_DECLARE_METATYPE(Ble::Scanner::Error)
