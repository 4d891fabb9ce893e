/*
 * Carries out the Ble scanner, controller and service operations by wrapping one Qt Bluetooth
 * object each. Calls go straight down to the wrapped object, and its signals come back up
 * translated into Ble enums, so the QLowEnergy types stay behind the interface. The backend makes
 * the scanner and the controller, a controller that has discovered its services makes the service
 * objects, and a service needs discoverDetails() to have completed before reads, writes and
 * notifications have a characteristic to act on. Each wrapper is the QObject parent of the object
 * it wraps, so deleting the wrapper ends both.
 */
#include "device/bleqt.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QPointer>

namespace Ble {
namespace {

// LE scans end on their own after this long.
constexpr int kDiscoveryTimeoutMs = 5000;

class QtService : public Service
{
public:
    QtService(QLowEnergyService* service, QObject* parent) : Service(parent), m_service(service)
    {
        // createServiceObject() was called without a parent, so the Qt object would outlive this
        // wrapper if it were not adopted here.
        service->setParent(this);
        QObject::connect(service, &QLowEnergyService::stateChanged, this,
                         [this](QLowEnergyService::ServiceState s) { emit stateChanged(mapState(s)); });
        QObject::connect(service, &QLowEnergyService::characteristicChanged, this,
                         [this](const QLowEnergyCharacteristic& c, const QByteArray& v) {
                             emit characteristicChanged(c.uuid(), v);
                         });
        QObject::connect(service, &QLowEnergyService::characteristicRead, this,
                         [this](const QLowEnergyCharacteristic& c, const QByteArray& v) {
                             emit characteristicRead(c.uuid(), v);
                         });
        // Qt emits this for writes with response only; a write without response brings no
        // confirmation.
        QObject::connect(service, &QLowEnergyService::characteristicWritten, this,
                         [this](const QLowEnergyCharacteristic& c, const QByteArray& v) {
                             emit characteristicWritten(c.uuid(), v);
                         });
        // error is both a getter and a signal in this Qt API, so the overload is picked by its
        // argument type. A failed setNotifications() surfaces here as DescriptorWriteError; its
        // success is not signalled.
        QObject::connect(service, QOverload<QLowEnergyService::ServiceError>::of(&QLowEnergyService::error), this,
                         [this](QLowEnergyService::ServiceError e) { emit errorOccurred(mapError(e)); });
    }

    QBluetoothUuid uuid() const override { return m_service->serviceUuid(); }
    State state() const override { return mapState(m_service->state()); }
    void discoverDetails() override { m_service->discoverDetails(); }

    QList<Characteristic> characteristics() const override
    {
        QList<Characteristic> list;
        for (const QLowEnergyCharacteristic& c : m_service->characteristics()) {
            Characteristic out;
            out.uuid = c.uuid();
            // The cast needs no mapping because Qt uses the bits of the GATT declaration, as
            // Ble::Property does: readable and notifying is 0x02 | 0x10 = 0x12. Bits that Property
            // does not name pass through as well.
            out.properties = int(c.properties());
            out.valid = c.isValid();
            out.hasNotificationDescriptor =
                c.descriptor(QBluetoothUuid::ClientCharacteristicConfiguration).isValid();
            list << out;
        }
        return list;
    }

    void writeCharacteristic(const QBluetoothUuid& uuid, const QByteArray& value, bool withResponse) override
    {
        const QLowEnergyCharacteristic c = m_service->characteristic(uuid);
        // The lookup gives an invalid characteristic for an unknown uuid or before the details are
        // discovered; nothing is sent then, and neither characteristicWritten nor errorOccurred
        // follows.
        if (c.isValid())
            m_service->writeCharacteristic(c, value,
                                           withResponse ? QLowEnergyService::WriteWithResponse
                                                        : QLowEnergyService::WriteWithoutResponse);
    }

    void readCharacteristic(const QBluetoothUuid& uuid) override
    {
        const QLowEnergyCharacteristic c = m_service->characteristic(uuid);
        if (c.isValid())
            m_service->readCharacteristic(c);
    }

    void setNotifications(const QBluetoothUuid& uuid, bool on) override
    {
        // An unknown characteristic has no valid descriptor either, so the one check below covers
        // both lookups. The value is a 16-bit field sent low byte first, hence 01 00 for 0x0001.
        const QLowEnergyDescriptor d =
            m_service->characteristic(uuid).descriptor(QBluetoothUuid::ClientCharacteristicConfiguration);
        if (d.isValid())
            m_service->writeDescriptor(d, on ? QByteArray::fromHex("0100") : QByteArray::fromHex("0000"));
    }

private:
    static State mapState(QLowEnergyService::ServiceState s)
    {
        switch (s) {
        case QLowEnergyService::DiscoveryRequired: return RemoteService;
        case QLowEnergyService::DiscoveringServices: return DiscoveringDetails;
        case QLowEnergyService::ServiceDiscovered: return DetailsDiscovered;
        // LocalService, the state of a service this host offers itself, ends up here along with
        // InvalidService.
        default: return Invalid;
        }
    }

