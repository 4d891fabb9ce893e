/*
 * Runs BLEInterface through scanning, connecting, commands, voice, link loss and shutdown against
 * a simulated Bluetooth world; one test at the end tries the real Qt backend instead. A typical
 * test fills a World with Peripherals, builds the interface on that world's backend, calls
 * scanDevices and lets the event loop run until the wanted status is reached. Commands then show
 * up in the world's writes, answers come back through dataReceived, and signal spies count what
 * was announced. Order matters at both ends: peripherals are shaped before makeLink copies them,
 * spies are attached before the action they watch, and the interface is deleted before its world.
 */
#include "device/bleinterface.h"
#include "device/bleqt.h"
#include "device/frameprotocol.h"
#include "device/msbc.h"
#include "tests/fakes/bleperipheral/fakeperipheral.h"
#include "tests/support/logcapture.h"

#include <QtTest>

#include <cmath>
#include <functional>

using fakeble::Peripheral;
using fakeble::World;
using Sender = std::function<void(BLEInterface*)>;
// QVariant must know these types before addColumn and QFETCH can carry them through the data
// tables. The macro has to stand outside any namespace, hence its place above the anonymous one.
// QList<Peripheral> columns work through the element type declared here.
Q_DECLARE_METATYPE(Sender)
Q_DECLARE_METATYPE(fakeble::Peripheral)

