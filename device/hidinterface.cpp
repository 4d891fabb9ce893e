#include "device/hidinterface.h"

#include "base/logging.h"
#include "device/bleinterface.h"
#include "device/deliveryscope.h"
#include "device/frameprotocol.h"

#include <QDebug>
#include <QBluetoothAddress>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <hidapi/hidapi.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <optional>

namespace {

// hidapi is not thread-safe and keeps global state (its error text, the udev
// context): every call takes this lock, so that the presence search on a
// pool thread, the GUI thread and the reader never use it at the same time.
// The one exception hidapi allows is the reader's own read of a device,
// which runs beside the other calls.
QMutex& hidapiMutex()
{
    static QMutex mutex;
    return mutex;
}

QString wideText(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}

bool isMouseName(const QString& name)
{
    return name == QLatin1String("Tavrik") || name == QLatin1String("Tavrik Zelvo")
        || name == QLatin1String("Tavrik_Zelvo");
}

} // namespace

// ---------------------------------------------------------------- HIDWorker

// One reader thread and the handle it reads. The GUI thread sets stop and
// closeWhenDone; the reader sets done when it leaves its loop; whoever comes
// second closes the handle, so it is closed once and never while read.
struct HIDWorker::Reader
{
    hid_device* handle = nullptr;
    QMutex mutex;
    bool closeWhenDone = false;   // guarded by mutex
    bool done = false;            // guarded by mutex
    // Reports read and not yet passed on, oldest first, and whether the
    // worker's thread has been asked to pass them on: one request, however
    // many reports come before it is served.
    QList<QByteArray> reports;    // guarded by mutex
    bool deliveryAsked = false;   // guarded by mutex
    // Set and read on the worker's thread only: reports and failures that
    // arrive after it are dropped there.
    bool stopped = false;
    std::atomic<bool> stop{false};
    QPointer<QThread> thread;
};

HIDWorker::HIDWorker(hid_device* handle, QObject* parent) : QObject(parent), m_handle(handle)
{
}

HIDWorker::~HIDWorker()
{
    for (const std::shared_ptr<Reader>& r : m_readers) {
        r->stopped = true;
        r->stop = true;
        if (QThread* t = r->thread.data()) {
            t->wait();
            delete t;
        }
    }
}

bool HIDWorker::isReading() const
{
    return m_active && !m_active->stopped;
}

void HIDWorker::start()
{
    qDebug() << "start HID worker...";
    if (!m_handle) {
        qDebug() << "Failed to open HID device";
        return;
    }
    if (isReading() && m_active->handle == m_handle)
        return;
    stopReading();
    // Readers whose threads have ended are forgotten.
    m_readers.erase(std::remove_if(m_readers.begin(), m_readers.end(),
                                   [](const std::shared_ptr<Reader>& r) { return r->thread.isNull(); }),
                    m_readers.end());
    auto reader = std::make_shared<Reader>();
    reader->handle = m_handle;
    QThread* thread = QThread::create(&HIDWorker::readLoop, this, reader);
    thread->setObjectName(QStringLiteral("HID reader"));
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    reader->thread = thread;
    m_active = reader;
    m_readers << reader;
    thread->start();
}

void HIDWorker::stopReading()
{
    if (!m_active)
        return;
    m_active->stopped = true;
    m_active->stop = true;
    m_active.reset();
}

void HIDWorker::stop()
{
    qDebug() << "Stopping HID worker...";
    stopReading();
    emit stopHidListen();
}

void HIDWorker::pause()
{
    stopReading();
}

void HIDWorker::releaseHandle(hid_device* handle)
{
    if (!handle)
        return;
    if (m_handle == handle)
        m_handle = nullptr;
    if (m_active && m_active->handle == handle)
        stopReading();
    for (const std::shared_ptr<Reader>& r : m_readers) {
        if (r->handle != handle)
            continue;
        QMutexLocker lock(&r->mutex);
        if (!r->done) {
            r->closeWhenDone = true;   // the reader closes it as it leaves
            return;
        }
    }
    QMutexLocker lock(&hidapiMutex());
    hid_close(handle);
}

