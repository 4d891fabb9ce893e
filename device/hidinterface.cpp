#include "device/hidinterface.h"

#include "base/logging.h"
#include "device/bleinterface.h"

#include "device/frameprotocol.h"

#include <QDebug>
#include <QBluetoothAddress>
#include <QMutex>
#include <QTimer>

#include <hidapi/hidapi.h>

#include <cctype>

namespace {

// hidapi is not thread-safe and keeps global state (its error text, the udev
// context): every call takes this lock, so that the presence search on a
// pool thread and the GUI thread never use it at the same time.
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

HIDWorker::HIDWorker(hid_device* handle, QObject* parent) : QObject(parent), m_handle(handle)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(10);
    m_timer->setTimerType(Qt::CoarseTimer);
}

void HIDWorker::setInterval(int ms)
{
    m_timer->setInterval(ms);
}

void HIDWorker::start()
{
    qDebug() << "start HID worker...";
    m_timer->start();
}

void HIDWorker::stop()
{
    qDebug() << "Stopping HID worker...";
    m_timer->stop();
    emit stopHidListen();
}

void HIDWorker::updateMsgReceived()
{
    if (!m_handle) {
        qDebug() << "Failed to open HID device";
        return;
    }
    // While a presence search enumerates on a pool thread, this tick reads
    // nothing; the reports wait in the device until the next one. The
    // reports are passed on after the lock is released, since their
    // receivers send commands.
    if (!hidapiMutex().tryLock())
        return;
    QList<QByteArray> reports;
    QString failure;
    unsigned char buffer[FrameProtocol::kMaxReportSize];
    for (int i = 0; i < m_maxReportsPerTick && m_handle; ++i) {
        const int n = hid_read(m_handle, buffer, sizeof buffer);
        if (n < 0) {
            // In non-blocking mode only an error gives -1: on hidraw, a
            // receiver that was pulled out (the poll reports a hang-up).
            const wchar_t* why = hid_error(m_handle);
            failure = why ? QString::fromWCharArray(why) : QStringLiteral("read failed");
            break;
        }
        if (n == 0)
            break;
        reports << QByteArray(reinterpret_cast<const char*>(buffer), n);
    }
    hidapiMutex().unlock();
    for (const QByteArray& report : reports)
        emit dataReceived(report);
    if (!failure.isNull()) {
        // Every later read would fail the same way.
        m_timer->stop();
        emit readFailed(failure);
    }
}

// -------------------------------------------------------------- HIDListener

HIDListener::HIDListener(hid_device* handle, QObject* parent)
    : QObject(parent), m_worker(std::make_unique<HIDWorker>(handle))
{
    connect(m_worker->timer(), &QTimer::timeout, m_worker.get(), &HIDWorker::updateMsgReceived);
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
    if (m_handle)
        hid_close(m_handle);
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
    if (m_listener)
        m_listener->worker()->setHandle(nullptr);
    if (m_handle) {
        QMutexLocker lock(&hidapiMutex());
        hid_close(m_handle);
        m_handle = nullptr;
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
