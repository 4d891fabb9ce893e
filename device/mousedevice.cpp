#include "device/mousedevice.h"

#include "device/bleinterface.h"
#include "device/frameprotocol.h"
#include "device/hidinterface.h"
#include "device/input/globalmouse.h"
#include "device/input/myglobalshortcut.h"
#include "device/msbc.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString kSoundBin = QStringLiteral("sound.bin");
const QString kSoundPcm = QStringLiteral("sound.pcm");

MouseDevice* s_instance = nullptr;

// Appends bytes to a capture file, opened and closed for each packet.
void appendToFile(QFile& file, const QByteArray& bytes)
{
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qDebug() << "open failed" << file.errorString();
        return;
    }
    file.write(bytes);
    file.flush();
    file.close();
}

// Logical key number to its slot in the per-key arrays.
int keyIndex(int key)
{
    return (key >= 129 && key <= 132) ? key - 129 : -1;
}

} // namespace

// ------------------------------------------------------------------ lifecycle

MouseDevice* MouseDevice::instance(const QString& vendorId, const QString& productId)
{
    if (!s_instance) {
        s_instance = new MouseDevice(vendorId, productId);
        // Released while the application object still exists: the hotkeys
        // it owns remove their native event filters from the application.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &MouseDevice::releaseInstance);
    }
    return s_instance;
}

void MouseDevice::releaseInstance()
{
    MouseDevice* device = s_instance;
    if (!device)
        return;
    s_instance = nullptr;
    device->shutdown();
    delete device;
}

MouseDevice::MouseDevice(const QString& vendorId, const QString& productId, QObject* parent, bool systemKeys)
    : HIDDevice(vendorId, productId, parent)
{
    qRegisterMetaType<LinkState>("LinkState");
    m_chunk = QByteArray(m_chunkBytes, '\0');
    m_soundBin.setFileName(kSoundBin);
    m_soundPcm.setFileName(kSoundPcm);

    // Transports.
    m_ble = BLEInterface::instance(this);
    QObject::connect(m_ble, &BLEInterface::dataReceived, this, &MouseDevice::parseDeviceFrame);
    QObject::connect(m_ble, &BLEInterface::sendmacstr, this, &MouseDevice::onBleConnect);
    QObject::connect(m_ble, &BLEInterface::connectbluettoothonoff, this, &MouseDevice::onBleLinkLost);
    QObject::connect(HidInterface::instance(), &HidInterface::onData, this, &MouseDevice::parseDeviceFrame);

    // Timers.
    QObject::connect(&m_answerTimer, &QTimer::timeout, this, &MouseDevice::checkTimeout);
    void (MouseDevice::*overSlots[4])() = {&MouseDevice::KeyOne129Over, &MouseDevice::KeyOne130Over,
                                           &MouseDevice::KeyOne131Over, &MouseDevice::KeyOne132Over};
    for (int i = 0; i < 4; ++i) {
        m_releaseTimer[i].setSingleShot(true);
        QObject::connect(&m_releaseTimer[i], &QTimer::timeout, this, overSlots[i]);
    }

    if (systemKeys)
        setupKeys();

    m_batteryTimer = new QTimer(this);
    m_batteryTimer->setSingleShot(true);
    QObject::connect(m_batteryTimer, &QTimer::timeout, this, [this] { requestBattery(m_timing.battery); });

    m_followUpTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
    QObject::connect(&m_retryTimer, &QTimer::timeout, this, &MouseDevice::connect);

    m_endOfAudioTimer.setSingleShot(true);
    m_endOfAudioTimer.setInterval(m_timing.endOfAudio);
    QObject::connect(&m_endOfAudioTimer, &QTimer::timeout, this, &MouseDevice::endOfAudio);
}

MouseDevice::~MouseDevice()
{
    if (m_chunkFile.isOpen())
        m_chunkFile.close();
}

void MouseDevice::setTiming(const Timing& timing)
{
    m_timing = timing;
    m_endOfAudioTimer.setInterval(m_timing.endOfAudio);
}

