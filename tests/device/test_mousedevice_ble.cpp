// The mouse over Bluetooth LE: the presence search sees its Bluetooth HID
// entry, the device links to exactly that peripheral, commands and audio go
// over the link, and a lost link is reported and searched for again.
#include "device/bleinterface.h"
#include "device/hidinterface.h"
#include "device/mousedevice.h"
#include "tests/device/linkstates.h"
#include "tests/device/mousetiming.h"
#include "tests/fakes/bleperipheral/fakeperipheral.h"
#include "tests/fakes/receiver/fakereceiver.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kVid = QStringLiteral("0x5a51");
const QString kPid = QStringLiteral("0x5654");

MouseDevice::Timing fastTiming()
{
    MouseDevice::Timing t = fastMouseTiming();
    t.bleAnswer = 600;
    t.bleLost = 50;
    return t;
}
} // namespace

class TestMouseDeviceBle : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    fakeble::World* m_world = nullptr;
    MouseDevice* m_device = nullptr;

    void addMouse(const QString& name, const QString& address)
    {
        fakeble::Peripheral p;
        p.name = name;
        p.address = QBluetoothAddress(address);
        p.audioFramesPerRecording = 40;
        m_world->peripherals << p;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        m_world = new fakeble::World;
        BLEInterface::setBackendFactory([this] { return m_world->backend(); });
        // No receiver: the mouse is paired as a Bluetooth HID device named
        // by its model; a look-alike with another address is nearby too.
        fakereceiver::configureFromText(
            "present=0\nbluetooth_product=ZE08 - 02\nbluetooth_address=C0:11:22:33:44:55\n"
            "bluetooth_vid=1234\nbluetooth_pid=0001");
        addMouse(QStringLiteral("ZE08 - 02"), QStringLiteral("C0:99:99:99:99:99"));
        addMouse(QStringLiteral("ZE08 - 02"), QStringLiteral("C0:11:22:33:44:55"));
        m_device = new MouseDevice(kVid, kPid, nullptr, false);
        m_device->setTiming(fastTiming());
    }
    void cleanupTestCase()
    {
        m_device->shutdown();
        delete m_device;
        BLEInterface::setBackendFactory({});
        delete m_world;
    }

    void presenceSearchFindsTheBluetoothEntry()
    {
        QCOMPARE(HidInterface::instance()->findDevice(kVid, kPid), 1);
        QCOMPARE(HidInterface::instance()->foundBluetoothAddress(), QStringLiteral("C0:11:22:33:44:55"));
    }

    void linksToThatMouseOnly()
    {
        QSignalSpy state(m_device, &MouseDevice::onConnectState);
        m_device->connect();
        QTRY_VERIFY_WITH_TIMEOUT(linkStates(state).contains(LinkBluetoothLe), 5000);
        QCOMPARE(m_device->connectionKind(), 2);
        QVERIFY(m_world->connectedController());
        // The information answer arrives over the link.
        QTRY_COMPARE_WITH_TIMEOUT(m_device->linkModel(), 2, 3000);
        QVERIFY(m_world->controllersAlive <= 1);
    }

    void settingsAndAudioGoOverTheLink()
    {
        const int before = m_world->writes.size();
        m_device->setDpi(2400);
        QTRY_VERIFY(m_world->writes.size() > before);
        QSignalSpy audio(m_device, &MouseDevice::onAudioData);
        m_device->startRecord();
        QTRY_VERIFY_WITH_TIMEOUT(audio.count() >= 10, 5000);
        for (const QList<QVariant>& chunk : audio)
            QCOMPARE(chunk.at(0).toByteArray().size(), 960);
        m_device->stopRecord();
        QTRY_VERIFY(!m_world->recording);
    }

    void lostLinkIsReportedAndSearchedAgain()
    {
        QSignalSpy lost(m_device, &MouseDevice::linkLost);
        QSignalSpy state(m_device, &MouseDevice::onConnectState);
        const int scans = m_world->scansStarted;
        m_world->dropLink();
        QTRY_COMPARE(lost.count(), 1);
        // The device searches again and links anew.
        QTRY_VERIFY_WITH_TIMEOUT(m_world->scansStarted > scans, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(linkStates(state).contains(LinkBluetoothLe), 5000);
        QVERIFY(m_world->controllersAlive <= 1);
    }
};

QTEST_MAIN(TestMouseDeviceBle)
#include "test_mousedevice_ble.moc"
