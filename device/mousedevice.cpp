/*
 * Joins the transports, the recording files and the key machine into one device object. A frame
 * from the link passes the audio rate guard in onLinkFrame, then handleFrame stops the answer
 * timer and passes it on: a response updates the model, battery and settings fields, audio is
 * decoded, handed to the files and emitted as PCM. Hotkeys or the keyboard hook call the KeyOne
 * slots, which feed the key machine, and its signals leave here under a separate name for each
 * key. instance() makes the shared device, and releaseInstance() shuts it down before deleting it.
 */
#include "device/mousedevice.h"

#include "base/logging.h"
#include "base/mousemodels.h"

#include "device/bleinterface.h"
#include "device/frameprotocol.h"
#include "device/input/globalmouse.h"
#include "device/input/myglobalshortcut.h"
#include "device/msbc.h"

#include <QCoreApplication>
#include <QDebug>

#include <array>
#include <utility>

namespace {

// The process's device: made by instance(), ended by releaseInstance().
MouseDevice*& sharedDevice()
{
    // Returned by reference, so that instance() and releaseInstance() change this one pointer.
    static MouseDevice* device = nullptr;
    return device;
}

} // namespace

// ------------------------------------------------------------------ lifecycle

MouseDevice* MouseDevice::instance(const QString& vendorId, const QString& productId)
{
    // The ids count on the first call; while the device exists, later calls return it whatever ids
    // they pass.
    MouseDevice*& device = sharedDevice();
    if (!device) {
        device = new MouseDevice(vendorId, productId);
        // Released while the application object still exists: the hotkeys
        // it owns remove their native event filters from the application.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &MouseDevice::releaseInstance);
    }
    return device;
}

void MouseDevice::releaseInstance()
{
    // The shared pointer is cleared before the device is torn down, so a second call finds nothing
    // and returns.
    MouseDevice* device = std::exchange(sharedDevice(), nullptr);
    if (!device)
        return;
    device->shutdown();
    delete device;
}

MouseDevice::MouseDevice(const QString& vendorId, const QString& productId, QObject* parent, bool systemKeys)
    : HIDDevice(vendorId, productId, parent)
{
    // A queued connection can carry a LinkState argument only when the type is registered under
    // this name.
    qRegisterMetaType<LinkState>("LinkState");
    m_files = new RecordingFiles(this);
    QObject::connect(m_files, &RecordingFiles::audioWavFile, this, &MouseDevice::audioWavFile);
    m_keys = new KeyPressMachine(this);
    m_keys->setReleaseInterval(m_timing.keyRelease);
    forwardKeySignals();

    // Transports: every frame comes through the link.
    m_ble = BLEInterface::instance(this);
    // The link is given the Bluetooth LE interface, so that has to exist first.
    m_link = new MouseLink(m_ble, this);
    QObject::connect(m_link, &MouseLink::frameReceived, this, &MouseDevice::onLinkFrame);
    QObject::connect(m_link, &MouseLink::receiverLost, this, &MouseDevice::onReceiverLost);
    QObject::connect(m_ble, &BLEInterface::sendmacstr, this, &MouseDevice::onBleConnect);
    QObject::connect(m_ble, &BLEInterface::connectbluettoothonoff, this, &MouseDevice::onBleLinkLost);
    QObject::connect(m_ble, &BLEInterface::linkLost, this, [this] {
        qDebug() << "Bluetooth LE link lost";
        emit linkLost();
    });

    // Timers.
    QObject::connect(&m_answerTimer, &QTimer::timeout, this, &MouseDevice::checkTimeout);

    // Without systemKeys no hotkey or hook is set up here; the KeyOne slots still work when called
    // directly.
    if (systemKeys)
        setupKeys();

    m_batteryTimer = new QTimer(this);
    // Single shot: after a poll the timer stays idle until an answer with a battery value, or a
    // new link, starts the cycle again.
    m_batteryTimer->setSingleShot(true);
    QObject::connect(m_batteryTimer, &QTimer::timeout, this, [this] { requestBattery(m_timing.battery); });

    m_followUpTimer.setSingleShot(true);
    m_retryTimer.setSingleShot(true);
    // A retry goes through connect(), so it reports the scanning state again before it searches.
    QObject::connect(&m_retryTimer, &QTimer::timeout, this, &MouseDevice::connect);

    m_endOfAudioTimer.setSingleShot(true);
    m_endOfAudioTimer.setInterval(m_timing.endOfAudio);
    QObject::connect(&m_endOfAudioTimer, &QTimer::timeout, this, &MouseDevice::endOfAudio);
}