void MouseDevice::setChunkBytes(int bytes)
{
    m_chunkBytes = qMax(bytes, kBleAudioMaxPcmBytes);
    m_chunk = QByteArray(m_chunkBytes, '\0');
    m_chunkCount = 0;
}

// The extra keys reach the desktop as F18, F19, F20, F17 and F13. Each is a
// system-wide hotkey; a key whose hotkey cannot be registered comes from the
// keyboard hook instead. F13 always comes from the hook.
void MouseDevice::setupKeys()
{
    struct Key
    {
        const char* text;
        int virtualKey;
        void (MouseDevice::*slot)();
        void (GlobalMouse::*hookSignal)();
        Qt::ConnectionType hotkeyConnection;
    };
    const Key keys[] = {
        {"F18", 0x81, &MouseDevice::KeyOne129, &GlobalMouse::sendF18, Qt::QueuedConnection},
        {"F19", 0x82, &MouseDevice::KeyOne130, &GlobalMouse::sendF19, Qt::AutoConnection},
        {"F20", 0x83, &MouseDevice::KeyOne131, &GlobalMouse::sendF20, Qt::AutoConnection},
        {"F17", 0x80, &MouseDevice::KeyOne132, &GlobalMouse::sendF17, Qt::AutoConnection},
    };
    GlobalMouse* hook = GlobalMouse::instance();
    for (const Key& k : keys) {
        auto* shortcut = new MyGlobalShortCut(QString::fromLatin1(k.text), this);
        m_shortcuts << shortcut;
        QObject::connect(shortcut, &MyGlobalShortCut::activated, this, k.slot, k.hotkeyConnection);
        if (!shortcut->isRegistered()) {
            qDebug() << "hotkey not registered, keyboard hook instead:" << k.text;
            hook->enableFunctionKey(k.virtualKey);
            QObject::connect(hook, k.hookSignal, this, k.slot, Qt::QueuedConnection);
        }
    }
    hook->enableFunctionKey(0x7C);
    QObject::connect(hook, &GlobalMouse::sendF13, this, &MouseDevice::KeyOne129, Qt::QueuedConnection);
}

// ------------------------------------------------------------------ info

QString MouseDevice::description()
{
    return QStringLiteral("old JovMouse with VID: %1, PID: %2").arg(vendorId(), productId());
}

QString MouseDevice::displayModelName() const
{
    if (m_productModel == QLatin1String("WyBT5.2 Mouse"))
        return QStringLiteral("Y62");
    return m_model;
}

QString MouseDevice::linkModeName(int linkModel)
{
    switch (linkModel) {
    case 2:
        return tr("蓝牙1");
    case 3:
        return tr("蓝牙2");
    case 4:
    case 5:
        return tr("接收器");
    default:
        return tr("未知");
    }
}

void MouseDevice::emitScanning()
{
    emit onConnectState(LinkScanning);
}

// ------------------------------------------------------------------ connecting

void MouseDevice::connect()
{
    if (m_shutDown)
        return;
    if (m_searching) {
        // One search at a time: hidapi is not used from several threads at
        // once and a failed open is counted once.
        qDebug() << "device search already running";
        return;
    }
    m_retryTimer.stop();
    emit onConnectState(LinkScanning);
    qDebug() << "设备扫描中..." << vendorId() << productId();
    startSearch(SearchFollowUp::Connect);
}

void MouseDevice::reconnect()
{
    if (m_shutDown)
        return;
    if (m_searching) {
        qDebug() << "device search already running";
        return;
    }
    m_retryTimer.stop();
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
    watcher->setFuture(QtConcurrent::run([vid, pid] { return HidInterface::instance()->findDevice(vid, pid); }));
}