void HIDWorker::deliver(const std::shared_ptr<Reader>& reader)
{
    // The reports there now, one at a time from the front: a receiver that
    // runs an event loop of its own meanwhile gets the later ones after
    // this one, in order. Those that come meanwhile go at the next turn of
    // the event loop, so that a receiver that floods cannot hold it.
    int count = 0;
    {
        QMutexLocker lock(&reader->mutex);
        count = reader->reports.size();
    }
    std::optional<DeliveryScope> audioRun;
    for (int i = 0; i < count; ++i) {
        QByteArray report;
        {
            QMutexLocker lock(&reader->mutex);
            if (reader->reports.isEmpty())
                break;
            report = reader->reports.takeFirst();
        }
        // A run of audio reports reaches the capture files with one write
        // per file; any other report (an answer may end the recording, and
        // the files be read) finds them written.
        if (FrameProtocol::isAudioFrame(report)) {
            if (!audioRun)
                audioRun.emplace();
        } else {
            audioRun.reset();
        }
        if (!reader->stopped)
            emit dataReceived(report);
    }
    audioRun.reset();
    QMutexLocker lock(&reader->mutex);
    if (reader->reports.isEmpty())
        reader->deliveryAsked = false;
    else
        QMetaObject::invokeMethod(this, [this, reader] { deliver(reader); }, Qt::QueuedConnection);
}

namespace {
QByteArray reportOf(const unsigned char* buffer, int n)
{
    return QByteArray(reinterpret_cast<const char*>(buffer), n);
}
} // namespace

int HIDWorker::handOver(HIDWorker* worker, const std::shared_ptr<Reader>& reader, const QByteArray& first,
                        unsigned char* buffer, int size)
{
    QList<QByteArray> got{first};
    // An audio report waits for the next one, which the mouse sends 7.5 ms
    // later, and the two go together: while audio flows the GUI thread
    // wakes for every second report, and a report waits 3.75 ms on average
    // and 7.5 ms at most. The last one of a recording goes alone after
    // kPairWaitMs. Whatever else has come goes along; an answer goes at
    // once.
    int n = hid_read_timeout(reader->handle, buffer, size_t(size),
                             FrameProtocol::isAudioFrame(first) ? kPairWaitMs : 0);
    while (n > 0) {
        got << reportOf(buffer, n);
        n = hid_read_timeout(reader->handle, buffer, size_t(size), 0);
    }
    bool ask = false;
    {
        QMutexLocker lock(&reader->mutex);
        reader->reports << got;
        ask = !reader->deliveryAsked;
        reader->deliveryAsked = true;
    }
    if (ask)
        QMetaObject::invokeMethod(worker, [worker, reader] { worker->deliver(reader); }, Qt::QueuedConnection);
    return n;
}

void HIDWorker::readLoop(HIDWorker* worker, std::shared_ptr<Reader> reader)
{
    unsigned char buffer[FrameProtocol::kMaxReportSize];
    int n = 0;
    while (!reader->stop) {
        // hidapi lets one thread read a device while others write to it;
        // the read therefore takes no lock.
        n = hid_read_timeout(reader->handle, buffer, sizeof buffer, kReadTimeoutMs);
        if (n == 0)
            continue;
        if (n > 0)
            n = handOver(worker, reader, reportOf(buffer, n), buffer, int(sizeof buffer));
        if (n == 0)
            continue;
        // Only an error gives -1: on hidraw, a receiver that was pulled out
        // (the poll reports a hang-up). Every later read would fail the
        // same way.
        QString reason;
        {
            QMutexLocker lock(&hidapiMutex());
            const wchar_t* why = hid_error(reader->handle);
            reason = why ? QString::fromWCharArray(why) : QStringLiteral("read failed");
        }
        QMetaObject::invokeMethod(worker, [worker, reader, reason] {
            if (reader->stopped)
                return;
            reader->stopped = true;
            if (worker->m_active == reader)
                worker->m_active.reset();
            emit worker->readFailed(reason);
        }, Qt::QueuedConnection);
        break;
    }
    bool close = false;
    {
        QMutexLocker lock(&reader->mutex);
        reader->done = true;
        close = reader->closeWhenDone;
    }
    if (close) {
        QMutexLocker lock(&hidapiMutex());
        hid_close(reader->handle);
    }
}

