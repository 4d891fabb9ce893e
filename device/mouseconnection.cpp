// MouseDevice: finding the mouse, opening the link over the receiver or
// Bluetooth LE, the queries that keep it alive, link loss and closing.
#include "device/mousedevice.h"

#include "device/bleinterface.h"
#include "device/frameprotocol.h"
#include "device/hidinterface.h"

#include <QBluetoothAddress>
#include <QDebug>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

// ------------------------------------------------------------------ connecting

// One search at a time: hidapi is not used from several threads at once
// and a failed open is counted once.
bool MouseDevice::maySearch()
{
    if (m_shutDown)
        return false;
    if (m_searching) {
        qDebug() << "device search already running";
        return false;
    }
    m_retryTimer.stop();
    return true;
}

void MouseDevice::connect()
{
    m_closed = false;   // also lets a search still running open the link
    if (!maySearch())
        return;
    emit onConnectState(LinkScanning);
    qDebug() << "设备扫描中..." << vendorId() << productId();
    startSearch(SearchFollowUp::Connect);
}

void MouseDevice::reconnect()
{
    if (maySearch())
        startSearch(SearchFollowUp::Reconnect);
}

void MouseDevice::startSearch(SearchFollowUp followUp)
{
    m_searching = true;
    const QString vid = vendorId();
    const QString pid = productId();
    auto* watcher = new QFutureWatcher<int>(this);
    QObject::connect(watcher, &QFutureWatcher<int>::finished, this, [this, watcher, followUp] {
        const int result = watcher->result();
        watcher->deleteLater();
        if (followUp == SearchFollowUp::Connect)
            qDebug() << "设备扫描中flag..." << result;
        else
            qDebug() << "device flag..." << result;
        m_followUpTimer.disconnect();
        QObject::connect(&m_followUpTimer, &QTimer::timeout, this,
                         [this, result, followUp] { searchFinished(result, followUp); });
        m_followUpTimer.start(m_timing.followUp);
    });
    watcher->setFuture(QtConcurrent::run([vid, pid] { return MouseLink::findDevice(vid, pid); }));
}

void MouseDevice::searchFinished(int result, SearchFollowUp followUp)
{
    m_searching = false;
    if (m_shutDown || m_closed)
        return;   // a search that ended after closing opens nothing
    // Result 1: the mouse is present as a Bluetooth device. Without a usable
    // Bluetooth LE transport the receiver is tried instead.
    const bool ble = result == 1 && m_ble && m_ble->isAvailable();
    if (ble) {
        // Only the mouse the search saw: its address, when hidraw gave one.
        const QString address = HidInterface::instance()->foundBluetoothAddress();
        m_ble->setExpectedAddress(QBluetoothAddress(address));
    }
    if (followUp == SearchFollowUp::Connect) {
        if (ble)
            connectBle();
        else
            connectReceiver();
        return;
    }
    if (ble) {
        connectBle();
        requestInfo();
        return;
    }
    // Without the receiver this restarts the answer timer: the search
    // repeats until the mouse answers.
    if (!openReceiverLink())
        requestInfo();
}

// Opens the receiver; once it is open, asks the mouse for its information
// and polls the battery again (its timer may have run out during a loss
// with nobody to answer).
bool MouseDevice::openReceiverLink()
{
    if (!m_link->openReceiver(vendorId(), productId()))
        return false;
    m_link->setKind(MouseLink::Receiver);
    m_receiverOpen = true;
    m_failures = 0;
    requestInfo();
    requestBattery(m_timing.battery);
    emit onConnectState(LinkReceiver);
    return true;
}

void MouseDevice::connectReceiver()
{
    if (openReceiverLink())
        return;
    m_receiverOpen = false;
    ++m_failures;
    if (m_failures >= kMaxFailures) {
        m_failures = 0;
        m_link->setKind(MouseLink::Receiver);
        closeDevice();
        return;
    }
    m_retryTimer.start(m_timing.followUp);
}

void MouseDevice::connectBle()
{
    if (!m_ble)
        return;
    if (!m_ble->candidates().isEmpty() && m_ble->isReady()) {
        onBleConnect();
        return;
    }
    m_ble->scanDevices();
}

void MouseDevice::onBleConnect()
{
    if (m_shutDown || m_closed)
        return;   // a link that comes up after closing is not taken
    qDebug() << "onBleConnect 3000";
    m_link->setKind(MouseLink::BluetoothLe);
    emit onConnectState(LinkBluetoothLe);
    m_answerTimer.start(m_timing.bleAnswer);
    requestInfo();
    requestBattery(m_timing.battery);
}