void MouseDevice::searchFinished(int result, SearchFollowUp followUp)
{
    m_searching = false;
    if (m_shutDown)
        return;   // a search that ended after shutdown opens nothing
    // Result 1: the mouse is present as a Bluetooth device. Without a usable
    // Bluetooth LE transport the receiver is tried instead.
    const bool ble = result == 1 && m_ble && m_ble->isAvailable();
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
    if (HidInterface::instance()->connectDevice(vendorId(), productId()) == 1) {
        m_connectionKind = 1;
        m_receiverOpen = true;
        m_failures = 0;
        requestInfo();
        emit onConnectState(LinkReceiver);
    } else {
        // Restarts the answer timer: the search repeats until the mouse answers.
        requestInfo();
    }
}

void MouseDevice::connectReceiver()
{
    if (HidInterface::instance()->connectDevice(vendorId(), productId()) == 1) {
        m_connectionKind = 1;
        m_receiverOpen = true;
        m_failures = 0;
        requestInfo();
        requestBattery(m_timing.battery);
        emit onConnectState(LinkReceiver);
        return;
    }
    m_receiverOpen = false;
    ++m_failures;
    if (m_failures >= kMaxFailures) {
        m_failures = 0;
        m_connectionKind = 1;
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
    qDebug() << "onBleConnect 3000";
    m_connectionKind = 2;
    m_bleUp = true;
    emit onConnectState(LinkBluetoothLe);
    m_answerTimer.start(m_timing.bleAnswer);
    requestInfo();
    requestBattery(m_timing.battery);
}

void MouseDevice::onBleLinkLost()
{
    m_answerTimer.start(FrameProtocol::isBleLinkModel(m_linkModel) ? m_timing.bleLost : m_timing.answer);
}

void MouseDevice::closeDevice()
{
    qDebug() << "close device";
    if (m_connectionKind == 0)
        return;
    m_answerTimer.stop();
    qDebug() << "关闭设备，发出信号";
    if (m_connectionKind == 1) {
        qDebug() << "关闭设备，发出信号1";
        HidInterface::instance()->disconnectDevice();
    } else if (m_connectionKind == 2) {
        qDebug() << "关闭设备，发出信号2";
    }
    m_connectionKind = 0;
    m_bleUp = false;
    m_receiverOpen = false;
    m_serialNumber = QStringLiteral("unknown");
    m_model = QStringLiteral("unknown");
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
    if (!m_lastRecordFile.isEmpty() && QFileInfo::exists(m_lastRecordFile))
        QFile::remove(m_lastRecordFile);
    closeDevice();
    // Closing leaves the polling timers to a later reconnect; after shutdown
    // none of them may reopen the receiver.
    m_answerTimer.stop();
    m_batteryTimer->stop();
    m_followUpTimer.stop();
    m_retryTimer.stop();
    m_endOfAudioTimer.stop();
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
    if (m_connectionKind == 1)
        HidInterface::instance()->sendCmd(2);
    else if (m_connectionKind == 2 && m_ble)
        m_ble->bluetoothc_sendcmd(2);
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
    if (m_connectionKind == 1 && receiverLink) {
        const int written = HidInterface::instance()->sendCmd(oldFirmware ? 2 : 3);
        qDebug() << "写入成功：" << written;
    } else if (m_connectionKind == 2 && !receiverLink) {
        if (m_ble)
            m_ble->bluetoothc_sendcmd(oldFirmware ? 2 : 4);
    } else if (m_connectionKind == 1 || m_connectionKind == 2) {
        requestInfo();
    }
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
    if (m_shutDown)
        return;
    ++m_heartCount;
    qDebug() << "heartCount: " << m_heartCount;
    qDebug() << "linkModel: " << m_linkModel;
    if (m_linkModel != FrameProtocol::LinkModelReceiverOrLost) {
        const int kind = m_connectionKind;
        m_linkModel = FrameProtocol::LinkModelReceiverOrLost;
        if (kind == 1) {
            qDebug() << "关闭设备，发出信号1";
            HidInterface::instance()->disconnectDevice();
        }
        emit onInfoData();
    }
    reconnect();
}

// ------------------------------------------------------------------ settings

// A setting goes over the current link; the mouse's answer stores it.
void MouseDevice::sendSetting(int (HidInterface::*overReceiver)(int), void (BLEInterface::*overBle)(int),
                              int value)
{
    if (m_connectionKind == 1) {
        qDebug() << "写入成功：" << (HidInterface::instance()->*overReceiver)(value);
        return;
    }
    if (m_connectionKind == 2 && m_ble)
        (m_ble->*overBle)(value);
    qDebug() << "写入成功：";
}

void MouseDevice::setDpi(int dpi)
{
    sendSetting(&HidInterface::setDpi, &BLEInterface::bluetooth_setdpi, dpi);
}

void MouseDevice::setWheel(int value)
{
    sendSetting(&HidInterface::setWheel, &BLEInterface::bluetooth_setwheel, value);
}

void MouseDevice::setKeyMode(int key, int mode)
{
    const int i = keyIndex(key);
    if (i >= 0 && i < 3)
        m_keyMode[i] = mode;
}

int MouseDevice::keyMode(int key) const
{
    const int i = keyIndex(key);
    return (i >= 0 && i < 3) ? m_keyMode[i] : 0;
}

void MouseDevice::setWavChunking(bool on)
{
    m_chunking = on;
}

// ------------------------------------------------------------------ frames

void MouseDevice::parseDeviceFrame(const QByteArray& frame)
{
    m_answerTimer.stop();
    qDebug() << "length: " << frame.size();
    switch (FrameProtocol::classifyFrame(frame)) {
    case FrameProtocol::FrameKind::Response:
        handleResponse(frame);
        break;
    case FrameProtocol::FrameKind::Audio:
        handleAudio(frame);
        break;
    case FrameProtocol::FrameKind::Ignored:
        break;
    }
}

void MouseDevice::writeRecordFile()
{
    if (!m_lastRecordFile.isEmpty() && QFileInfo::exists(m_lastRecordFile))
        QFile::remove(m_lastRecordFile);
    QString link;
    if (m_linkModel == 2)
        link = QStringLiteral("Ble1");
    else if (m_linkModel == 3)
        link = QStringLiteral("Ble2");
    else if (FrameProtocol::isReceiverLinkModel(m_linkModel))
        link = QStringLiteral("Hid");
    const QString name = QStringLiteral("record%1_%2_%3_%4.wav")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")),
                                  FrameProtocol::safeModelText(m_model), link,
                                  QCoreApplication::applicationVersion());
    qDebug() << name;
    if (!pcmToWav(kSoundPcm, name, 1, 16000, 16))
        qDebug() << "open failed" << name;
    m_lastRecordFile = name;
}