MouseDevice::~MouseDevice() = default;

void MouseDevice::setTiming(const Timing& timing)
{
    m_timing = timing;
    // These two keep a copy of their interval and must be told of the change. The other timers are
    // given theirs from m_timing when they start, so a running one keeps its old time.
    m_endOfAudioTimer.setInterval(m_timing.endOfAudio);
    m_keys->setReleaseInterval(m_timing.keyRelease);
}

void MouseDevice::setChunkBytes(int bytes)
{
    m_files->setChunkBytes(bytes);
}

// The key machine's signals carry the logical key; each key has its own
// signal here.
void MouseDevice::forwardKeySignals()
{
    using KeySignal = void (MouseDevice::*)(int);
    struct Forward
    {
        void (KeyPressMachine::*from)(int, int);
        KeySignal to[4];   // keys 129 to 132
    };
    const Forward forwards[] = {
        {&KeyPressMachine::pressed,
         {&MouseDevice::signalsKeyOne129, &MouseDevice::signalsKeyOne130, &MouseDevice::signalsKeyOne131,
          &MouseDevice::signalsKeyOne132}},
        {&KeyPressMachine::released,
         {&MouseDevice::signalsKeyOne129Over, &MouseDevice::signalsKeyOne130Over,
          &MouseDevice::signalsKeyOne131Over, &MouseDevice::signalsKeyOne132Over}},
        {&KeyPressMachine::shortReleased,
         {&MouseDevice::signalsKeyOne129ShortOver, &MouseDevice::signalsKeyOne130ShortOver,
          &MouseDevice::signalsKeyOne131ShortOver, nullptr}},
    };
    for (const Forward& f : forwards) {
        // The table is local to this function, so the lambda takes its own copy of the four
        // targets.
        const std::array<KeySignal, 4> to = {f.to[0], f.to[1], f.to[2], f.to[3]};
        QObject::connect(m_keys, f.from, this, [this, to](int key, int count) {
            // Key 131 gives index 2. The null entry stands for the short release of key 132, which
            // the key machine does not emit.
            const int i = key - KeyPressMachine::kFirstKey;
            if (i >= 0 && i < 4 && to[size_t(i)])
                emit(this->*to[size_t(i)])(count);
        });
    }
}

void MouseDevice::modelChanged()
{
    // Has to run after a change of m_model or m_productModel, because the key machine keeps the
    // layout it derived from them and would go on routing keys for the previous model.
    m_keys->setModel(m_model, m_productModel);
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
        // A queued slot runs from the event loop, after the native event filter has returned; an
        // automatic connection on the same thread runs it inside the filter.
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
        // The constructor already tries to register the hotkey, so isRegistered() gives the final
        // answer below. The device owns the shortcut as its parent.
        auto* shortcut = new MyGlobalShortCut(QString::fromLatin1(k.text), this);
        m_shortcuts << shortcut;
        QObject::connect(shortcut, &MyGlobalShortCut::activated, this, k.slot, k.hotkeyConnection);
        if (!shortcut->isRegistered()) {
            qDebug() << "hotkey not registered, keyboard hook instead:" << k.text;
            hook->enableFunctionKey(k.virtualKey);
            QObject::connect(hook, k.hookSignal, this, k.slot, Qt::QueuedConnection);
        }
    }
    // 0x7C is F13. It feeds the same slot as F18, so events of both add up in one hold of key 129.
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
    return mousemodel::displayName(m_productModel, m_model);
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
    // Reports the state without starting a search; connect() does both.
    emit onConnectState(LinkScanning);
}

// ------------------------------------------------------------------ settings

void MouseDevice::setDpi(int dpi)
{
    // m_dpi is not set here: it takes its value from the mouse's DPI response. The wheel setting
    // works the same way.
    m_link->setDpi(dpi);
}

void MouseDevice::setWheel(int value)
{
    m_link->setWheel(value);
}

void MouseDevice::setKeyMode(int key, int mode)
{
    m_keys->setKeyMode(key, mode);
}

int MouseDevice::keyMode(int key) const
{
    return m_keys->keyMode(key);
}

void MouseDevice::setWavChunking(bool on)
{
    m_files->setChunking(on);
}

// ------------------------------------------------------------------ frames