namespace {

// The tests give up after 2000 to 5000 ms, so several rounds of scanning and connecting have to
// fit into that. Raising a value here can turn a passing wait into a timeout.
BleTiming fastTiming()
{
    BleTiming t;
    t.connectCheck = 150;
    // polledReadsStayApart waits for three polled values within 2000 ms, which a 30 ms interval
    // reaches after roughly 90 ms.
    t.poll = 30;
    // Must stay longer than the 1 ms wait in shutdownInEachState, which stops the interface while
    // this delayed disconnect is still pending.
    t.errorDisconnect = 5;
    t.retryDelay = 20;
    // Retries come on top of the first scan, so a search that finds nothing makes 1 + 2 = 3 scans.
    // The scan counts in failuresAndRetries_data depend on this value.
    t.maxScanRetries = 2;
    return t;
}

// The default name is one that nameFilter expects to be accepted. Whatever is not set here keeps
// the Peripheral defaults, and tests change single fields on the returned copy to make a
// misbehaving mouse.
Peripheral mouseAt(const QString& address, const QString& name = QStringLiteral("ZE08 - 02"))
{
    Peripheral p;
    p.address = QBluetoothAddress(address);
    p.name = name;
    return p;
}

// Deletes what deleteLater released and runs what is queued.
void settle()
{
    // One pass is not enough in general, since a handled event may post another or release a
    // further object. Deferred deletes are sent explicitly because processEvents, called outside a
    // running event loop, does not reliably carry them out.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Response frames among the values received, decoded.
QList<FrameProtocol::Response> responses(const QSignalSpy& spy)
{
    // dataReceived also delivers audio frames, so each value is classified first and only response
    // frames reach parseResponse. The order of arrival is kept.
    QList<FrameProtocol::Response> out;
    for (const QList<QVariant>& args : spy) {
        const QByteArray v = args.at(0).toByteArray();
        if (FrameProtocol::classifyFrame(v) == FrameProtocol::FrameKind::Response)
            out << FrameProtocol::parseResponse(v);
    }
    return out;
}

// Looks through the whole spy rather than at its last entry, so it can be polled while further
// frames arrive. It decodes the recorded values anew on each call.
bool hasResponse(const QSignalSpy& spy, int id)
{
    for (const FrameProtocol::Response& r : responses(spy)) {
        if (r.id == id)
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs each private slot as a test, once per data row where a matching _data slot exists,
// and calls cleanup after each run. Tests share nothing but the two pointers, which cleanup sets
// back to null.
class TestBleInterface : public QObject
{
    Q_OBJECT
private:
    // Owned by the fixture. It has to outlive m_ble, whose backend comes from it.
    World* m_world = nullptr;
    // Owned by the fixture and created without a parent. It stays null in tests that need no
    // interface, and shutdownInEachState deletes it early, so cleanup checks it before use.
    BLEInterface* m_ble = nullptr;

    // Call at most once per test, as it overwrites both pointers without freeing what they held.
    // It only builds the objects: no scan starts until scanDevices is called. The list is copied,
    // so later changes have to go to m_world->peripherals.
    void makeLink(const QList<Peripheral>& peripherals)
    {
        m_world = new World;
        m_world->peripherals = peripherals;
        m_ble = new BLEInterface(m_world->backend(), nullptr, fastTiming());
    }

    // Needs makeLink first. Runs the event loop while waiting and returns false if the link is not
    // ready within 3000 ms, so callers wrap it in QVERIFY. It can be called again after a loss or
    // a failure to connect anew.
    bool connectReady()
    {
        m_ble->scanDevices();
        return QTest::qWaitFor([this] { return m_ble->isReady(); }, 3000);
    }

private slots:
    // Runs after failed tests too, so it has to cope with whatever state the test left behind,
    // including no interface or no world at all.
    void cleanup()
    {
        if (m_ble)
            m_ble->stop();
        delete m_ble;
        m_ble = nullptr;
        // A controller released with deleteLater counts as alive until its deferred delete has
        // run, so this has to come after deleting the interface and before the count.
        settle();
        if (m_world)
            QCOMPARE(m_world->controllersAlive, 0);
        delete m_world;
        m_world = nullptr;
    }

    // The rows pin down two properties of the filter: a model name may stand anywhere in the
    // device name, and letter case counts. "ZE08 - 02" passes while "ze08" does not; "t406" passes
    // because the list holds it in lower case.
    void nameFilter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("mouse");
        QTest::newRow("second channel") << "ZE08 - 02" << true;
        QTest::newRow("model inside a name") << "My K518 mouse" << true;
        QTest::newRow("lower-case model that is listed") << "t406" << true;
        QTest::newRow("lower-case model that is not listed") << "ze08" << false;
        QTest::newRow("Y62") << "BT5.2 Mouse" << true;
        QTest::newRow("headset") << "WH-1000XM4" << false;
        QTest::newRow("empty") << "" << false;
    }
    // isMouseName is static, so no link is built and cleanup finds both pointers null.
    void nameFilter()
    {
        QFETCH(QString, name);
        QFETCH(bool, mouse);
        QCOMPARE(BLEInterface::isMouseName(name), mouse);
    }

    // A name alone is not enough: the address, when known, or the
    // advertised service must match too.
    void acceptsDevice_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("lowEnergy");
        QTest::addColumn<bool>("advertises");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("accepted");
        // The two addresses differ in the last byte only, so a comparison that stopped short of it
        // would accept the wrong mouse in the "another address" row.
        const QString a = QStringLiteral("C0:11:22:33:44:55");
        const QString b = QStringLiteral("C0:11:22:33:44:66");
        QTest::newRow("name and service") << "ZE08 - 02" << true << true << a << "" << true;
        QTest::newRow("name, no service") << "K3 speaker" << true << false << a << "" << false;
        QTest::newRow("service, foreign name") << "Keyboard" << true << true << a << "" << false;
        QTest::newRow("classic device") << "ZE08 - 02" << false << true << a << "" << false;
        // With an expected address the match replaces the advertised service: this row is accepted
        // without one, while the next is refused although name and service both fit.
        QTest::newRow("expected address") << "ZE08 - 02" << true << false << a << a << true;
        QTest::newRow("another address") << "ZE08 - 02" << true << true << b << a << false;
    }
    void acceptsDevice()
    {
        QFETCH(QString, name);
        QFETCH(bool, lowEnergy);
        QFETCH(bool, advertises);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        QFETCH(bool, accepted);
        makeLink({});
        m_ble->setExpectedAddress(QBluetoothAddress(expected));
        QBluetoothDeviceInfo info(QBluetoothAddress(address), name, 0);
        // A device that reports only the base-rate configuration is a classic one, which has to be
        // refused even with a fitting name and service.
        info.setCoreConfigurations(lowEnergy ? QBluetoothDeviceInfo::LowEnergyCoreConfiguration
                                             : QBluetoothDeviceInfo::BaseRateCoreConfiguration);
        if (advertises)
            info.setServiceUuids(QVector<QBluetoothUuid>{BLEInterface::commandServiceUuid()});
        QCOMPARE(m_ble->acceptsDevice(info), accepted);
    }

    // Scan, connect, services (details known at once or discovered),
    // notifications on, ready announced once.
    void connectsToReady_data()
    {
        QTest::addColumn<bool>("detailsKnown");
        QTest::newRow("details discovered") << false;
        QTest::newRow("details known") << true;
    }
    void connectsToReady()
    {
        QFETCH(bool, detailsKnown);
        Peripheral p = mouseAt(QStringLiteral("C0:11:22:33:44:55"));
        // Has to be set before makeLink, which stores a copy of the peripheral.
        p.detailsKnown = detailsKnown;
        makeLink({p});
        // The spies are attached before connectReady because the first status change, Scanning,
        // belongs to the expected list.
        QSignalSpy status(m_ble, &BLEInterface::linkStatusChanged);
        QSignalSpy ready(m_ble, &BLEInterface::sendmacstr);
        QSignalSpy connected(m_ble, &BLEInterface::connectedChanged);
        QVERIFY(connectReady());
        QCOMPARE(ready.count(), 1);
        QCOMPARE(connected.count(), 1);
        QList<BLEInterface::LinkStatus> states;
        for (const auto& args : status)
            states << args.at(0).value<BLEInterface::LinkStatus>();
        // The whole sequence is compared, so a repeated or additional status on the way to Ready
        // fails the test as well as a missing one.
        QCOMPARE(states, (QList<BLEInterface::LinkStatus>{BLEInterface::Scanning, BLEInterface::Connecting,
                                                          BLEInterface::Discovering, BLEInterface::Ready}));
        // The text holds the address bytes in reverse order without colons: C0:11:22:33:44:55
        // becomes 55 44 33 22 11 C0.
        QCOMPARE(m_ble->addressText(), QStringLiteral("5544332211C0"));
        // The order is part of the check: data notifications are switched on before command
        // notifications.
        const QList<QPair<QBluetoothUuid, bool>> expected{{fakeble::dataNotifyUuid(), true},
                                                          {fakeble::commandNotifyUuid(), true}};
        QCOMPARE(m_world->notificationSwitches, expected);
        // Asked again while up: the link stays and is announced again.
        m_ble->scanDevices();
        // Checked without running the event loop, so the repeated announcement has to come from
        // within scanDevices itself.
        QCOMPARE(ready.count(), 2);
        QCOMPARE(m_world->scansStarted, 1);
        QCOMPARE(m_world->controllersCreated, 1);
    }

    // Each command goes out as its frame and the mouse's notified answer
    // arrives as dataReceived.
    void commandsAndResponses_data()
    {
        // The id of the answer is a column of its own because it need not occur in the command:
        // the battery frame ends in 05 0a ff, yet its answer carries 0x0F.
        QTest::addColumn<Sender>("send");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("responseId");
        QTest::newRow("information") << Sender([](BLEInterface* b) { b->bluetoothc_sendcmd(2); })
                                     << QByteArray::fromHex("9da55a0601ff") << 0x06;
        QTest::newRow("battery") << Sender([](BLEInterface* b) { b->bluetoothc_sendcmd(4); })
                                 << QByteArray::fromHex("9da55a050aff") << 0x0F;
        // The value travels low byte first: 1600 is 0x0640, which appears in the frame as 40 06.
        QTest::newRow("dpi 1600") << Sender([](BLEInterface* b) { b->bluetooth_setdpi(1600); })
                                  << QByteArray::fromHex("9da55a08044006ff") << 0x04;
        QTest::newRow("wheel 1") << Sender([](BLEInterface* b) { b->bluetooth_setwheel(1); })
                                 << QByteArray::fromHex("9da55a070201000000ff") << 0x02;
    }
    void commandsAndResponses()
    {
        QFETCH(Sender, send);
        QFETCH(QByteArray, frame);
        QFETCH(int, responseId);
        makeLink({mouseAt(QStringLiteral("C0:11:22:33:44:55"))});
        QVERIFY(connectReady());
        // Attached before the command is sent, so that the answer cannot slip past the spy.
        QSignalSpy data(m_ble, &BLEInterface::dataReceived);
        send(m_ble);
        // Exactly one write, seen before the event loop runs again: the command goes out during
        // the call, and becoming ready has written no command of its own.
        QCOMPARE(m_world->writes.size(), 1);
        QCOMPARE(m_world->writes.last().characteristic, fakeble::commandWriteUuid());
        QCOMPARE(m_world->writes.last().value, frame);
        QTRY_VERIFY_WITH_TIMEOUT(hasResponse(data, responseId), 2000);
        // Only the information answer is checked for its contents. Taking the first response is
        // valid here because hasResponse has just found one.
        if (responseId == 0x06) {
            const FrameProtocol::Response r = responses(data).first();
            QCOMPARE(r.linkModel, 2);
            QCOMPARE(r.serial, QStringLiteral("a1b2c3d4e5f6"));
        }
    }

    // Commands are written the way the characteristic offers.
    void writeModeFollowsProperties_data()
    {
        QTest::addColumn<int>("properties");
        QTest::addColumn<bool>("withResponse");
        // When the characteristic offers both ways, the write without response is preferred. The
        // write with response is used only if it is the sole one offered.
        QTest::newRow("both offered") << int(Ble::PropWrite | Ble::PropWriteNoResponse) << false;
        QTest::newRow("write only") << int(Ble::PropWrite) << true;
        QTest::newRow("without response only") << int(Ble::PropWriteNoResponse) << false;
    }
    void writeModeFollowsProperties()
    {
        QFETCH(int, properties);
        QFETCH(bool, withResponse);
        Peripheral p = mouseAt(QStringLiteral("C0:11:22:33:44:55"));
        // Changed before makeLink copies the peripheral; the interface has to pick its write mode
        // from these properties by the time it is ready.
        p.commandWriteProperties = properties;
        makeLink({p});
        QVERIFY(connectReady());
        QCOMPARE(m_ble->writesWithoutResponse(), !withResponse);
        QSignalSpy data(m_ble, &BLEInterface::dataReceived);
        QSignalSpy lost(m_ble, &BLEInterface::linkLost);
        m_ble->bluetoothc_sendcmd(4);
        QCOMPARE(m_world->writes.last().withResponse, withResponse);
        // The peripheral took the write: its answer comes back, the link stays.
        QTRY_VERIFY_WITH_TIMEOUT(hasResponse(data, 0x0F), 2000);
        QCOMPARE(lost.count(), 0);
    }

    // While recording every command but stop is refused; settings are not.
    void recordingRefusesOtherCommands()
    {
        makeLink({mouseAt(QStringLiteral("C0:11:22:33:44:55"))});
        QVERIFY(connectReady());
        LogCapture log;
        // Command 1 starts the recording, command 0 below ends it.
        m_ble->bluetoothc_sendcmd(1);
        QVERIFY(m_ble->isRecording());
        m_ble->bluetoothc_sendcmd(2);
        // Still one write, the start command: the refused command was not sent. The stop frame
        // being the last write further down shows that it was not held back and sent afterwards
        // either.
        QCOMPARE(m_world->writes.size(), 1);
        QVERIFY(log.contains(QStringLiteral("正在执行录音 不执行其他操作")));
        m_ble->bluetooth_setdpi(800);
        QCOMPARE(m_world->writes.size(), 2);
        m_ble->bluetoothc_sendcmd(0);
        QCOMPARE(m_world->writes.last().value, QByteArray::fromHex("9da55a070300ff"));
        QVERIFY(!m_ble->isRecording());
        // The same command that was refused above goes through once the recording has ended.
        m_ble->bluetoothc_sendcmd(2);
        QCOMPARE(m_world->writes.last().value, QByteArray::fromHex("9da55a0601ff"));
    }

    // 21 bytes is the shortest value that has to be split: the first write takes 20 bytes and the
    // second the one left over. Both pieces are written in order during the call.
    void longValueGoesInPieces()
    {
        makeLink({mouseAt(QStringLiteral("C0:11:22:33:44:55"))});
        QVERIFY(connectReady());
        const QByteArray value(21, '\x11');
        m_ble->writeCommand(value);
        QCOMPARE(m_world->writes.size(), 2);
        QCOMPARE(m_world->writes.at(0).value, value.left(20));
        QCOMPARE(m_world->writes.at(1).value, value.mid(20));
    }

    // Voice over the Bluetooth path: each notified frame carries four mSBC
    // sub-frames, 960 bytes of PCM that follow the speech the mouse coded.
    void audioDecodesToPcm()
    {
        Peripheral p = mouseAt(QStringLiteral("C0:11:22:33:44:55"));
        p.audioFramesPerRecording = 6;
        makeLink({p});
        QVERIFY(connectReady());
        QSignalSpy data(m_ble, &BLEInterface::dataReceived);
        m_ble->bluetoothc_sendcmd(1);
        QTRY_COMPARE_WITH_TIMEOUT(data.count(), 6, 2000);
        // One decoder serves all frames because the codec carries state from one frame to the
        // next; a new one per frame would bring its start-up back each time.
        MsbcDecoder decoder;
        QVector<qint16> pcm;
        for (const auto& args : data) {
            const QByteArray frame = args.at(0).toByteArray();
            QCOMPARE(FrameProtocol::classifyFrame(frame), FrameProtocol::FrameKind::Audio);
            // A sub-frame takes 61 bytes (tag, H2 byte, 57 mSBC bytes, pad, unread byte), so four
            // of them account for 244 of the 245.
            QCOMPARE(frame.size(), 245);
            char out[kBleAudioMaxPcmBytes];
            // Each mSBC frame yields 120 samples of 2 bytes, so four sub-frames give 4 * 120 * 2 =
            // 960 bytes, or the 480 samples appended below.
            QCOMPARE(int(decodeBleAudioFrames(decoder, frame.constData(), frame.size(), out)), 960);
            const auto* s = reinterpret_cast<const qint16*>(out);
            pcm += QVector<qint16>(s, s + 480);
        }
        // Loud, as the speech-like source is, after the codec's start-up.
        double energy = 0;
        // Six frames give 2880 samples. The first 480, one whole notified frame, are left out, and
        // the root mean square is taken over the other 2400.
        for (int i = 480; i < pcm.size(); ++i)
            energy += double(pcm[i]) * pcm[i];
        QVERIFY(std::sqrt(energy / (pcm.size() - 480)) > 500);
    }

    // The polled read returns the characteristic's current value (here the
    // last audio frame again): it never reaches dataReceived.
    void polledReadsStayApart()
    {
        Peripheral p = mouseAt(QStringLiteral("C0:11:22:33:44:55"));
        // With a single audio frame, the characteristic's value no longer changes after it, so
        // later polls have a known value to return.
        p.audioFramesPerRecording = 1;
        makeLink({p});
        QVERIFY(connectReady());
        QSignalSpy data(m_ble, &BLEInterface::dataReceived);
        QSignalSpy polled(m_ble, &BLEInterface::valuePolled);
        m_ble->bluetoothc_sendcmd(1);
        QTRY_COMPARE_WITH_TIMEOUT(data.count(), 1, 2000);
        const QByteArray audio = data.first().at(0).toByteArray();
        // Waiting for several polls gives a wrongly forwarded value time to show up in
        // dataReceived before its count is checked again.
        QTRY_VERIFY_WITH_TIMEOUT(polled.count() >= 3, 2000);
        QCOMPARE(data.count(), 1);
        QCOMPARE(polled.last().at(0).toByteArray(), audio);
    }

    // Failed attempts move on to the next candidate; when none is left the
    // scan is repeated a bounded number of times, then Failed.
    void failuresAndRetries_data()
    {
        QTest::addColumn<QList<Peripheral>>("peripherals");
        QTest::addColumn<QString>("readyAddress");   // empty: never ready
        QTest::addColumn<int>("scans");
        QTest::addColumn<int>("controllers");
        const QString a = QStringLiteral("C0:11:22:33:44:55");
        const QString b = QStringLiteral("C0:11:22:33:44:66");
        // Takes the peripheral by value and returns the changed copy, so that each variant below
        // can be a const built in one expression.
        auto with = [](Peripheral p, std::function<void(Peripheral&)> change) {
            change(p);
            return p;
        };
        const Peripheral silent = with(mouseAt(a), [](Peripheral& p) { p.connect = Peripheral::NeverConnects; });
        const Peripheral refusing = with(mouseAt(a), [](Peripheral& p) { p.connect = Peripheral::FailsToConnect; });
        const Peripheral noData = with(mouseAt(a), [](Peripheral& p) { p.dataService = false; });
        const Peripheral noCommand = with(mouseAt(a), [](Peripheral& p) { p.commandService = false; });
        const Peripheral mute = with(mouseAt(a), [](Peripheral& p) { p.answersServiceDiscovery = false; });
        const Peripheral readOnly = with(mouseAt(a), [](Peripheral& p) { p.commandWriteProperties = Ble::PropRead; });
        const Peripheral stranger = with(mouseAt(a, QStringLiteral("Speaker")), [](Peripheral&) {});
        // In the rows with two peripherals the faulty one comes first. The working one is then
        // reached within the same scan, which makes one scan but two controllers.
        QTest::newRow("first never connects") << QList<Peripheral>{silent, mouseAt(b)} << b << 1 << 2;
        QTest::newRow("first refuses") << QList<Peripheral>{refusing, mouseAt(b)} << b << 1 << 2;
        QTest::newRow("first lacks the data service") << QList<Peripheral>{noData, mouseAt(b)} << b << 1 << 2;
        // A device with a foreign name is never tried, so all three scans pass without creating a
        // controller. In the rows below, the single candidate is tried once per scan, giving three
        // controllers.
        QTest::newRow("nothing found") << QList<Peripheral>{stranger} << QString() << 3 << 0;
        QTest::newRow("never connects") << QList<Peripheral>{silent} << QString() << 3 << 3;
        QTest::newRow("services never found") << QList<Peripheral>{mute} << QString() << 3 << 3;
        QTest::newRow("no command service") << QList<Peripheral>{noCommand} << QString() << 3 << 3;
        QTest::newRow("command not writable") << QList<Peripheral>{readOnly} << QString() << 3 << 3;
    }
    void failuresAndRetries()
    {
        QFETCH(QList<Peripheral>, peripherals);
        QFETCH(QString, readyAddress);
        QFETCH(int, scans);
        QFETCH(int, controllers);
        makeLink(peripherals);
        QSignalSpy lost(m_ble, &BLEInterface::linkLost);
        QSignalSpy dropped(m_ble, &BLEInterface::connectbluettoothonoff);
        m_ble->scanDevices();
        // Ends on either outcome, so a row that goes the wrong way is reported at once instead of
        // after the full 5000 ms.
        QVERIFY(QTest::qWaitFor(
            [this] { return m_ble->isReady() || m_ble->linkStatus() == BLEInterface::Failed; }, 5000));
        // Controllers of failed attempts may still await their deferred delete; without this they
        // would be counted as alive below.
        settle();
        if (readyAddress.isEmpty()) {
            QCOMPARE(m_ble->linkStatus(), BLEInterface::Failed);
            QCOMPARE(m_world->controllersAlive, 0);
        } else {
            QVERIFY(m_ble->isReady());
            QCOMPARE(m_world->connectedController()->remoteAddress(), QBluetoothAddress(readyAddress));
            QCOMPARE(m_world->controllersAlive, 1);
        }
        QCOMPARE(m_world->scansStarted, scans);
        QCOMPARE(m_world->controllersCreated, controllers);
        // The drop of a failed attempt's controller arrives late and is no
        // link loss; the new link stays up.
        QTest::qWait(50);
        QCOMPARE(lost.count(), 0);
        QCOMPARE(dropped.count(), 0);
        QCOMPARE(m_ble->isReady(), !readyAddress.isEmpty());
    }

    // After Failed, a new request scans again and finds a mouse that has
    // come in range meanwhile.
    void scansAgainAfterFailure()
    {
        makeLink({});
        m_ble->scanDevices();
        QTRY_COMPARE_WITH_TIMEOUT(m_ble->linkStatus(), BLEInterface::Failed, 3000);
        // The interface sees the addition because the world's list is consulted again at the next
        // scan; no new makeLink is needed.
        m_world->peripherals << mouseAt(QStringLiteral("C0:11:22:33:44:55"));
        QVERIFY(connectReady());
    }

    // A retry finds a mouse that was not there at the first scan.
    void retryFindsMouse()
    {
        makeLink({});
        // The mouse comes in range when the first scan has ended empty.
        QObject::connect(m_ble, &BLEInterface::linkStatusChanged, m_world, [this](BLEInterface::LinkStatus s) {
            // Idle is reported between two scans, before the retry starts. The check for an empty
            // list keeps a later Idle from adding the mouse twice.
            if (s == BLEInterface::Idle && m_world->peripherals.isEmpty())
                m_world->peripherals << mouseAt(QStringLiteral("C0:11:22:33:44:55"));
        });
        m_ble->scanDevices();
        QTRY_VERIFY_WITH_TIMEOUT(m_ble->isReady(), 3000);
        // One empty scan and one that finds the mouse; the second permitted retry stays unused.
        QCOMPARE(m_world->scansStarted, 2);
    }

    // The mouse drops the link: reported as lost, recording state ends, and
    // the next request connects again.
    void linkLossReported()
    {
        makeLink({mouseAt(QStringLiteral("C0:11:22:33:44:55"))});
        QVERIFY(connectReady());
        m_ble->bluetoothc_sendcmd(1);
        // The spies start only now that the link is up, so the single connectedChanged counted
        // below is the loss and not the earlier connect.
        QSignalSpy lost(m_ble, &BLEInterface::linkLost);
        QSignalSpy dropped(m_ble, &BLEInterface::connectbluettoothonoff);
        QSignalSpy connected(m_ble, &BLEInterface::connectedChanged);
        m_world->dropLink();
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 2000);
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(connected.count(), 1);
        QCOMPARE(connected.first().at(0).toBool(), false);
        QCOMPARE(m_ble->linkStatus(), BLEInterface::Lost);
        QVERIFY(!m_ble->isRecording());
        // Lets the lost link's controller be deleted, so that the count reaches zero before the
        // reconnect creates the second one.
        settle();
        QCOMPARE(m_world->controllersAlive, 0);
        QVERIFY(connectReady());
        QCOMPARE(m_world->controllersCreated, 2);
    }

    // A failed command write drops the link after the short delay.
    void serviceErrorDropsLink()
    {
        makeLink({mouseAt(QStringLiteral("C0:11:22:33:44:55"))});
        QVERIFY(connectReady());
        QSignalSpy lost(m_ble, &BLEInterface::linkLost);
        // Set only after the link is ready, so the failure hits an established link and not the
        // attempt to connect.
        m_world->failCommandWrites = true;
        m_ble->bluetoothc_sendcmd(2);
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 2000);
        QVERIFY(!m_ble->isReady());
    }