void MouseDevice::handleResponse(const QByteArray& frame)
{
    // The first answer after audio: the recording has ended. Answers during
    // a recording (battery polling over the receiver goes on) leave the file
    // to the first answer after it, instead of rewriting the whole recording
    // every few seconds.
    if (!m_recording) {
        if (m_audioSinceResponse)
            writeRecordFile();
        m_audioSinceResponse = false;
    }

    const FrameProtocol::Response r = FrameProtocol::parseResponse(frame);
    switch (r.id) {
    case FrameProtocol::ResponseWheel:
        if (r.hasWheel) {
            m_wheel = r.wheel;
            qDebug() << "滚轮开关：" << m_wheel;
        }
        break;
    case FrameProtocol::ResponseDpi:
        if (r.hasDpi) {
            m_dpi = r.dpi;
            qDebug() << "DPI：" << m_dpi;
        }
        break;
    case FrameProtocol::ResponseInfo:
        if (r.hasLinkModel) {
            m_linkModel = r.linkModel;
            qDebug() << "获取的linkModel：" << m_linkModel;
        }
        if (r.hasSerial) {
            m_serialNumber = r.serial;
            qDebug() << "获取的sn：" << m_serialNumber;
            if (m_model.isEmpty() || m_model == QLatin1String("unknown"))
                m_model = QStringLiteral("ZE08");
            m_firmware = QStringLiteral("A1.0");
            emit onSnChange(m_serialNumber);
        }
        if (r.hasBattery) {
            m_battery = r.battery;
            qDebug() << "获取的电压: " << r.voltage;
            qDebug() << "计算的电量: " << m_battery;
            restartBatteryTimer(m_timing.batteryVoltage);
        }
        break;
    case FrameProtocol::ResponseModel:
        if (!r.hasModel)
            return;   // carries nothing: nothing changes, nothing is emitted
        qDebug() << "HIDDeviceRead::len " << r.productModel;
        // A frame with an empty model text keeps the known product model.
        if (!r.productModel.isEmpty()) {
            m_productModel = r.productModel;
            m_model = FrameProtocol::modelNameFromProduct(r.productModel, m_model);
            m_firmware = FrameProtocol::firmwareForProduct(r.productModel, r.firmware);
            qDebug() << "设备型号：" << m_model;
            qDebug() << "固件版本号：" << m_firmware;
            emit onSnChange(m_serialNumber);
            if (m_batteryDeferred) {
                m_batteryDeferred = false;
                requestBattery(m_timing.battery);
            }
        }
        break;
    case FrameProtocol::ResponseBattery:
        if (r.hasBattery) {
            m_battery = r.battery;
            qDebug() << "获取的电量: " << m_battery;
            restartBatteryTimer(m_productModel == QLatin1String("WyZE08") ? m_timing.batteryLong
                                                                          : m_timing.battery);
        }
        break;
    default:
        break;
    }
    emit onInfoData();
}