    static Error mapError(QLowEnergyService::ServiceError e)
    {
        switch (e) {
        case QLowEnergyService::NoError: return NoError;
        case QLowEnergyService::OperationError: return OperationError;
        case QLowEnergyService::CharacteristicWriteError: return CharacteristicWriteError;
        case QLowEnergyService::DescriptorWriteError: return DescriptorWriteError;
        case QLowEnergyService::CharacteristicReadError: return CharacteristicReadError;
        case QLowEnergyService::DescriptorReadError: return DescriptorReadError;
        default: return UnknownError;
        }
    }

    QLowEnergyService* m_service;
};

class QtController : public Controller
{
public:
    QtController(const QBluetoothDeviceInfo& device, QObject* parent)
        : Controller(parent), m_controller(QLowEnergyController::createCentral(device, this))
    {
        QObject::connect(m_controller, &QLowEnergyController::connected, this, &Controller::connected);
        QObject::connect(m_controller, &QLowEnergyController::disconnected, this, &Controller::disconnected);
        QObject::connect(m_controller, &QLowEnergyController::serviceDiscovered, this,
                         &Controller::serviceDiscovered);
        QObject::connect(m_controller, &QLowEnergyController::discoveryFinished, this,
                         &Controller::discoveryFinished);
        QObject::connect(m_controller, QOverload<QLowEnergyController::Error>::of(&QLowEnergyController::error),
                         this, [this](QLowEnergyController::Error e) {
                             // The number is passed on unchanged, so Ble::Controller::Error must
                             // list its values in the order of QLowEnergyController::Error:
                             // ConnectionError is 5 in both. A value added or moved on one side
                             // alone would turn errors into different ones.
                             emit errorOccurred(Error(int(e)), m_controller->errorString());
                         });
    }

    void connectToDevice() override { m_controller->connectToDevice(); }
    void disconnectFromDevice() override { m_controller->disconnectFromDevice(); }
    void discoverServices() override { m_controller->discoverServices(); }
    QList<QBluetoothUuid> services() const override { return m_controller->services(); }
    QString remoteName() const override { return m_controller->remoteName(); }
    QBluetoothAddress remoteAddress() const override { return m_controller->remoteAddress(); }

    Service* createService(const QBluetoothUuid& uuid) override
    {
        // Qt gives null for a uuid the controller has not discovered, so callers must check the
        // result. The new wrapper is a child of this controller and goes away with it.
        QLowEnergyService* s = m_controller->createServiceObject(uuid);
        return s ? new QtService(s, this) : nullptr;
    }

private:
    QLowEnergyController* m_controller;
};

class QtScanner : public Scanner
{
public:
    explicit QtScanner(QObject* parent) : Scanner(parent), m_agent(new QBluetoothDeviceDiscoveryAgent(this))
    {
        m_agent->setLowEnergyDiscoveryTimeout(kDiscoveryTimeoutMs);
        QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                         &Scanner::deviceDiscovered);
        // stop() makes the agent emit canceled(), which is not connected, so finished() marks a
        // scan that ran its full time.
        QObject::connect(m_agent, &QBluetoothDeviceDiscoveryAgent::finished, this, &Scanner::finished);
        QObject::connect(
            m_agent, QOverload<QBluetoothDeviceDiscoveryAgent::Error>::of(&QBluetoothDeviceDiscoveryAgent::error),
            this, [this](QBluetoothDeviceDiscoveryAgent::Error e) {
                emit errorOccurred(e == QBluetoothDeviceDiscoveryAgent::PoweredOffError  ? PoweredOffError
                                   : e == QBluetoothDeviceDiscoveryAgent::InputOutputError ? InputOutputError
                                                                                           : UnknownError);
            });
    }

    bool isActive() const override { return m_agent->isActive(); }
    // Without the argument the agent may run a classic inquiry too, which the low energy timeout
    // does not limit.
    void start() override { m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod); }
    void stop() override
    {
        if (m_agent->isActive())
            m_agent->stop();
    }

private:
    QBluetoothDeviceDiscoveryAgent* m_agent;
};

} // namespace

bool QtBackend::isAvailable() const
{
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

bool QtBackend::isPoweredOn() const
{
    // Default-constructed, this is the host's default adapter, looked up anew on each call. With
    // no adapter it is invalid and the answer is false; connectable and discoverable modes both
    // count as powered on.
    QBluetoothLocalDevice local;
    return local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

Scanner* QtBackend::createScanner(QObject* parent)
{
    return new QtScanner(parent);
}

Controller* QtBackend::createController(const QBluetoothDeviceInfo& device, QObject* parent)
{
    return new QtController(device, parent);
}

} // namespace Ble
