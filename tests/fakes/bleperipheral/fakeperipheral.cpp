/*
 * Simulates a Bluetooth Low Energy stack and its peripherals in memory, so that client code can
 * scan, connect and exchange data without a radio. The World holds the peripherals, the counters
 * and the connected controller, and its backend hands out scanners and controllers that point back
 * to it. A client scans, connects, discovers services, creates them and writes to the command
 * characteristic; the World then answers with notifications through the same service. Results of
 * client calls are posted to the event loop, so a test has to let it run between steps.
 */
#include "tests/fakes/bleperipheral/fakeperipheral.h"

#include "device/bleinterface.h"
#include "tests/fakes/receiver/fakereceiver.h"

#include <QTimer>

#include <sbc/sbc.h>

namespace fakeble {

// This and the next two are 16-bit ids set into the Bluetooth base UUID: ae42 here, then ae51 and
// ae52.
QBluetoothUuid dataNotifyUuid()
{
    return QBluetoothUuid(QStringLiteral("{0000ae42-0000-1000-8000-00805f9b34fb}"));
}

QBluetoothUuid commandWriteUuid()
{
    return QBluetoothUuid(QStringLiteral("{0000ae51-0000-1000-8000-00805f9b34fb}"));
}

QBluetoothUuid commandNotifyUuid()
{
    return QBluetoothUuid(QStringLiteral("{0000ae52-0000-1000-8000-00805f9b34fb}"));
}

namespace {

// Runs f from the event loop while the context object lives.
template <typename F>
void later(QObject* context, F f)
{
    // Whoever starts an operation gets its result signal only after the call has returned, and so
    // may connect to the signal after making the call.
    QTimer::singleShot(0, context, f);
}

// Reports each of the world's peripherals once per start and then finishes.
class FakeScanner : public Ble::Scanner
{
public:
    FakeScanner(World* world, QObject* parent) : Ble::Scanner(parent), m_world(world) {}