// ------------------------------------------------------------------ audio

QString MouseDevice::chunkName(int index) const
{
    return m_chunkFolder + QStringLiteral("/soundTmp") + QString::number(index) + QStringLiteral(".wav");
}

bool MouseDevice::openChunkFile(int index)
{
    if (m_chunkFile.isOpen())
        m_chunkFile.close();
    m_chunkFile.setFileName(chunkName(index));
    return m_chunkFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// Writes the collected PCM as the chunk numbered by the names so far. num is
// the number sent with audioWavFile: the chunk's index, or -1 for the last
// chunk of a recording, which is always announced so that a consumer never
// waits for it in vain.
void MouseDevice::finishChunk(int num)
{
    const int index = m_chunkNames.size();
    const QString name = chunkName(index);
    if (!m_chunkFile.isOpen() && !openChunkFile(index)) {
        qDebug() << "open file failed, reopen";
        openChunkFile(index);
    }
    bool written = false;
    if (m_chunkFile.isOpen()) {
        written = m_chunkFile.write(wavHeader(m_chunkCount, 1, 16000, 16)) == 44
            && m_chunkFile.write(m_chunk.constData(), m_chunkCount) == m_chunkCount;
        m_chunkFile.close();
    }
    if (!written)
        qDebug() << "open failed" << m_chunkFile.errorString();
    if (written || num < 0) {
        m_chunkNames << name;
        emit audioWavFile(name, num < 0 ? -1 : index);
    }
    m_chunkCount = 0;
    m_chunk.fill('\0');
}

void MouseDevice::handleAudio(const QByteArray& frame)
{
    m_endOfAudioTimer.start(m_timing.endOfAudio);
    m_audioSinceResponse = true;

    appendToFile(m_soundBin, frame);

    char out[kBleAudioMaxPcmBytes];
    int n = 0;
    if (FrameProtocol::isBleLinkModel(m_linkModel))
        n = decodeBleAudioFrames(frame.constData(), frame.size(), out);
    else if (FrameProtocol::isReceiverLinkModel(m_linkModel))
        n = decodeHidAudioFrame(frame.constData(), frame.size(), out);
    n = qBound(0, n, int(sizeof out));
    const QByteArray pcm(out, n);
    qDebug() << "count: " << n;

    appendToFile(m_soundPcm, pcm);

    if (m_chunkActive) {
        // A chunk closes at the first packet that would not fit in it.
        if (m_chunkCount > 0 && m_chunkCount + n > m_chunkBytes) {
            finishChunk(m_chunkNames.size());
            if (!openChunkFile(m_chunkNames.size()))
                qDebug() << "open failed" << m_chunkFile.errorString();
        }
        const int take = qMin(n, m_chunkBytes - m_chunkCount);
        memcpy(m_chunk.data() + m_chunkCount, pcm.constData(), size_t(take));
        m_chunkCount += take;
    }

    qDebug() << "onAudioData";
    emit onAudioData(pcm);
}

void MouseDevice::endOfAudio()
{
    m_answerTimer.start(m_timing.endOfAudioAnswer);
    requestBattery(m_timing.endOfAudioAnswer);
}

void MouseDevice::startRecord()
{
    m_answerTimer.stop();
    m_soundPcm.setFileName(kSoundPcm);
    QFile::remove(kSoundPcm);
    m_soundBin.setFileName(kSoundBin);
    QFile::remove(kSoundBin);
    if (m_chunkFile.isOpen())
        m_chunkFile.close();
    QDir folder(m_chunkFolder);
    if (folder.exists() && !folder.removeRecursively())
        qDebug() << "remove failed" << m_chunkFolder;
    if (!QDir().mkpath(m_chunkFolder))
        qDebug() << "create failed" << m_chunkFolder;
    m_chunkNames.clear();
    m_chunkActive = m_chunking;
    if (m_chunkActive && !openChunkFile(0)) {
        qDebug() << "open file failed, reopen";
        openChunkFile(0);
    }
    m_chunkCount = 0;
    m_chunk.fill('\0');
    msbcDecoder()->reset();
    m_recording = true;

    if (m_connectionKind == 1) {
        qDebug() << " startRecord hid";
        HidInterface::instance()->sendCmd(1);
    } else {
        qDebug() << "startRecord ble";
        if (m_ble)
            m_ble->bluetoothc_sendcmd(1);
    }
}

void MouseDevice::stopRecord()
{
    if (m_chunkActive)
        finishChunk(-1);
    m_chunkActive = false;
    m_chunking = false;
    m_recording = false;
    if (m_connectionKind == 1) {
        qDebug() << " stopRecord hid";
        HidInterface::instance()->sendCmd(0);
    } else {
        qDebug() << "stopRecord ble";
        if (m_ble)
            m_ble->bluetoothc_sendcmd(0);
    }
}

// ------------------------------------------------------------------ keys

bool MouseDevice::modelContains(std::initializer_list<const char*> texts) const
{
    for (const char* t : texts)
        if (m_model.contains(QLatin1String(t)))
            return true;
    return false;
}

bool MouseDevice::isRemappedProduct() const
{
    return m_productModel == QLatin1String("WyK518") || m_productModel == QLatin1String("WyK260")
        || m_productModel == QLatin1String("WyBT5.2 Mouse");
}

// The logical key whose press and long-release signals a physical key 129
// to 131 gives, by model.
int MouseDevice::routedKey(int key) const
{
    if (key == 129)
        return modelContains({"T402", "K3", "ZO06"}) ? 130 : isRemappedProduct() ? 131 : 129;
    if (key == 130)
        return modelContains({"K3"}) ? 129 : 130;
    if (key == 131)
        return isRemappedProduct() ? 129 : 131;
    return key;
}

void MouseDevice::emitPress(int key, int count)
{
    static const KeySignal press[] = {&MouseDevice::signalsKeyOne129, &MouseDevice::signalsKeyOne130,
                                      &MouseDevice::signalsKeyOne131, &MouseDevice::signalsKeyOne132};
    emit(this->*press[keyIndex(routedKey(key))])(count);
}

void MouseDevice::emitLongRelease(int key, int count)
{
    static const KeySignal over[] = {&MouseDevice::signalsKeyOne129Over, &MouseDevice::signalsKeyOne130Over,
                                     &MouseDevice::signalsKeyOne131Over, &MouseDevice::signalsKeyOne132Over};
    emit(this->*over[keyIndex(routedKey(key))])(count);
}

void MouseDevice::emitShortRelease(int key)
{
    int target = 0;
    if (key == 129)
        target = modelContains({"T402", "K3", "ZO06"}) ? 130 : isRemappedProduct() ? 131 : 129;
    else if (key == 130)
        target = modelContains({"ZE08", "T406"}) ? 130 : modelContains({"K3"}) ? 129 : 0;
    else if (key == 131)
        target = isRemappedProduct() ? 129 : 131;
    switch (target) {
    case 129: emit signalsKeyOne129ShortOver(1); break;
    case 130: emit signalsKeyOne130ShortOver(1); break;
    case 131: emit signalsKeyOne131ShortOver(1); break;
    default: break;
    }
}

void MouseDevice::keyEvent(int key)
{
    const int i = keyIndex(key);
    qDebug().noquote() << QStringLiteral("按下了%1").arg(key);
    int& c = m_keyCount[i];
    if (key == 132) {
        if (c == 1)
            emit signalsKeyOne132(1);
    } else {
        const int m = m_keyMode[i];
        if ((c == 0 && m == 0) || (c == 1 && m == 1))
            emitPress(key, c);
    }
    ++c;
    m_releaseTimer[i].start(m_timing.keyRelease);
}

void MouseDevice::keyRelease(int key)
{
    const int i = keyIndex(key);
    int& c = m_keyCount[i];
    qDebug() << "抬起了" << c;
    if (key == 132) {
        if (c >= 1)
            emit signalsKeyOne132Over(c);
    } else {
        const int m = m_keyMode[i];
        if (m == 1 && c == 1)
            emitShortRelease(key);
        else if (c >= (m == 1 ? 2 : 1))
            emitLongRelease(key, c);
    }
    c = 0;
    m_releaseTimer[i].stop();
}

void MouseDevice::KeyOne129() { keyEvent(129); }
void MouseDevice::KeyOne129Over() { keyRelease(129); }
void MouseDevice::KeyOne130() { keyEvent(130); }
void MouseDevice::KeyOne130Over() { keyRelease(130); }
void MouseDevice::KeyOne131() { keyEvent(131); }
void MouseDevice::KeyOne131Over() { keyRelease(131); }
void MouseDevice::KeyOne132() { keyEvent(132); }
void MouseDevice::KeyOne132Over() { keyRelease(132); }

// ------------------------------------------------------------------ arrival

bool MouseDevice::pathMatches(const QString& path, const QString& vendorId, const QString& productId)
{
    const QStringList parts = path.split(QLatin1Char('#'));
    if (parts.size() < 3)
        return false;
    const QStringList ids = parts.at(1).split(QLatin1Char('&'));
    if (ids.size() < 2)
        return false;
    const QString vid = QStringLiteral("0x") + ids.at(0).mid(4);
    const QString pid = QStringLiteral("0x") + ids.at(1).mid(4);
    return vid.compare(vendorId, Qt::CaseInsensitive) == 0 && pid.compare(productId, Qt::CaseInsensitive) == 0;
}

void MouseDevice::onDeviceArrived(const QString& path)
{
    if (!pathMatches(path, vendorId(), productId()))
        return;
    qDebug() << "device arrived";
    // The receiver arrives as several device nodes whose notices may come
    // apart: a delayed connect is dropped when an earlier one connected.
    if (m_connectionKind == 0 && !m_shutDown)
        QTimer::singleShot(m_timing.arrival, this, [this] {
            if (m_connectionKind == 0)
                connect();
        });
}

void MouseDevice::onDeviceRemoved(const QString& path)
{
    if (!pathMatches(path, vendorId(), productId()))
        return;
    qDebug() << "device removed";
    if (m_connectionKind == 1)
        closeDevice();
}