// -------------------------------------------------------------- HIDListener

HIDListener::HIDListener(hid_device* handle, QObject* parent)
    : QObject(parent), m_worker(std::make_unique<HIDWorker>(handle))
{
    connect(this, &HIDListener::startListen, m_worker.get(), &HIDWorker::start);
    connect(this, &HIDListener::stopListen, m_worker.get(), &HIDWorker::stop);
    connect(m_worker.get(), &HIDWorker::stopHidListen, this, &HIDListener::closeHid);
    connect(m_worker.get(), &HIDWorker::dataReceived, this, &HIDListener::handleData);
}

HIDListener::~HIDListener() = default;

void HIDListener::handleData(QByteArray data)
{
    // Audio reports carry the user's voice and come about 133 times a second:
    // only their length is logged. Every report that starts like an audio
    // report counts, also one whose header is damaged and that the parser
    // will ignore: its bytes may still be voice.
    if (!data.isEmpty() && static_cast<unsigned char>(data.at(0)) == 0x9D)
        qCDebug(lcPacket) << "Received HID audio report, length:" << data.size();
    else
        qDebug().noquote() << "Received HID data:" << QString::fromLatin1(data.toHex(' '));
    emit onData(data);
}

// ------------------------------------------------------------- HidInterface

HidInterface* HidInterface::instance()
{
    static const std::shared_ptr<HidInterface> shared(new HidInterface);
    return shared.get();
}

HidInterface::~HidInterface()
{
    // The worker, destroyed next, waits for a reader that still closes it.
    closeHid();
}

unsigned short HidInterface::idFromText(const QString& text)
{
    const QString digits = text.mid(2);
    for (const QChar c : digits) {
        if (c.unicode() > 0x7F || !std::isxdigit(static_cast<unsigned char>(c.toLatin1())))
            return 0;
    }
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    return (ok && value <= 0xFFFF) ? static_cast<unsigned short>(value) : 0;
}

int HidInterface::findDevice(const QString& vendorId, const QString& productId)
{
    const unsigned short vid = idFromText(vendorId);
    const unsigned short pid = idFromText(productId);
    QMutexLocker lock(&hidapiMutex());
    hid_device_info* devices = hid_enumerate(0, 0);
    int result = 0;
    QString address;
    for (hid_device_info* d = devices; d; d = d->next) {
        const QString manufacturer = wideText(d->manufacturer_string);
        qDebug().noquote() << QStringLiteral("  Device Found: %1; %2; %3;")
                                  .arg(manufacturer)
                                  .arg(d->vendor_id, 4, 16, QLatin1Char('0'))
                                  .arg(d->product_id, 4, 16, QLatin1Char('0'));
        qDebug() << "vid:" << vendorId;
        // hidraw gives Bluetooth devices an empty manufacturer string and
        // their advertised name (a model text such as "K518") as product
        // string, so that name counts too; their serial is the address.
        const QString product = wideText(d->product_string);
        const bool bluetooth = d->bus_type == HID_API_BUS_BLUETOOTH;
        const bool named = (d->manufacturer_string && isMouseName(manufacturer))
            || (bluetooth && (isMouseName(product) || BLEInterface::isMouseName(product)));
        if (named && d->vendor_id != vid && d->product_id != pid) {
            result = 1;
            address = bluetooth ? wideText(d->serial_number) : QString();
            break;
        }
    }
    hid_free_enumeration(devices);
    m_foundAddress = QBluetoothAddress(address).isNull() ? QString() : address;
    return result;
}

