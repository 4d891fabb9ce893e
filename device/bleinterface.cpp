/*
 * Drives the Bluetooth LE link as a state machine fed by backend signals and timers. A scan queues
 * accepted devices in m_candidates, and they are tried in turn through one controller: connect,
 * discover the services, wire both, search their characteristics, ready. An attempt that fails
 * goes through attemptFailed, which chooses between the next candidate, the running scan and a
 * repeated one; a loss after ready goes through dropLink, which reports it. Both use releaseLink,
 * so one controller at most is current. m_status decides whether scan signals still count.
 */
#include "device/bleinterface.h"
#include "base/mousemodels.h"

#include "device/bleqt.h"
#include "device/frameprotocol.h"
#include "device/mousedevice.h"

#include <QDebug>

namespace {

// Built on its first use, so setBackendFactory works at any point of program start. An empty
// function, the initial value, makes instance() choose Qt Bluetooth.
BLEInterface::BackendFactory& backendFactory()
{
    static BLEInterface::BackendFactory factory;
    return factory;
}

// Longest piece of one characteristic write (the default ATT payload).
constexpr int kWritePiece = 20;

// What a value is, for the log: audio frames are logged by length only.
QString valueText(const QByteArray& value)
{
    if (FrameProtocol::isAudioFrame(value))
        return QStringLiteral("audio, %1 bytes").arg(value.size());
    return QString::fromLatin1(value.toHex());
}

} // namespace

BLEInterface* BLEInterface::instance(MouseDevice* parent)
{
    // The QPointer turns null when the owning device deletes the transport, which is what lets the
    // next call build a new one. While the transport lives, the parent passed in is ignored.
    static QPointer<BLEInterface> transport;
    if (!transport) {
        // A factory that returns null falls back to Qt Bluetooth just as an empty one does.
        std::unique_ptr<Ble::Backend> backend = backendFactory() ? backendFactory()() : nullptr;
        if (!backend)
            backend = std::make_unique<Ble::QtBackend>();
        // Owned by the device that asked first, and made again (with the
        // factory's backend then) for the next device once that one is gone.
        transport = new BLEInterface(std::move(backend), parent);
    }
    return transport;
}

void BLEInterface::setBackendFactory(BackendFactory factory)
{
    backendFactory() = std::move(factory);
}

BLEInterface::BLEInterface(std::unique_ptr<Ble::Backend> backend, QObject* parent, const Timing& timing)
    : QObject(parent), m_backend(std::move(backend)), m_timing(timing)
{
    // Needed for linkStatusChanged to carry its argument over a queued connection.
    qRegisterMetaType<BLEInterface::LinkStatus>("BLEInterface::LinkStatus");
    m_checkTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
    QObject::connect(&m_checkTimer, &QTimer::timeout, this, &BLEInterface::checkConnectDevice);
    QObject::connect(&m_pollTimer, &QTimer::timeout, this, &BLEInterface::read);
    QObject::connect(&m_retryTimer, &QTimer::timeout, this, &BLEInterface::startScan);

    // An unavailable transport keeps m_scanner null, so the methods that scan must return on this
    // status before they touch it. The status is assigned directly because nobody can be connected
    // to the signals yet.
    if (!m_backend || !m_backend->isAvailable()) {
        m_status = Unavailable;
        qInfo() << "Bluetooth unavailable: no Bluetooth adapter, the mouse is reached through its receiver only";
        return;
    }
    m_scanner = m_backend->createScanner(this);
    QObject::connect(m_scanner, &Ble::Scanner::deviceDiscovered, this, &BLEInterface::addDevice);
    QObject::connect(m_scanner, &Ble::Scanner::finished, this, &BLEInterface::onScanFinished);
    QObject::connect(m_scanner, &Ble::Scanner::errorOccurred, this, &BLEInterface::onDeviceScanError);
}

BLEInterface::~BLEInterface()
{
    // The controller and the services are children; cut their signals first
    // so that nothing reaches a half-destroyed object.
    if (m_scanner)
        QObject::disconnect(m_scanner, nullptr, this, nullptr);
    releaseLink();
}

QBluetoothUuid BLEInterface::dataServiceUuid()
{
    return QBluetoothUuid(QStringLiteral("{0000ae40-0000-1000-8000-00805f9b34fb}"));
}