    bool isActive() const override { return m_active; }
    void start() override
    {
        ++m_world->scansStarted;
        m_active = true;
        later(this, [this] {
            for (const Peripheral& p : m_world->peripherals) {
                // Checked on each round because a slot of deviceDiscovered may call stop(). The
                // loop walks the world's own list, so such a slot must not add or remove
                // peripherals.
                if (!m_active)
                    return;
                QBluetoothDeviceInfo info(p.address, p.name, 0);
                info.setCoreConfigurations(p.lowEnergy ? QBluetoothDeviceInfo::LowEnergyCoreConfiguration
                                                       : QBluetoothDeviceInfo::BaseRateCoreConfiguration);
                // Without this the device info lists no services, and a client has only the name,
                // the address and the configuration to go by.
                if (p.advertisesService)
                    info.setServiceUuids(QVector<QBluetoothUuid>{BLEInterface::dataServiceUuid()});
                emit deviceDiscovered(info);
            }
            if (m_active) {
                // Cleared before the signal, so a slot of finished() sees an inactive scanner and
                // may start it again. After stop() there is no finished() at all.
                m_active = false;
                emit finished();
            }
        });
    }
    void stop() override { m_active = false; }

private:
    World* m_world;
    bool m_active = false;
};

// Hands out scanners and controllers for one World. It reports unavailable and powered off once
// the World is gone, while creating a scanner or controller needs a living World.
class FakeBackend : public Ble::Backend
{
public:
    explicit FakeBackend(World* world) : m_world(world) {}
    bool isAvailable() const override { return m_world && m_world->available; }
    bool isPoweredOn() const override { return m_world && m_world->poweredOn; }
    Ble::Scanner* createScanner(QObject* parent) override { return new FakeScanner(m_world, parent); }
    Ble::Controller* createController(const QBluetoothDeviceInfo& device, QObject* parent) override
    {
        return new FakeController(m_world, device, parent);
    }

private:
    QPointer<World> m_world;
};

} // namespace

// --------------------------------------------------------------------- World

struct World::Encoder
{
    // Codec state and counters carried from one audio frame to the next, so that successive frames
    // form one continuous stream.
    sbc_t sbc;
    long sample = 0;
    int sequence = 0;
    Encoder()
    {
        sbc_init_msbc(&sbc, 0);
        // States the byte order of the PCM input, which is passed as plain qint16 memory.
        sbc.endian = SBC_LE;
    }
    ~Encoder() { sbc_finish(&sbc); }
};

World::World() : m_encoder(new Encoder) {}
World::~World() = default;

std::unique_ptr<Ble::Backend> World::backend()
{
    return std::make_unique<FakeBackend>(this);
}

// Builds one data notification with four mSBC packets of 120 samples each. A packet has 2 leading
// bytes, 57 encoded bytes and 2 trailing ones, 61 in all, so the frame is 1 + 4 * 61 = 245 bytes.
QByteArray World::audioFrame()
{
    static const char h2[] = {0x08, 0x38, char(0xC8), char(0xF8)};
    QByteArray frame(1, char(0x9D));
    for (int i = 0; i < 4; ++i) {
        qint16 pcm[120];
        // The sample counter is never reset here, so the signal runs on across packets and frames.
        for (int s = 0; s < 120; ++s)
            pcm[s] = fakereceiver::speechLikeSample(m_encoder->sample++);
        char msbc[57] = {};
        ssize_t written = 0;
        sbc_encode(&m_encoder->sbc, pcm, sizeof pcm, msbc, sizeof msbc, &written);
        // The sequence steps through the four h2 values. With four packets to a frame, each frame
        // starts again at the first.
        frame.append(char(1)).append(h2[m_encoder->sequence++ % 4]);
        frame.append(msbc, 57).append(char(0)).append(char(0x55));
    }
    return frame;
}

// Ends the current connection from the peripheral's side; without one it does nothing.
void World::dropLink()
{
    if (m_connected)
        m_connected->drop();
}

void World::notifyData(const QByteArray& value)
{
    if (!m_connected)
        return;
    // The value gets through only if the client has created the data service object and switched
    // its notifications on. notified counts only values that did.
    if (FakeService* data = m_connected->service(BLEInterface::dataServiceUuid())) {
        if (data->notify(dataNotifyUuid(), value))
            ++notified;
    }
}

// Answers one command frame: three fixed bytes, one that is not looked at, the command code at
// index 4 and its argument from index 5. The minimum of 6 bytes guarantees that the first argument
// byte exists. Anything else is ignored without an answer.
void World::handleCommand(FakeService* commandService, const Peripheral& p, const QByteArray& frame)
{
    if (frame.size() < 6 || frame.left(3) != QByteArray::fromHex("9da55a"))
        return;
    QByteArray answer;
    switch (quint8(frame[4])) {
    case 0x01: {  // information, long form
        answer = QByteArray::fromHex("a55a145406");
        // With a serial of at least six bytes the answer is 5 + 6 + 7 + 2 = 20 bytes long; a
        // shorter serial is not padded.
        answer.append(p.serial.left(6));
        answer.append(QByteArray(7, '\0'));
        answer.append(char(p.linkModel)).append(char(0xFF));
        break;
    }
    case 0x0A:  // battery level
        answer = QByteArray::fromHex("a55a05540f");
        answer.append(char(p.battery));
        break;
    case 0x04:  // resolution: echoes the new value
        answer = QByteArray::fromHex("a55a065404") + frame.mid(5, 2);
        break;
    case 0x02:
        answer = QByteArray::fromHex("a55a055402") + frame.mid(5, 1);
        break;
    case 0x03:
        recording = frame[5] == char(1);
        if (recording) {
            // Copied because p may belong to a service that is gone when the lambda runs.
            const int frames = p.audioFramesPerRecording;
            later(this, [this, frames] {
                // recording is tested before each frame, since a slot that receives one may stop
                // the recording or disconnect.
                for (int i = 0; i < frames && recording; ++i)
                    notifyData(audioFrame());
            });
        }
        // Starting or stopping a recording gets no answer on the command characteristic; the audio
        // frames are the only reaction.
        return;
    default:
        return;
    }
    // The client may delete the service before the answer is due, and the answer is then dropped.
    QPointer<FakeService> s = commandService;
    later(this, [this, s, answer] {
        if (s && s->notify(commandNotifyUuid(), answer))
            ++notified;
    });
}

// --------------------------------------------------------------- FakeService

FakeService::FakeService(World* world, const Peripheral& peripheral, const QBluetoothUuid& uuid, QObject* parent)
    : Ble::Service(parent), m_world(world), m_peripheral(peripheral), m_uuid(uuid),
      m_state(peripheral.detailsKnown ? DetailsDiscovered : RemoteService)
{
}

// The intermediate state is set without a signal; stateChanged comes once, when the details are
// there.
void FakeService::discoverDetails()
{
    m_state = DiscoveringDetails;
    later(this, [this] {
        m_state = DetailsDiscovered;
        emit stateChanged(m_state);
    });
}

QList<Ble::Characteristic> FakeService::characteristics() const
{
    // A client sees no characteristics before the details are discovered, unless the peripheral's
    // detailsKnown made the service start in that state.
    if (m_state != DetailsDiscovered)
        return {};
    if (m_uuid == BLEInterface::dataServiceUuid())
        return {{dataNotifyUuid(), Ble::PropRead | Ble::PropNotify, true, true}};
    return {{commandWriteUuid(), m_peripheral.commandWriteProperties, true, false},
            {commandNotifyUuid(), Ble::PropNotify, true, true}};
}

void FakeService::writeCharacteristic(const QBluetoothUuid& characteristic, const QByteArray& value,
                                      bool withResponse)
{
    // Each write is logged first, including those that are refused or fail below.
    m_world->writes.append({characteristic, value, withResponse});
    if (characteristic != commandWriteUuid())
        return;
    // This failure is reported for writes without response as well.
    if (m_world->failCommandWrites) {
        later(this, [this] { emit errorOccurred(CharacteristicWriteError); });
        return;
    }
    // The peripheral takes only the kind of write the characteristic offers.
    const int needed = withResponse ? Ble::PropWrite : Ble::PropWriteNoResponse;
    if (!(m_peripheral.commandWriteProperties & needed)) {
        // A kind of write that is not offered fails with an error if a response was asked for, and
        // is otherwise lost silently. If only PropWriteNoResponse is offered, a write with
        // response gives an error and never reaches handleCommand.
        if (withResponse)
            later(this, [this] { emit errorOccurred(CharacteristicWriteError); });
        return;
    }
    // The confirmation is scheduled before the command is handled, and so ahead of any answer to
    // it.
    if (withResponse)
        later(this, [this, characteristic, value] { emit characteristicWritten(characteristic, value); });
    m_world->handleCommand(this, m_peripheral, value);
}

void FakeService::readCharacteristic(const QBluetoothUuid& characteristic)
{
    ++m_world->reads;
    // Yields the value last passed to notify on this service, whichever characteristic that was
    // for. It is looked up when the signal is sent, not when the read is requested.
    later(this, [this, characteristic] { emit characteristicRead(characteristic, m_lastValue); });
}

void FakeService::setNotifications(const QBluetoothUuid& characteristic, bool on)
{
    m_world->notificationSwitches.append({characteristic, on});
    if (on)
        m_notifying.insert(characteristic);
    else
        m_notifying.remove(characteristic);
}

// Delivers a value if the client has switched notifications on for the characteristic, and returns
// whether it did. The slots run before it returns.
bool FakeService::notify(const QBluetoothUuid& characteristic, const QByteArray& value)
{
    // Kept even when nobody is notified, so that a later read still returns it.
    m_lastValue = value;
    if (!m_notifying.contains(characteristic))
        return false;
    emit characteristicChanged(characteristic, value);
    return true;
}

// ------------------------------------------------------------ FakeController

FakeController::FakeController(World* world, const QBluetoothDeviceInfo& device, QObject* parent)
    : Ble::Controller(parent), m_world(world)
{
    ++m_world->controllersCreated;
    ++m_world->controllersAlive;
    // Keeps a copy of the peripheral with this address, so later changes to the world's list do
    // not reach this controller. If several share the address the last one counts; if none
    // matches, the default values stay.
    for (const Peripheral& p : qAsConst(world->peripherals)) {
        if (p.address == device.address())
            m_peripheral = p;
    }
}

FakeController::~FakeController()
{
    --m_world->controllersAlive;
    // The world must not keep a pointer to a dead controller. Another controller that has
    // connected since is left in place.
    if (m_world->connectedController() == this)
        m_world->setConnected(nullptr);
}

// Follows the peripheral's connect setting: success, an error, or no signal at all, which leaves
// the client to its own timeout.
void FakeController::connectToDevice()
{
    switch (m_peripheral.connect) {
    case Peripheral::Connects:
        later(this, [this] {
            // The state is complete before connected() goes out, so a slot can already rely on the
            // link.
            m_connected = true;
            m_world->setConnected(this);
            emit connected();
        });
        break;
    case Peripheral::NeverConnects:
        break;
    case Peripheral::FailsToConnect:
        later(this, [this] { emit errorOccurred(ConnectionError, QStringLiteral("connection refused")); });
        break;
    }
}

void FakeController::disconnectFromDevice()
{
    // A second call, or one before the connection is up, emits nothing.
    if (!m_connected)
        return;
    m_connected = false;
    // Stops a running audio loop before its next frame.
    m_world->recording = false;
    if (m_world->connectedController() == this)
        m_world->setConnected(nullptr);
    // The notice comes later, as from the real stack.
    later(this, [this] { emit disconnected(); });
}

void FakeController::drop()
{
    // The client gets the same disconnected() signal as after its own request.
    disconnectFromDevice();
}

void FakeController::discoverServices()
{
    // Such a peripheral gives neither services nor discoveryFinished().
    if (!m_peripheral.answersServiceDiscovery)
        return;
    later(this, [this] {
        // A repeated discovery starts afresh and does not list services twice.
        m_services.clear();
        if (m_peripheral.dataService)
            m_services << BLEInterface::dataServiceUuid();
        if (m_peripheral.commandService)
            m_services << BLEInterface::commandServiceUuid();
        m_services << QBluetoothUuid(quint16(0x1812));  // HID service
        for (const QBluetoothUuid& u : qAsConst(m_services))
            emit serviceDiscovered(u);
        emit discoveryFinished();
    });
}

Ble::Service* FakeController::createService(const QBluetoothUuid& uuid)
{
    // Only services already found can be created, so discoverServices must have completed first;
    // before that the result is null.
    if (!m_services.contains(uuid))
        return nullptr;
    auto* s = new FakeService(m_world, m_peripheral, uuid, this);
    // Held through QPointer, so a service the client deletes turns null here. The controller, as
    // parent, deletes those that are left.
    m_serviceObjects << s;
    return s;
}

// Skips deleted services and returns the oldest living one with this uuid, or null if the client
// has not created one.
FakeService* FakeController::service(const QBluetoothUuid& uuid) const
{
    for (const QPointer<FakeService>& s : m_serviceObjects) {
        if (s && s->uuid() == uuid)
            return s;
    }
    return nullptr;
}

} // namespace fakeble
