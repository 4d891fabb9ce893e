#pragma once
// A scripted Bluetooth LE mouse behind the transport's Ble interfaces: the
// scanner "finds" the configured peripherals, a controller connects (or not,
// as scripted), the peripheral offers the data service ae40 and the command
// service ae50, answers command frames with notified response frames and,
// on start recording, notifies audio frames of four mSBC sub-frames encoded
// with libsbc (a speech-like signal, as the fake receiver sends).
//
// Every signal of the fake objects is delivered from the event loop, as the
// real stack delivers them, never from inside the call that caused it.
#include "device/blelink.h"

#include <QBluetoothAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>

namespace fakeble {

class FakeController;
class FakeService;

// Characteristics of the fake mouse.
QBluetoothUuid dataNotifyUuid();    // in ae40: read, notify
QBluetoothUuid commandWriteUuid();  // in ae50: properties as configured
QBluetoothUuid commandNotifyUuid(); // in ae50: notify

struct Peripheral
{
    QString name = QStringLiteral("ZE08 - 02");
    QBluetoothAddress address = QBluetoothAddress(QStringLiteral("C0:11:22:33:44:55"));
    bool lowEnergy = true;
    bool advertisesService = true;  // ae40 in the advertisement
    enum Connect { Connects, NeverConnects, FailsToConnect };
    Connect connect = Connects;
    bool answersServiceDiscovery = true;
    bool dataService = true;
    bool commandService = true;
    bool detailsKnown = false;      // services start with their details unknown
    int commandWriteProperties = Ble::PropWrite | Ble::PropWriteNoResponse;
    int linkModel = 2;
    int battery = 80;
    QByteArray serial = QByteArray::fromHex("a1b2c3d4e5f6");
    int audioFramesPerRecording = 0; // audio frames notified at start recording
};

struct Write
{
    QBluetoothUuid characteristic;
    QByteArray value;
    bool withResponse = false;
};

// The radio neighbourhood and what the transport did in it.
class World : public QObject
{
    Q_OBJECT
public:
    World();
    ~World() override;

    // A backend over this world for one BLEInterface (which owns it).
    std::unique_ptr<Ble::Backend> backend();

    // Configuration.
    bool available = true;
    bool poweredOn = true;
    QList<Peripheral> peripherals;
    bool failCommandWrites = false;  // writes end in CharacteristicWriteError

    // Observations.
    int scansStarted = 0;
    int controllersCreated = 0;
    int controllersAlive = 0;
    QList<Write> writes;             // every command characteristic write
    QList<QPair<QBluetoothUuid, bool>> notificationSwitches;
    int reads = 0;
    bool recording = false;
    // Notified values ever sent (responses and audio).
    int notified = 0;

    // The peripheral drops the current link (out of range, switched off).
    void dropLink();
    // The connected controller, if any.
    FakeController* connectedController() const { return m_connected; }

    // One Bluetooth LE audio frame: 9D and four sub-frames of 61 bytes.
    QByteArray audioFrame();

    // Used by the fake objects.
    void setConnected(FakeController* c) { m_connected = c; }
    void handleCommand(FakeService* commandService, const Peripheral& peripheral, const QByteArray& frame);
    void notifyData(const QByteArray& value);

private:
    struct Encoder;
    std::unique_ptr<Encoder> m_encoder;
    QPointer<FakeController> m_connected;
};

class FakeService : public Ble::Service
{
    Q_OBJECT
public:
    FakeService(World* world, const Peripheral& peripheral, const QBluetoothUuid& uuid, QObject* parent);

    QBluetoothUuid uuid() const override { return m_uuid; }
    State state() const override { return m_state; }
    void discoverDetails() override;
    QList<Ble::Characteristic> characteristics() const override;
    void writeCharacteristic(const QBluetoothUuid& characteristic, const QByteArray& value,
                             bool withResponse) override;
    void readCharacteristic(const QBluetoothUuid& characteristic) override;
    void setNotifications(const QBluetoothUuid& characteristic, bool on) override;

    // Sends a notification when the characteristic's notifications are on.
    bool notify(const QBluetoothUuid& characteristic, const QByteArray& value);

private:
    World* m_world;
    Peripheral m_peripheral;
    QBluetoothUuid m_uuid;
    State m_state;
    QSet<QBluetoothUuid> m_notifying;
    QByteArray m_lastValue;
};

class FakeController : public Ble::Controller
{
    Q_OBJECT
public:
    FakeController(World* world, const QBluetoothDeviceInfo& device, QObject* parent);
    ~FakeController() override;

    void connectToDevice() override;
    void disconnectFromDevice() override;
    void discoverServices() override;
    QList<QBluetoothUuid> services() const override { return m_services; }
    Ble::Service* createService(const QBluetoothUuid& uuid) override;
    QString remoteName() const override { return m_peripheral.name; }
    QBluetoothAddress remoteAddress() const override { return m_peripheral.address; }

    bool isConnected() const { return m_connected; }
    FakeService* service(const QBluetoothUuid& uuid) const;
    // The link drops from the peripheral's side.
    void drop();

private:
    World* m_world;
    Peripheral m_peripheral;
    bool m_connected = false;
    QList<QBluetoothUuid> m_services;
    QList<QPointer<FakeService>> m_serviceObjects;
};

} // namespace fakeble