QBluetoothUuid BLEInterface::commandServiceUuid()
{
    return QBluetoothUuid(QStringLiteral("{0000ae50-0000-1000-8000-00805f9b34fb}"));
}

bool BLEInterface::isMouseName(const QString& name)
{
    return mousemodel::isBluetoothName(name);
}

bool BLEInterface::acceptsDevice(const QBluetoothDeviceInfo& device) const
{
    // Only the LE bit is tested, so a dual-mode device passes too.
    if (!device.isValid() || !(device.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return false;
    if (!isMouseName(device.name()))
        return false;
    // A known address is decisive: the advertised services are not looked at, so a mouse that
    // advertises neither of them can still be accepted.
    if (!m_expectedAddress.isNull())
        return device.address() == m_expectedAddress;
    const QList<QBluetoothUuid> services = device.serviceUuids();
    return services.contains(dataServiceUuid()) || services.contains(commandServiceUuid());
}

void BLEInterface::setStatus(LinkStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit linkStatusChanged(status);
}

void BLEInterface::setReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    emit connectedChanged(ready);
}

// ------------------------------------------------------------------ scanning

void BLEInterface::scanDevices()
{
    if (m_status == Unavailable)
        return;
    qDebug() << "scanDevices" << m_ready;
    if (m_ready) {
        // The link is already up: tell the caller again instead of tearing it down.
        emit sendmacstr();
        return;
    }
    if (m_status == Connecting || m_status == Discovering || m_status == Scanning) {
        qDebug() << "connect ble...";
        return;
    }
    // A request starts a new series with the full number of retries, even during the pause before
    // a repeated scan, when the status is Idle. The retry timer calls startScan directly and so
    // keeps the count.
    m_scanRetries = 0;
    startScan();
}

void BLEInterface::startScan()
{
    if (m_status == Unavailable || m_ready)
        return;
    m_retryTimer.stop();
    if (!m_backend->isPoweredOn()) {
        qWarning() << "The Bluetooth adaptor is powered off, power it on before doing discovery.";
        return;
    }
    // A controller that is not ready and not under way is a failed attempt.
    releaseLink();
    m_candidates.clear();
    // Set before start(), because addDevice connects only while Scanning: a device reported from
    // within the call would otherwise just be queued.
    setStatus(Scanning);
    m_scanner->start();
}

void BLEInterface::addDevice(const QBluetoothDeviceInfo& device)
{
    if (!(device.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    qDebug() << "Discovered LE Device name: " << device.name() << device.isValid() << device.isCached()
             << device.rssi() << device.address().toString();
    qDebug() << "ble:" << device.name();
    if (!acceptsDevice(device))
        return;
    // Only waiting candidates are compared. The device of the current attempt has left the list,
    // so a later report of it queues it again.
    for (const QBluetoothDeviceInfo& known : qAsConst(m_candidates)) {
        if (known.address() == device.address())
            return;
    }
    m_candidates.append(device);
    qDebug() << "devices: " << m_candidates.size();
    // During an attempt the device just waits in the list until attemptFailed takes it up.
    if (m_status == Scanning)
        connectCurrentDevice();
}

void BLEInterface::onScanFinished()
{
    qDebug() << "onScanFinished";
    // A scan that ends during an attempt changes nothing here; if that attempt fails with no
    // candidate left, attemptFailed finds the scanner inactive and counts the scan then.
    if (m_status == Scanning)
        scanEndedWithoutLink();
}

void BLEInterface::onDeviceScanError(Ble::Scanner::Error error)
{
    switch (error) {
    case Ble::Scanner::PoweredOffError:
        qWarning() << "The Bluetooth adaptor is powered off, power it on before doing discovery.";
        break;
    case Ble::Scanner::InputOutputError:
        qWarning() << "Writing or reading from the device resulted in an error.";
        break;
    default:
        qWarning() << "An unknown error has occurred.";
        break;
    }
    // The error counts as one ended scan. Handling it leaves the Scanning status, so a finished
    // signal that follows the error is ignored and no second retry is counted.
    onScanFinished();
}

void BLEInterface::scanEndedWithoutLink()
{
    // With maxScanRetries at 3 the count goes 0, 1, 2, 3, so four scans end without a link before
    // Failed is reported. Idle during the pause lets scanDevices start afresh rather than take the
    // pause for an attempt under way.
    if (m_scanRetries < m_timing.maxScanRetries) {
        ++m_scanRetries;
        qDebug() << "ble scan again" << m_scanRetries << "of" << m_timing.maxScanRetries;
        setStatus(Idle);
        m_retryTimer.start(m_timing.retryDelay);
        return;
    }
    qWarning() << "no Bluetooth LE mouse found";
    setStatus(Failed);
}

// ---------------------------------------------------------------- connecting

void BLEInterface::connectCurrentDevice()
{
    qDebug() << "size" << m_candidates.size();
    releaseLink();
    if (m_candidates.isEmpty()) {
        attemptFailed();
        return;
    }
    // Taken off the list before the attempt, so that a failure moves on to the next entry instead
    // of repeating this one.
    const QBluetoothDeviceInfo device = m_candidates.takeFirst();
    qDebug() << "connectCurrentDevice:" << device.name();
    Ble::Controller* c = m_backend->createController(device, this);
    m_controller = c;
    // Each handler checks that the signal comes from the current controller:
    // a released controller is disconnected from this object, but a signal
    // already queued must not touch the new attempt either.
    auto current = [this, c] { return m_controller == c; };
    QObject::connect(c, &Ble::Controller::serviceDiscovered, this, [current](const QBluetoothUuid&) {
        if (current())
            qDebug() << "Service discovered. Waiting for service scan to be done...";
    });
    QObject::connect(c, &Ble::Controller::discoveryFinished, this, [this, current] {
        if (current())
            onServiceScanDone();
    });
    QObject::connect(c, &Ble::Controller::errorOccurred, this,
                     [this, current](Ble::Controller::Error e, const QString& text) {
                         if (current())
                             onControllerError(e, text);
                     });
    QObject::connect(c, &Ble::Controller::connected, this, [this, current] {
        if (current())
            onDeviceConnected();
    });
    QObject::connect(c, &Ble::Controller::disconnected, this, [this, current] {
        if (current())
            onDeviceDisconnected();
        else
            qDebug() << "disconnect of an earlier attempt ignored";
    });
    // Status and timer are set before the connect call. If a handler ran inside that call and
    // moved on to another candidate, setting them afterwards would overwrite the state of the
    // newer attempt.
    setStatus(Connecting);
    m_checkTimer.start(m_timing.connectCheck);
    c->connectToDevice();
}

// The limit covers the whole way from the connect call to ready, service discovery and
// characteristic search included. With 3000 ms, a mouse that connects after 2500 ms has 500 ms
// left for the rest.
void BLEInterface::checkConnectDevice()
{
    qDebug() << "checkConnectDevice" << m_candidates.size() << m_ready << bool(m_controller);
    if (m_ready)
        return;
    attemptFailed();
}

// Chooses what follows a failed attempt. With two mice queued, a timeout of the first leads
// straight to the second, without a new scan. Once a controller has connected, the scan has been
// stopped, so a failure after that with an empty list counts as an ended scan and uses up a retry.
void BLEInterface::attemptFailed()
{
    releaseLink();
    if (!m_candidates.isEmpty()) {
        connectCurrentDevice();
    } else if (m_scanner && m_scanner->isActive()) {
        setStatus(Scanning);  // later discoveries start the next attempt
    } else {
        scanEndedWithoutLink();
    }
}

void BLEInterface::onDeviceConnected()
{
    // A finished signal caused by this stop has no effect, since the status is Connecting and not
    // Scanning.
    if (m_scanner->isActive())
        m_scanner->stop();
    qDebug() << "onScanStop";
    const QString address = m_controller->remoteAddress().toString().remove(QLatin1Char(':'));
    m_addressText.clear();
    // Takes the hex pairs from the end: A1:B2:C3:D4:E5:F6 becomes F6E5D4C3B2A1. The text stays
    // after the link is released, until the next connection replaces it.
    for (int i = address.size() - 2; i >= 0; i -= 2)
        m_addressText += address.mid(i, 2);
    qDebug() << "onDeviceConnected: " << m_controller->remoteName() << "mac:" << m_addressText;
    setStatus(Discovering);
    m_controller->discoverServices();
}

void BLEInterface::onServiceScanDone()
{
    const QList<QBluetoothUuid> services = m_controller->services();
    qDebug() << "onServiceScanDone m_control: " << m_controller->remoteName() << ";m_services: " << services.size();
    if (services.isEmpty()) {
        qDebug() << "Can't find any services.";
        attemptFailed();
        return;
    }
    update_currentService();
}

void BLEInterface::update_currentService()
{
    qDebug() << "update_currentService";
    // The first service with each UUID is taken; the null check skips a repeated one.
    for (const QBluetoothUuid& uuid : m_controller->services()) {
        qDebug() << "get uuid :" << uuid.toString();
        if (uuid == dataServiceUuid() && !m_data.service)
            m_data.service = m_controller->createService(uuid);
        else if (uuid == commandServiceUuid() && !m_command.service)
            m_command.service = m_controller->createService(uuid);
    }
    // Both services must exist before either is wired, because wiring can start the characteristic
    // search at once.
    if (!m_data.service || !m_command.service) {
        qDebug() << "Service not found.";
        attemptFailed();
        return;
    }
    wireService(Which::Data);
    wireService(Which::Command);
}

void BLEInterface::wireService(Which which)
{
    Ble::Service* s = link(which).service;
    // The signals are connected before the state is examined, so that a state change or an error
    // raised by discoverDetails is not missed.
    QObject::connect(s, &Ble::Service::stateChanged, this,
                     [this, which](Ble::Service::State st) { onServiceStateChanged(which, st); });
    QObject::connect(s, &Ble::Service::characteristicChanged, this,
                     [this, which](const QBluetoothUuid& c, const QByteArray& value) {
                         qDebug().noquote() << (which == Which::Data ? "Characteristic Changed: "
                                                                     : "onCharacteristiccmdChanged: ")
                                            << c.toString() << valueText(value);
                         // Both services feed this one signal, so a receiver has to tell the
                         // values apart by their content.
                         emit dataReceived(value);
                     });
    QObject::connect(s, &Ble::Service::characteristicRead, this,
                     [this, which](const QBluetoothUuid& c, const QByteArray& value) {
                         qDebug().noquote() << (which == Which::Data ? "Characteristic Read: "
                                                                     : "onCharacteristiccmdRead: ")
                                            << c.toString() << valueText(value);
                         emit valuePolled(value);
                     });
    QObject::connect(s, &Ble::Service::characteristicWritten, this,
                     [which](const QBluetoothUuid& c, const QByteArray& value) {
                         qDebug().noquote() << (which == Which::Data ? "Characteristic Written: "
                                                                     : "onCharacteristiccmdWrite: ")
                                            << c.toString() << value.toHex();
                     });
    QObject::connect(s, &Ble::Service::errorOccurred, this,
                     [this, which](Ble::Service::Error e) { onServiceError(which, e); });
    if (s->state() == Ble::Service::RemoteService) {
        qDebug() << (which == Which::Data ? "Connecting to m_service..." : "Connecting to m_servicecmd...");
        s->discoverDetails();
    } else if (s->state() == Ble::Service::DetailsDiscovered) {
        // A service whose details are already known has no state change to come that would start
        // the search.
        searchCharacteristic(which);
    }
}

void BLEInterface::onServiceStateChanged(Which which, Ble::Service::State state)
{
    qDebug() << (which == Which::Data ? "serviceStateChanged, state: " : "onServicecmdStateChanged, state: ")
             << state;
    if (state == Ble::Service::DetailsDiscovered)
        searchCharacteristic(which);
}

// Assigns the characteristics of one service to their roles. The services may finish in either
// order; the call that completes the pair makes the link ready or fails the attempt.
void BLEInterface::searchCharacteristic(Which which)
{
    ServiceLink& l = link(which);
    if (!l.service || l.searched)
        return;
    if (which == Which::Command)
        qDebug() << "searchcmdCharacteristic";
    // Both wireService and a state change can lead here. The flag lets the search run once for
    // each link, so polling and notifications are not started twice.
    l.searched = true;
    for (const Ble::Characteristic& c : l.service->characteristics()) {
        if (!c.valid)
            continue;
        // One characteristic may fill several roles. Where several offer the same role, the last
        // in the list is kept, and m_writeNoResponse follows that one.
        if (c.properties & (Ble::PropWrite | Ble::PropWriteNoResponse)) {
            l.write = c.uuid;
            // Without response only where the characteristic offers it.
            if (which == Which::Command)
                m_writeNoResponse = c.properties & Ble::PropWriteNoResponse;
        }
        if (c.properties & Ble::PropRead) {
            l.read = c.uuid;
            // Polling can begin before the link is ready; releaseLink stops it if the attempt
            // fails.
            if (which == Which::Data)
                m_pollTimer.start(m_timing.poll);
        }
        if (c.hasNotificationDescriptor) {
            l.notify = c.uuid;
            l.service->setNotifications(c.uuid, true);
            if (which == Which::Data)
                qDebug() << "serviceStateChanged  isValid writeDescriptor";
        }
    }
    // Ready once both services are known and commands have somewhere to go.
    if (!m_data.searched || !m_command.searched)
        return;
    // Without a target, writeCommand would drop every command in silence on a link reported as
    // ready.
    if (m_command.write.isNull()) {
        qDebug() << "no writable command characteristic";
        attemptFailed();
        return;
    }
    m_checkTimer.stop();
    m_candidates.clear();
    m_scanRetries = 0;
    // connectedChanged goes out before the status changes, so a slot called directly from it still
    // reads Discovering from linkStatus().
    setReady(true);
    setStatus(Ready);
    if (!m_addressText.isEmpty()) {
        qDebug() << "send macstr";
        emit sendmacstr();
    }
}

// ------------------------------------------------------------------ failures

void BLEInterface::onControllerError(Ble::Controller::Error error, const QString& text)
{
    qWarning() << "Controller Error:" << error << text;
    // Before ready, any controller error ends the attempt. On a ready link only a failed
    // connection or a close by the remote side does; other errors are logged and the link is kept.
    if (!m_ready) {
        // The attempt is over; the next candidate is tried.
        attemptFailed();
    } else if (error == Ble::Controller::ConnectionError || error == Ble::Controller::RemoteHostClosedError) {
        dropLink();
    }
}

void BLEInterface::onServiceError(Which which, Ble::Service::Error error)
{
    if (which == Which::Data)
        qDebug() << "Service error:" << error;
    else
        qWarning() << "Service cmd error:" << error;
    // Besides an unknown error, each service has one error that ends the link: for the data
    // service a failed descriptor write, for the command service a failed characteristic write.
    const bool fatal = error == Ble::Service::UnknownError
        || (which == Which::Data ? error == Ble::Service::DescriptorWriteError
                                 : error == Ble::Service::CharacteristicWriteError);
    if (!fatal)
        return;
    QPointer<Ble::Controller> c = m_controller;
    QTimer::singleShot(m_timing.errorDisconnect, this, [this, c] {
        // The link may have been released or replaced during the delay, and then the new one must
        // not be dropped. The test of c itself matters: after a release both pointers can be null
        // and would compare equal.
        if (c && c == m_controller)
            dropLink();
    });
}

void BLEInterface::onDeviceDisconnected()
{
    qDebug() << "controller disconnected" << (m_controller ? m_controller->remoteName() : QString());
    dropLink();
}

// Ends a link that broke by itself. Whether it was ready is noted first, since setReady clears it:
// a ready link is reported as lost and no new scan is started here, while an unfinished attempt
// goes on to the next candidate.
void BLEInterface::dropLink()
{
    const bool wasReady = m_ready;
    setReady(false);
    // Otherwise a recording cut off by the loss would block every command type but the stop on the
    // next link.
    m_lastCommand = -1;
    releaseLink();
    if (wasReady) {
        qWarning() << "Bluetooth LE link lost";
        setStatus(Lost);
        emit linkLost();
        emit connectbluettoothonoff();
    } else {
        attemptFailed();
    }
}

// May be called at any stage and more than once; null pointers are skipped. It leaves m_status,
// m_ready, m_candidates and m_addressText alone, so callers set those themselves.
void BLEInterface::releaseLink()
{
    m_checkTimer.stop();
    m_pollTimer.stop();
    for (ServiceLink* l : {&m_data, &m_command}) {
        if (l->service)
            QObject::disconnect(l->service, nullptr, this, nullptr);
        *l = ServiceLink();
    }
    if (m_controller) {
        Ble::Controller* c = m_controller;
        // Cleared before the disconnect call, so that whatever runs inside that call no longer
        // finds this controller current.
        m_controller = nullptr;
        QObject::disconnect(c, nullptr, this, nullptr);
        c->disconnectFromDevice();
        // Not deleted at once: this may run inside one of its own signals.
        c->deleteLater();
    }
    m_writeNoResponse = false;
}

// ------------------------------------------------------------ reading, writing

void BLEInterface::read()
{
    if (m_data.service && !m_data.read.isNull())
        m_data.service->readCharacteristic(m_data.read);
}

void BLEInterface::bluetoothc_sendcmd(int cmdtype)
{
    qDebug() << "BLEInterface::bluetoothc_sendcmd cmdtype:" << cmdtype << m_ready;
    // After a start (1), further starts and the queries 2 to 4 are dropped until a stop (0)
    // arrives or the link is dropped or closed, which sets m_lastCommand back to -1.
    if (m_lastCommand == 1 && cmdtype != 0) {
        qDebug() << "BLEInterface::bluetoothc_sendcmd 正在执行录音 不执行其他操作";
        return;
    }
    m_lastCommand = cmdtype;
    if (!m_ready)
        return;
    qDebug().noquote() << "BLEInterface::bluetoothc_sendcmd 执行命令 data: " << FrameProtocol::bleCommandHex(cmdtype);
    writeCommand(FrameProtocol::bleCommand(cmdtype));
}

// DPI and wheel frames go straight to writeCommand, so the recording check in bluetoothc_sendcmd
// does not hold them back.
void BLEInterface::bluetooth_setdpi(int dpi)
{
    qDebug().noquote() << "BLEInterface::bluetooth_setdpi 执行命令 data: " << FrameProtocol::bleDpiHex(dpi);
    writeCommand(FrameProtocol::bleDpi(dpi));
}

void BLEInterface::bluetooth_setwheel(int value)
{
    qDebug().noquote() << "BLEInterface::bluetooth_setdpi 执行命令 data: " << FrameProtocol::bleWheelHex(value);
    writeCommand(FrameProtocol::bleWheel(value));
}

void BLEInterface::writeCommand(const QByteArray& value)
{
    if (!m_command.service || m_command.write.isNull())
        return;
    // A value of 45 bytes goes out as 20, 20 and 5, in order; an empty one writes nothing. The
    // last argument asks for a response unless the characteristic offers writing without one.
    for (int at = 0; at < value.size(); at += kWritePiece)
        m_command.service->writeCharacteristic(m_command.write, value.mid(at, kWritePiece), !m_writeNoResponse);
}

// ------------------------------------------------------------------- closing

void BLEInterface::disconnectDevice()
{
    qDebug() << "disconnectDevice" << m_ready;
    m_lastCommand = -1;
    const bool wasReady = m_ready;
    if (wasReady) {
        // Done while the service pointers and notify UUIDs are still there; releaseLink clears
        // them below.
        for (ServiceLink* l : {&m_data, &m_command}) {
            if (l->service && !l->notify.isNull())
                l->service->setNotifications(l->notify, false);
        }
    }
    setReady(false);
    // A pending retry would otherwise start a scan after the caller asked for the link to end.
    m_retryTimer.stop();
    releaseLink();
    if (m_status != Unavailable)
        setStatus(Idle);
    if (wasReady)
        emit connectbluettoothonoff();
    qDebug() << "end";
}

void BLEInterface::stop()
{
    if (m_status == Unavailable)
        return;
    if (m_scanner && m_scanner->isActive())
        m_scanner->stop();
    m_retryTimer.stop();
    // At shutdown nobody waits for the drop notice.
    const QSignalBlocker quiet(this);
    // The blocker holds back only the signals of this object, so notifications are still switched
    // off and the controller is still released in here.
    disconnectDevice();
    // disconnectDevice leaves waiting candidates in the list, so they are cleared separately.
    m_candidates.clear();
}