// Frames as the transports deliver them: audio beyond the mouse's own rate
// is dropped (a flooding link), everything else is parsed.
void MouseDevice::onLinkFrame(const QByteArray& frame)
{
    const FrameProtocol::FrameKind kind = FrameProtocol::classifyFrame(frame);
    if (kind == FrameProtocol::FrameKind::Audio) {
        // What the frame holds when whole: one mSBC frame over the receiver,
        // up to four sub-frames over Bluetooth LE.
        int pcmBytes = kMsbcPcmBytes;
        // The first byte is not part of a sub-frame: 1 + 2 * kBleSubFrameBytes bytes count as two
        // mSBC frames. The lower bound charges a truncated frame as one, so it cannot pass for
        // free.
        if (FrameProtocol::isBleLinkModel(m_linkModel))
            pcmBytes *= qBound(1, (frame.size() - 1) / kBleSubFrameBytes, kBleSubFrames);
        if (!m_audioGuard.admit(pcmBytes)) {
            // Warns at the first dropped packet alone, so a flood does not fill the log;
            // resetAudioGuard() writes the total.
            if (m_audioGuard.dropped() == 1)
                qWarning() << "audio faster than the mouse sends it: the excess is dropped";
            // A dropped frame never reaches handleFrame, so it neither stops the answer timer nor
            // puts off the end of the audio.
            return;
        }
    }
    handleFrame(frame, kind);
}

void MouseDevice::parseDeviceFrame(const QByteArray& frame)
{
    // Goes past the audio guard: frames given here are handled at whatever rate they come.
    handleFrame(frame, FrameProtocol::classifyFrame(frame));
}