void MouseDevice::onBleLinkLost()
{
    m_answerTimer.start(FrameProtocol::isBleLinkModel(m_linkModel) ? m_timing.bleLost : m_timing.answer);
}

// The receiver in use cannot be read any more: it was pulled out. The link
// closes as at a removal notice (the notice may come later, or never where
// udev is unavailable), but the search goes on, so that the receiver is
// taken up again when it is back, with or without an arrival notice.
void MouseDevice::onReceiverLost()
{
    if (m_shutDown || m_link->kind() != MouseLink::Receiver)
        return;
    qDebug() << "receiver lost";
    stopTimers();
    closeLink();
    reconnect();
}

// Closing is final until an arrival notice or an explicit connect: every
// timer stops and a search still running opens nothing.
void MouseDevice::stopTimers()
{
    m_answerTimer.stop();
    m_batteryTimer->stop();
    if (m_followUpTimer.isActive()) {
        m_followUpTimer.stop();
        m_searching = false;   // its result is dropped; a later connect searches anew
    }
    m_retryTimer.stop();
    m_endOfAudioTimer.stop();
}

void MouseDevice::closeDevice()
{
    qDebug() << "close device";
    m_closed = true;
    stopTimers();
    closeLink();
}

// Closes the link in use and reports it closed. A recording on it ends with
// what arrived: no answer of the mouse will come to finish its files.
void MouseDevice::closeLink()
{
    if (m_link->kind() == MouseLink::None)
        return;
    if (!m_shutDown)
        m_files->linkLost(m_model, m_linkModel);
    qDebug() << "关闭设备，发出信号";
    if (m_link->kind() == MouseLink::BluetoothLe)
        qDebug() << "关闭设备，发出信号2";
    m_link->closeReceiver();
    m_link->setKind(MouseLink::None);
    m_receiverOpen = false;
    m_serialNumber = QStringLiteral("unknown");
    m_model = QStringLiteral("unknown");
    modelChanged();
    m_firmware = QStringLiteral("unknown");
    m_dpi = 0;
    m_wheel = 0;
    m_battery = 0;
    emit onInfoData();
    emit onConnectState(LinkClosed);
}

void MouseDevice::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_files->removeRecordFile();
    closeDevice();
    if (m_ble) {
        m_ble->stop();
        delete m_ble;
        m_ble = nullptr;
    }
}

// ------------------------------------------------------------------ queries

void MouseDevice::startAnswerTimer(int ms)
{
    if (!m_answerTimer.isActive())
        m_answerTimer.start(ms);
}

void MouseDevice::requestInfo()
{
    startAnswerTimer(m_timing.answer);
    m_link->queryInfo();
}

void MouseDevice::requestBattery(int interval)
{
    if (m_model == QLatin1String("unknown")) {
        // The battery query depends on the model; it is sent once the model
        // is known.
        m_batteryDeferred = true;
        requestInfo();
        return;
    }
    startAnswerTimer(interval);
    const bool receiverLink = FrameProtocol::isReceiverLinkModel(m_linkModel);
    const bool oldFirmware = m_firmware == QLatin1String("A1.0");
    const int kind = m_link->kind();
    if ((kind == MouseLink::Receiver && receiverLink) || (kind == MouseLink::BluetoothLe && !receiverLink))
        m_link->queryBattery(oldFirmware);
    else if (kind == MouseLink::Receiver || kind == MouseLink::BluetoothLe)
        requestInfo();
}

void MouseDevice::restartBatteryTimer(int ms)
{
    m_batteryTimer->stop();
    m_batteryTimer->start(ms);
}

void MouseDevice::heartbeat()
{
    qDebug() << "触发心跳；发送一次消息";
    requestInfo();
}

void MouseDevice::checkTimeout()
{
    m_answerTimer.stop();
    if (m_shutDown || m_closed)
        return;
    ++m_heartCount;
    qDebug() << "heartCount: " << m_heartCount;
    qDebug() << "linkModel: " << m_linkModel;
    if (m_linkModel != FrameProtocol::LinkModelReceiverOrLost) {
        m_linkModel = FrameProtocol::LinkModelReceiverOrLost;
        m_link->closeReceiver();   // the connection kind stays
        emit onInfoData();
    }
    reconnect();
}