    // A requested disconnect switches notifications off and is no loss.
    void requestedDisconnect()
    {
        makeLink({mouseAt(QStringLiteral("C0:11:22:33:44:55"))});
        QVERIFY(connectReady());
        QSignalSpy lost(m_ble, &BLEInterface::linkLost);
        QSignalSpy dropped(m_ble, &BLEInterface::connectbluettoothonoff);
        m_ble->disconnectDevice();
        // The first two entries come from connecting, hence mid(2). Notifications are switched off
        // in the order in which they were switched on, and during the call itself, as no events
        // have run yet.
        QCOMPARE(m_world->notificationSwitches.mid(2),
                 (QList<QPair<QBluetoothUuid, bool>>{{fakeble::dataNotifyUuid(), false},
                                                     {fakeble::commandNotifyUuid(), false}}));
        // connectbluettoothonoff is emitted for a requested disconnect as well as for a loss;
        // linkLost is what tells the two apart.
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(m_ble->linkStatus(), BLEInterface::Idle);
        // Gives the controller's own disconnect report time to arrive, which must not be taken for
        // a loss.
        QTest::qWait(30);
        QCOMPARE(lost.count(), 0);
        settle();
        QCOMPARE(m_world->controllersAlive, 0);
    }

    // Shutdown in every state: nothing crashes, nothing is left behind (the
    // controllers are counted in cleanup), no signal after stop.
    void shutdownInEachState_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("idle") << int(BLEInterface::Idle);
        QTest::newRow("scanning") << int(BLEInterface::Scanning);
        QTest::newRow("connecting") << int(BLEInterface::Connecting);
        QTest::newRow("discovering") << int(BLEInterface::Discovering);
        QTest::newRow("ready") << int(BLEInterface::Ready);
        // -1 is no LinkStatus value. It marks the case where the status is still Ready but a
        // failed write has already scheduled the disconnect.
        QTest::newRow("ready, error disconnect pending") << -1;
        QTest::newRow("lost") << int(BLEInterface::Lost);
        QTest::newRow("failed") << int(BLEInterface::Failed);
    }
    void shutdownInEachState()
    {
        QFETCH(int, state);
        Peripheral p = mouseAt(QStringLiteral("C0:11:22:33:44:55"));
        // A peripheral that never connects holds the interface in Connecting, and one that never
        // answers discovery holds it in Discovering, long enough to stop it there.
        if (state == BLEInterface::Connecting)
            p.connect = Peripheral::NeverConnects;
        if (state == BLEInterface::Discovering)
            p.answersServiceDiscovery = false;
        // Failed is reached with an empty world, once all scans have found nothing.
        makeLink(state == BLEInterface::Failed ? QList<Peripheral>{} : QList<Peripheral>{p});
        const auto target = state == -1 ? BLEInterface::Ready : BLEInterface::LinkStatus(state);
        if (target != BLEInterface::Idle) {
            m_ble->scanDevices();
            // Lost cannot be reached by connecting alone, so for that target the wait ends at
            // Ready and the link is dropped afterwards.
            QTRY_COMPARE_WITH_TIMEOUT(m_ble->linkStatus() == target || (target == BLEInterface::Lost && m_ble->isReady()),
                                      true, 3000);
        }
        if (target == BLEInterface::Lost) {
            m_world->dropLink();
            QTRY_COMPARE_WITH_TIMEOUT(m_ble->linkStatus(), BLEInterface::Lost, 2000);
        }
        if (state == -1) {
            m_world->failCommandWrites = true;
            m_ble->bluetoothc_sendcmd(2);
            QTest::qWait(1);  // the write error arrives, its disconnect is pending
        }
        QSignalSpy any(m_ble, &BLEInterface::linkStatusChanged);
        QSignalSpy dropped(m_ble, &BLEInterface::connectbluettoothonoff);
        m_ble->stop();
        QCOMPARE(dropped.count(), 0);
        // Deleted here and not in cleanup, so that the wait below runs with the object gone.
        // Setting m_ble to null keeps cleanup from stopping and deleting it a second time.
        QPointer<BLEInterface> gone = m_ble;
        delete m_ble;
        m_ble = nullptr;
        QVERIFY(!gone);
        QTest::qWait(50);  // pending timers and queued fake signals find nothing
        settle();
        QCOMPARE(m_world->controllersAlive, 0);
    }

    // Without an adapter: unavailable, said once, nothing scans or writes.
    void unavailableWithoutAdapter()
    {
        // Captures from before the interface exists, so that a message logged by its constructor
        // is counted too.
        LogCapture log;
        m_world = new World;
        // Must be set before the interface is built, which already reports Unavailable right after
        // construction. makeLink offers no place for this, so its steps are written out here.
        m_world->available = false;
        m_world->peripherals << mouseAt(QStringLiteral("C0:11:22:33:44:55"));
        m_ble = new BLEInterface(m_world->backend(), nullptr, fastTiming());
        QVERIFY(!m_ble->isAvailable());
        QCOMPARE(m_ble->linkStatus(), BLEInterface::Unavailable);
        m_ble->scanDevices();
        m_ble->scanDevices();
        m_ble->bluetoothc_sendcmd(2);
        m_ble->bluetooth_setdpi(1600);
        QTest::qWait(30);
        QCOMPARE(m_world->scansStarted, 0);
        QCOMPARE(m_world->writes.size(), 0);
        // Two scan requests, a command and a setting were made, yet the message may appear only
        // once.
        QCOMPARE(log.lines().filter(QStringLiteral("Bluetooth unavailable")).size(), 1);
    }

    // The real stack on a machine without an adapter or daemon.
    void realStackWithoutAdapter()
    {
        // Skipped where an adapter exists, as a real scan would depend on the devices nearby.
        // Otherwise the calls below have to return without an adapter, using the default timing
        // and no World.
        Ble::QtBackend probe;
        if (probe.isAvailable())
            QSKIP("this machine has a Bluetooth adapter");
        BLEInterface ble(std::make_unique<Ble::QtBackend>());
        QVERIFY(!ble.isAvailable());
        ble.scanDevices();
        ble.stop();
    }
};

// Creates a QCoreApplication without a GUI, which the event loop behind qWait and settle needs.
// The moc output is included below because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestBleInterface)
#include "test_bleinterface.moc"
