// The mouse's keys and device changes through the desktop layer, on the
// simulated desktop.
#include "device/hidinterface.h"
#include "device/input/globalmouse.h"
#include "device/mousedevice.h"
#include "platform/win32/win32.h"
#include "platform/win32/win32sim.h"
#include "tests/device/linkstates.h"
#include "tests/fakes/receiver/fakereceiver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Drives a MouseDevice through the simulated desktop and checks which signals come out. Key codes
// enter either as registered hotkeys or through the keyboard hook, and interface paths enter
// through the arrival and removal handlers. The simulator, the hook and HidInterface are shared by
// the tests, so init() resets state before each one and every test then builds its own device.
// Results are mostly polled for, because key releases and link changes are reported after short
// delays.
const QString kVid = QStringLiteral("0x5a51");
const QString kPid = QStringLiteral("0x5654");

} // namespace

class TestMouseDeviceDesktop : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;

    // Short delays keep the tests quick; the fixed waits below must stay longer than these values.
    std::unique_ptr<MouseDevice> makeDevice()
    {
        auto d = std::make_unique<MouseDevice>(kVid, kPid);
        MouseDevice::Timing t;
        t.keyRelease = 40;
        t.followUp = 10;
        t.arrival = 10;
        d->setTiming(t);
        return d;
    }

private slots:
    void initTestCase()
    {
        // The simulator has to be in place before the hook is installed.
        QVERIFY(win32sim::install());
        QVERIFY(GlobalMouse::instance()->installKeyboardHook());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void init()
    {
        win32sim::reset();
        // HidInterface is a single shared instance, so a link left by the previous test would
        // otherwise carry over.
        HidInterface::instance()->disconnectDevice();
        fakereceiver::configureFromText(std::string());
    }

    void hotkeysAreRegisteredAndReleased()
    {
        {
            // The inner block destroys the device before the final check, which shows that its
            // destructor gives the hotkeys back.
            auto d = makeDevice();
            QSet<UINT> keys;
            for (const win32sim::HotKey& k : win32sim::registeredHotKeys())
                if (k.modifiers == 0)
                    keys << k.vk;
            QCOMPARE(keys, (QSet<UINT>{0x80, 0x81, 0x82, 0x83}));
        }
        QVERIFY(win32sim::registeredHotKeys().isEmpty());
    }

    void hotkeyEvents_data()
    {
        QTest::addColumn<UINT>("vk");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("release");
        // F18 to F20 report their own code in decimal, 0x81 being 129. F17 breaks the pattern:
        // 0x80 is 128 but is reported as 132.
        QTest::newRow("F18") << UINT(0x81) << "129" << "129Over";
        QTest::newRow("F19") << UINT(0x82) << "130" << "130Over";
        QTest::newRow("F20") << UINT(0x83) << "131" << "131Over";
        QTest::newRow("F17") << UINT(0x80) << "132" << "132Over";
    }

    void hotkeyEvents()
    {
        QFETCH(UINT, vk);
        QFETCH(QString, press);
        QFETCH(QString, release);
        auto d = makeDevice();
        QStringList seen;
        // All eight signals are watched, so a signal from the wrong key would also land in the
        // list and break the comparison.
        const QList<QPair<void (MouseDevice::*)(int), QString>> sigs = {
            {&MouseDevice::signalsKeyOne129, "129"}, {&MouseDevice::signalsKeyOne129Over, "129Over"},
            {&MouseDevice::signalsKeyOne130, "130"}, {&MouseDevice::signalsKeyOne130Over, "130Over"},
            {&MouseDevice::signalsKeyOne131, "131"}, {&MouseDevice::signalsKeyOne131Over, "131Over"},
            {&MouseDevice::signalsKeyOne132, "132"}, {&MouseDevice::signalsKeyOne132Over, "132Over"}};
        for (const auto& s : sigs)
            QObject::connect(d.get(), s.first, d.get(), [&seen, name = s.second](int) { seen << name; });
        // The mouse repeats the key while it is held.
        for (int i = 0; i < 3; ++i)
            QVERIFY(win32sim::pressHotKey(0, vk));
        // A hotkey message carries no release, so the device must infer it once the repeats stop.
        // Three presses give one press and one release.
        QTRY_COMPARE(seen, (QStringList{press, release}));
    }

    void hookStandsInForATakenHotkey()
    {
        // Must precede makeDevice(), since the device registers its hotkeys while it is being
        // built.
        win32sim::setHotKeyTaken(0, 0x82, true);
        auto d = makeDevice();
        QSignalSpy press(d.get(), &MouseDevice::signalsKeyOne130);
        QSignalSpy over(d.get(), &MouseDevice::signalsKeyOne130Over);
        QVERIFY(win32sim::keyEvent(0x82, true));
        QVERIFY(win32sim::keyEvent(0x82, true));
        QVERIFY(win32sim::keyEvent(0x82, false));
        QTRY_COMPARE(over.size(), 1);
        // Two key-down events count as one press, because the second is only auto-repeat.
        QCOMPARE(press.size(), 1);
        QCOMPARE(over.at(0).at(0).toInt(), 2);
        win32sim::setHotKeyTaken(0, 0x82, false);
    }

    void f13IsKey129()
    {
        auto d = makeDevice();
        QSignalSpy over(d.get(), &MouseDevice::signalsKeyOne129Over);
        // 0x7C is not among the four registered hotkeys, so it can only arrive through the hook.
        QVERIFY(win32sim::keyEvent(0x7C, true));
        QVERIFY(win32sim::keyEvent(0x7C, false));
        QTRY_COMPARE(over.size(), 1);
        // A registered hotkey does not also come from the hook.
        QSignalSpy f19(d.get(), &MouseDevice::signalsKeyOne130);
        QVERIFY(win32sim::keyEvent(0x82, true));
        // An absent signal cannot be polled for, hence a fixed wait.
        QTest::qWait(100);
        QCOMPARE(f19.size(), 0);
    }

    void platformPathsReachTheDevice()
    {
        // The interface paths the platform reports are the form the device parses.
        auto d = makeDevice();
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        d->onDeviceArrived(win32::deviceInterfacePath(0x5A51, 0x5654, QStringLiteral("hidraw3")));
        QTRY_COMPARE(linkStates(state), (QList<int>{LinkScanning, LinkReceiver}));
        d->onDeviceRemoved(win32::deviceInterfacePath(0x046D, 0xC52B, QStringLiteral("hidraw4")));
        QTest::qWait(50);
        // Another device's removal must add no state to the two already seen.
        QCOMPARE(state.size(), 2);
        d->onDeviceRemoved(win32::deviceInterfacePath(0x5A51, 0x5654, QStringLiteral("hidraw3")));
        // Checked without polling: the removal has to be reported before onDeviceRemoved()
        // returns.
        QCOMPARE(linkStates(state).last(), int(LinkClosed));
    }
};

QTEST_MAIN(TestMouseDeviceDesktop)
#include "test_mousedevice_desktop.moc"