QString HidInterface::foundBluetoothAddress() const
{
    QMutexLocker lock(&hidapiMutex());
    return m_foundAddress;
}

int HidInterface::connectDevice(const QString& vendorId, const QString& productId)
{
    if (m_handle)
        return 1;
    {
        QMutexLocker lock(&hidapiMutex());
        hid_device_info* devices = hid_enumerate(idFromText(vendorId), idFromText(productId));
        m_found = 0;
        for (hid_device_info* d = devices; d; d = d->next) {
            if (d->interface_number == 0 && d->path) {
                qDebug().noquote() << QStringLiteral("interface_number:%1").arg(QString::fromLocal8Bit(d->path));
                m_path = QByteArray(d->path);
                m_found = 1;
                break;
            }
        }
        hid_free_enumeration(devices);
    }
    if (!m_found) {
        qDebug() << "连接失败";
        return 0;
    }
    hid_device* handle = nullptr;
    {
        QMutexLocker lock(&hidapiMutex());
        handle = hid_open_path(m_path.constData());
        if (handle)
            hid_set_nonblocking(handle, 1);
    }
    if (!handle) {
        // hidapi says why (typically no permission on the hidraw node: see
        // the udev rule in README).
        const wchar_t* why = hid_error(nullptr);
        qDebug().noquote() << "连接失败" << (why ? QString::fromWCharArray(why) : QString());
        return 0;
    }
    m_handle = handle;
    qDebug() << "hid device: " << static_cast<const void*>(handle);

    if (m_listener) {
        m_listener->worker()->setHandle(handle);
    } else {
        m_listener = std::make_unique<HIDListener>(handle);
        connect(m_listener.get(), &HIDListener::onData, this, &HidInterface::readWorkHiddata);
        connect(m_listener.get(), &HIDListener::closeHid, this, &HidInterface::closeHid);
        connect(m_listener->worker(), &HIDWorker::readFailed, this, &HidInterface::onReadFailed);
    }
    m_listener->worker()->start();
    return 1;
}

void HidInterface::disconnectDevice()
{
    qDebug() << "HidInterface disconnectDevice";
    if (m_handle && m_listener && m_listener->worker())
        m_listener->worker()->stop();
}

void HidInterface::closeHid()
{
    qDebug() << "closeHid";
    hid_device* handle = m_handle;
    m_handle = nullptr;   // no write reaches it from now on
    if (!handle)
        return;
    if (m_listener) {
        m_listener->worker()->releaseHandle(handle);
    } else {
        QMutexLocker lock(&hidapiMutex());
        hid_close(handle);
    }
}

void HidInterface::onReadFailed(const QString& reason)
{
    qWarning().noquote() << "receiver read failed, closing it:" << reason;
    closeHid();
    emit receiverLost();
}

void HidInterface::readWorkHiddata(QByteArray data)
{
    emit onData(data);
}

int HidInterface::writeReport(const QByteArray& report)
{
    if (!m_handle)
        return -1;
    QMutexLocker lock(&hidapiMutex());
    return hid_write(m_handle, reinterpret_cast<const unsigned char*>(report.constData()), size_t(report.size()));
}

int HidInterface::sendCmd(int type)
{
    qDebug() << "HidInterface::sendCmd";
    qDebug() << "type: " << type;
    return writeReport(FrameProtocol::hidCommandReport(type));
}

int HidInterface::setDpi(int dpi)
{
    const QByteArray report = FrameProtocol::hidDpiReport(dpi);
    qDebug().noquote() << "hid_write :" << FrameProtocol::hexList(report);
    return writeReport(report);
}

int HidInterface::setWheel(int value)
{
    const QByteArray report = FrameProtocol::hidWheelReport(value);
    qDebug().noquote() << "hid_write :" << FrameProtocol::hexList(report);
    return writeReport(report);
}
