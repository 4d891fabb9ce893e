// The voice road over Bluetooth LE: the mouse is paired as a Bluetooth HID
// device and reached through the Bluetooth LE transport (a scripted
// peripheral). Holding the voice key starts the dispatcher's recognition,
// the mouse records over the link, its audio reaches the fake dictation
// service and the recognised text is typed into the focused field.
#include "device/bleinterface.h"
#include "device/mousedevice.h"
#include "dispatch/keydispatch.h"
#include "dispatch/mouseaccess.h"
#include "tests/fakes/bleperipheral/fakeperipheral.h"
#include "tests/fakes/receiver/fakereceiver.h"
#include "tests/support/voicefixture.h"

using namespace voicefixture;

namespace {
const QString kVid = QStringLiteral("0x5a51");
const QString kPid = QStringLiteral("0x5654");
} // namespace

class TestDispatchBle : public QObject
{
    Q_OBJECT
    Services m_services;
    fakeble::World* m_world = nullptr;
    MouseDevice* m_device = nullptr;

    // The mouse's voice key (130) drives the dispatcher through the key
    // dispatch, which starts and stops the mouse's recording; the
    // dispatcher's recogniser takes the mouse's audio.
    void wire(FunControlCenter& fcc, KeyDispatch& keys)
    {
        fcc.setMouse(MouseAccess::of(m_device));
        keys.setMouse(MouseAccess::of(m_device));
        KeyDispatch::Functions functions;
        functions.press = [&fcc](int key) {
            if (key == 130)
                fcc.onVoiceKeyLongPress();
        };
        functions.release = [&fcc](int key) {
            if (key == 130)
                fcc.onVoiceKeyRelease();
        };
        keys.setFunctions(functions);
        connect(m_device, &MouseDevice::signalsKeyOne130, &keys, [&keys](int n) { keys.press(130, n); });
        connect(m_device, &MouseDevice::signalsKeyOne130Over, &keys, [&keys](int n) { keys.longRelease(130, n); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_services.start());
        QVERIFY(QDir::setCurrent(m_services.env.home.path()));
        m_world = new fakeble::World;
        BLEInterface::setBackendFactory([this] { return m_world->backend(); });
        // No receiver plugged in: the mouse is present as a Bluetooth HID
        // device only.
        fakereceiver::configureFromText(
            "present=0\nbluetooth_product=ZE08 - 02\nbluetooth_address=C0:11:22:33:44:55\n"
            "bluetooth_vid=1234\nbluetooth_pid=0001");
        fakeble::Peripheral p;
        p.name = QStringLiteral("ZE08 - 02");
        p.address = QBluetoothAddress(QStringLiteral("C0:11:22:33:44:55"));
        p.audioFramesPerRecording = 100;   // three seconds of speech
        m_world->peripherals << p;
        m_device = new MouseDevice(kVid, kPid, nullptr, false);
        MouseDevice::Timing t;
        t.keyRelease = 300;
        m_device->setTiming(t);
        m_device->connect();
        QTRY_COMPARE_WITH_TIMEOUT(m_device->connectionKind(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_device->linkModel(), 2, 5000);
    }
    void cleanupTestCase()
    {
        m_device->shutdown();
        delete m_device;
        BLEInterface::setBackendFactory({});
        delete m_world;
    }
    void init() { m_services.newDictation(); }

    void holdSpeakReleaseOverBluetooth()
    {
        m_services.iat->addSession(sentence());
        FunControlCenter fcc;
        KeyDispatch keys;
        wire(fcc, keys);
        TextField field;
        field.typeFor(fcc);
        QSignalSpy finished(&fcc, &FunControlCenter::finishTask);
        QSignalSpy audio(m_device, &MouseDevice::onAudioData);

        // The mouse repeats the voice key while it is held.
        QTimer held;
        connect(&held, &QTimer::timeout, m_device, &MouseDevice::KeyOne130);
        m_device->KeyOne130();
        held.start(100);
        QTRY_VERIFY_WITH_TIMEOUT(m_world->recording, 5000);
        QVERIFY(keys.keyHeld());
        // All of the mouse's audio was decoded and went to the service.
        QTRY_COMPARE_WITH_TIMEOUT(audio.count(), 100, 10000);
        for (const QList<QVariant>& chunk : audio)
            QCOMPARE(chunk.at(0).toByteArray().size(), 960);
        QTRY_VERIFY_WITH_TIMEOUT(m_services.iat->sessions().size() == 1
                                     && m_services.iat->sessions().at(0).audio().size() >= 90000,
                                 10000);
        // Released: the key events stop, the release follows.
        held.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!keys.keyHeld(), 3000);

        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QCOMPARE(field.value(), kSentence);
        QVERIFY(!m_world->recording);
        QCOMPARE(m_services.iat->sessions().at(0).audio().size(), 100 * 960);
        // The fetched credentials went with the audio.
        const QJsonObject first = m_services.iat->sessions().at(0).frames.first();
        QCOMPARE(first.value("common").toObject().value("app_id").toString(), kAppId);
    }
};

QTEST_MAIN(TestDispatchBle)
#include "test_dispatch_ble.moc"