void MouseDevice::handleFrame(const QByteArray& frame, FrameProtocol::FrameKind kind)
{
    // A frame of any kind, even an ignored one, shows that the mouse is there. If the timer ran
    // on, checkTimeout() would close the receiver and search again.
    m_answerTimer.stop();
    // Audio comes about 133 times a second: its lines are packet lines,
    // written only while the log goes to the file.
    if (kind == FrameProtocol::FrameKind::Audio)
        qCDebug(lcPacket) << "length: " << frame.size();
    else
        qDebug() << "length: " << frame.size();
    switch (kind) {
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

void MouseDevice::handleResponse(const QByteArray& frame)
{
    // The first answer after audio: the recording has ended.
    m_files->answerArrived(m_model, m_linkModel);

    // Handled after the recording is finished, since this response may change m_model or
    // m_linkModel and the files belong to the values that held while the audio came.
    const FrameProtocol::Response r = FrameProtocol::parseResponse(frame);
    switch (r.id) {
    case FrameProtocol::ResponseWheel:
        // A response too short for its value leaves the has flag unset, and the last known value
        // stays.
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
            // From here on this value selects the audio decoder and takes part in the choice of
            // the battery query.
            m_linkModel = r.linkModel;
            qDebug() << "获取的linkModel：" << m_linkModel;
        }
        if (r.hasSerial) {
            m_serialNumber = r.serial;
            qDebug() << "获取的sn：" << m_serialNumber;
            // The fallback name is for a mouse that has not given its model; a model learned from
            // a model response is not overwritten.
            if (m_model.isEmpty() || m_model == QLatin1String("unknown")) {
                m_model = QStringLiteral("ZE08");
                modelChanged();
            }
            // requestBattery() compares with exactly this text to choose the query for old
            // firmware, so both places must change together.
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
            // Both names are set before modelChanged(), which passes them to the key machine
            // together.
            m_productModel = r.productModel;
            m_model = FrameProtocol::modelNameFromProduct(r.productModel, m_model);
            modelChanged();
            m_firmware = FrameProtocol::firmwareForProduct(r.productModel, r.firmware);
            qDebug() << "设备型号：" << m_model;
            qDebug() << "固件版本号：" << m_firmware;
            emit onSnChange(m_serialNumber);
            if (m_batteryDeferred) {
                // Cleared before the call, because requestBattery() sets it again if the model is
                // still "unknown".
                m_batteryDeferred = false;
                requestBattery(m_timing.battery);
            }
        }
        break;
    case FrameProtocol::ResponseBattery:
        if (r.hasBattery) {
            m_battery = r.battery;
            qDebug() << "获取的电量: " << m_battery;
            // The answer sets the time of the next poll, and some products are polled at the
            // longer interval.
            restartBatteryTimer(mousemodel::productHas(m_productModel, mousemodel::LongBatteryInterval)
                                    ? m_timing.batteryLong
                                    : m_timing.battery);
        }
        break;
    default:
        break;
    }
    // Reached for unknown ids and for responses without a value too, so the signal does not prove
    // that something changed.
    emit onInfoData();
}

// ------------------------------------------------------------------ audio

void MouseDevice::handleAudio(const QByteArray& frame)
{
    // Every audio frame handled here restarts the timer, so endOfAudio() runs once no frame has
    // come for the whole interval.
    m_endOfAudioTimer.start(m_timing.endOfAudio);

    char out[kBleAudioMaxPcmBytes];
    // Stays 0 when the link model is neither kind, as before the first info response. The raw
    // frame still goes to the files, and an empty PCM block is emitted.
    int n = 0;
    if (FrameProtocol::isBleLinkModel(m_linkModel))
        n = decodeBleAudioFrames(frame.constData(), frame.size(), out);
    else if (FrameProtocol::isReceiverLinkModel(m_linkModel))
        n = decodeHidAudioFrame(frame.constData(), frame.size(), out);
    // Keeps a negative decoder result, or one beyond the buffer, from becoming the length of the
    // copy below.
    n = qBound(0, n, int(sizeof out));
    // This constructor copies the bytes, so receivers may keep the block after the stack buffer is
    // gone.
    const QByteArray pcm(out, n);
    qCDebug(lcPacket) << "count: " << n;

    // Capture files and chunks; PCM goes on even when they cannot be written.
    m_files->appendAudio(frame, pcm);

    qCDebug(lcPacket) << "onAudioData";
    emit onAudioData(pcm);
}

// A burst or recording ends: the next one has the full allowance, and what
// was dropped of this one is counted in the log.
void MouseDevice::resetAudioGuard()
{
    if (const int dropped = m_audioGuard.reset())
        qWarning() << "audio faster than the mouse sends it:" << dropped << "packets dropped";
}

void MouseDevice::endOfAudio()
{
    resetAudioGuard();
    // Started before the query on purpose: requestBattery() leaves a running answer timer alone,
    // so this timeout holds even when the query turns into an information request.
    m_answerTimer.start(m_timing.endOfAudioAnswer);
    requestBattery(m_timing.endOfAudioAnswer);
}

void MouseDevice::startRecord()
{
    // A pending timeout would close the receiver and start a search in the middle of the
    // recording.
    m_answerTimer.stop();
    resetAudioGuard();
    // The files and the decoder are made ready before the mouse is told to record, so that the
    // first audio frame finds no state of the previous recording.
    m_files->begin();
    msbcDecoder()->reset();
    m_link->sendRecording(true);
}

void MouseDevice::stopRecord()
{
    // The files learn of the stop before the command goes out, and so before the mouse can answer
    // it.
    m_files->end();
    m_link->sendRecording(false);
}

// ------------------------------------------------------------------ keys

void MouseDevice::KeyOne129() { m_keys->keyEvent(129); }
// Ends the hold at once instead of waiting for the release timer. With no event counted, the key
// machine emits nothing.
void MouseDevice::KeyOne129Over() { m_keys->release(129); }
void MouseDevice::KeyOne130() { m_keys->keyEvent(130); }
void MouseDevice::KeyOne130Over() { m_keys->release(130); }
void MouseDevice::KeyOne131() { m_keys->keyEvent(131); }
void MouseDevice::KeyOne131Over() { m_keys->release(131); }
void MouseDevice::KeyOne132() { m_keys->keyEvent(132); }
void MouseDevice::KeyOne132Over() { m_keys->release(132); }

// ------------------------------------------------------------------ arrival

bool MouseDevice::pathMatches(const QString& path, const QString& vendorId, const QString& productId)
{
    // A path such as "HID#VID_1234&PID_5678#x" splits into three parts, the second holding both
    // ids. Dropping the four characters "VID_" and "PID_" and adding "0x" gives "0x1234" and
    // "0x5678", so the ids passed in need the "0x" prefix too.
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
    if (m_link->kind() == MouseLink::None && !m_shutDown)
        QTimer::singleShot(m_timing.arrival, this, [this] {
            // Tested again because the link may have come up during the delay. With this object as
            // context, the call is dropped if the device is deleted first.
            if (m_link->kind() == MouseLink::None)
                connect();
        });
}

void MouseDevice::onDeviceRemoved(const QString& path)
{
    if (!pathMatches(path, vendorId(), productId()))
        return;
    qDebug() << "device removed";
    // A link over Bluetooth LE does not depend on the receiver and stays open. Of several removal
    // notices the first closes the link, and the rest find its kind already None.
    if (m_link->kind() == MouseLink::Receiver)
        closeDevice();
}
