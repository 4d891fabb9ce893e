/*
 * Tests MouseDevice in two ways: by handing it raw frames through parseDeviceFrame(), and by
 * letting it connect to a fake receiver whose behaviour is set with short configuration texts.
 * Signal spies, log captures and the files written to the current directory show the results, and
 * waiting comparisons cover what arrives through timers or the reader. The HID interface and the
 * fake receiver are shared by the whole process, so init() closes the link, waits for open handles
 * to go, resets the configuration and enters a new temporary directory before each test. Tests
 * that connect go through connectReceiver() or set up the fake before calling connect().
 */
#include "base/logging.h"
#include "device/frameprotocol.h"
#include "device/hiddevice.h"
#include "device/hidinterface.h"
#include "device/mousedevice.h"
#include "device/msbc.h"
#include "tests/device/msbcfixture.h"
#include "tests/device/linkstates.h"
#include "tests/device/mousetiming.h"
#include "tests/fakes/receiver/fakereceiver.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// The ids are lower case with a 0x prefix, and the factory recognises the receiver in this
// spelling: the same ids in upper case give a plain HIDDevice in factory_data(). Device paths
// carry them without the prefix.
const QString kVid = QStringLiteral("0x5a51");
const QString kPid = QStringLiteral("0x5654");

// Response frame A5 5A <length> 54 <id> <payload>.
QByteArray response(int lengthByte, int id, const QByteArray& payload)
{
    // The length byte is taken as given and not computed from the payload, so a test can also
    // build a frame that announces more than it carries, as responses() does.
    QByteArray f;
    f.append(char(0xA5)).append(char(0x5A)).append(char(lengthByte)).append(char(0x54)).append(char(id));
    f.append(payload);
    return f;
}

// Long information response: serial and link model.
QByteArray infoFrame(int linkModel, const QByteArray& serial = QByteArray::fromHex("a1b2c3d4e5f6"))
{
    // The serial fills the first six payload bytes and the link model sits at payload index 13,
    // which is byte 18 of the frame after the five header bytes.
    QByteArray payload = serial;
    payload.resize(14);
    payload[13] = char(linkModel);
    return response(20, 0x06, payload);
}

// Product model response: text, two version bytes, FF.
QByteArray modelFrame(const QByteArray& text, int major = 1, int minor = 2)
{
    // For the six letters of WyK518 the payload is nine bytes long and the length byte is 11.
    QByteArray payload = text;
    payload.append(char(major)).append(char(minor)).append(char(0xFF));
    return response(text.size() + 5, 0x0B, payload);
}

// Encoding is done again only when a test asks for more frames than any before it; smaller
// requests get the start of the cached run. Each frame encodes 120 samples, so 801 frames need
// 96120 samples of speech.
QVector<QByteArray> msbcFrames(int count)
{
    static QVector<QByteArray> cache;
    if (cache.size() < count)
        cache = fixture::encodeMsbc(fixture::speechPcm(count * 120));
    return cache.mid(0, count);
}

// One packet is the byte 9D followed by a sub-frame for each mSBC frame, so the size of the list
// decides how much audio a packet carries.
QByteArray bleFrame(const QVector<QByteArray>& msbc)
{
    QByteArray f(1, char(0x9D));
    for (const QByteArray& m : msbc)
        f.append(fixture::bleSubFrame(m));
    return f;
}

// Last number logged after the marker ("type: " of the receiver command,
// "cmdtype:" of the Bluetooth LE command), -1 when none.
int lastLoggedNumber(const LogCapture& log, const QString& marker)
{
    // The search runs backwards so that the newest matching line wins. The text after the marker
    // is trimmed and cut at the first space, which lets the number stand with or without a blank
    // before it.
    const QStringList lines = log.lines();
    for (int i = lines.size() - 1; i >= 0; --i) {
        const int at = lines.at(i).indexOf(marker);
        if (at >= 0)
            return lines.at(i).mid(at + marker.size()).trimmed().section(QLatin1Char(' '), 0, 0).toInt();
    }
    return -1;
}

} // namespace

class TestMouseDevice : public QObject
{
    Q_OBJECT
private:
    // Each test gets its own directory, and the old one is removed with its files when this
    // pointer is reset or replaced.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;

    // Each test owns a device of its own instead of the shared one behind the factory, so no state
    // carries over. The short timing is set before anything can start a timer.
    std::unique_ptr<MouseDevice> makeDevice()
    {
        auto d = std::make_unique<MouseDevice>(kVid, kPid, nullptr, false);
        d->setTiming(fastMouseTiming());
        return d;
    }

    // Records every key signal as "name(arg)".
    QStringList* recordKeys(MouseDevice* d)
    {
        // The device's destruction frees this list, so the pointer is good for as long as the
        // device lives.
        auto* out = new QStringList;
        QObject::connect(d, &QObject::destroyed, [out] { delete out; });
        auto hook = [d, out](void (MouseDevice::*sig)(int), const char* name) {
            QObject::connect(d, sig, d, [out, name](int t) { *out << QStringLiteral("%1(%2)").arg(name).arg(t); });
        };
        hook(&MouseDevice::signalsKeyOne129, "129");
        hook(&MouseDevice::signalsKeyOne129Over, "129Over");
        hook(&MouseDevice::signalsKeyOne129ShortOver, "129Short");
        hook(&MouseDevice::signalsKeyOne130, "130");
        hook(&MouseDevice::signalsKeyOne130Over, "130Over");
        hook(&MouseDevice::signalsKeyOne130ShortOver, "130Short");
        hook(&MouseDevice::signalsKeyOne131, "131");
        hook(&MouseDevice::signalsKeyOne131Over, "131Over");
        hook(&MouseDevice::signalsKeyOne131ShortOver, "131Short");
        // Key 132 is hooked to two signals where the others have three: its single event arrives
        // as 132Over, not as a short release.
        hook(&MouseDevice::signalsKeyOne132, "132");
        hook(&MouseDevice::signalsKeyOne132Over, "132Over");
        return out;
    }

    // Opens the virtual receiver through the device and waits for the model.
    void connectReceiver(MouseDevice* d, const QString& config = QString())
    {
        // The fake is configured before connect() so that the first search already sees it. An
        // empty text gives the fake's default receiver.
        fakereceiver::configureFromText(config.toStdString());
        QSignalSpy connected(d, &MouseDevice::onConnectState);
        d->connect();
        QTRY_VERIFY(linkStates(connected).contains(LinkReceiver));
        // The model reads ZE08 when an information response has come without a product model, as
        // responses() shows. Either of the two names therefore means that the model answer is
        // still to come.
        QTRY_VERIFY(d->model() != QLatin1String("unknown") && d->model() != QLatin1String("ZE08"));
        // From the first battery answer on, the battery timer keeps the
        // queries (and with them the answer timer) going.
        QTRY_VERIFY(d->battery() > 0);
    }

private slots:
    void initTestCase()
    {
        // The version becomes part of the record file's name, which recordFileAfterFirstResponse()
        // compares.
        QCoreApplication::setApplicationVersion(QStringLiteral("5.0.54"));
        m_oldCwd = QDir::currentPath();
    }

    void init()
    {
        // The interface outlives the devices, so a link left open by an earlier test would be seen
        // by the next one. It is closed before the handle count is checked.
        HidInterface::instance()->disconnectDevice();
        // The reader of the last test lets its handle go when its read ends.
        QTRY_COMPARE_WITH_TIMEOUT(fakereceiver::stats().handlesOpen, 0L, 2 * HIDWorker::kReadTimeoutMs);
        fakereceiver::configureFromText(std::string());
        // Captures, chunks and record files are written under relative names. A new current
        // directory per test keeps one test's sound.bin or record*.wav out of the next test's
        // checks.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }

    void cleanup()
    {
        // The order matters: the link is closed before the directory goes, and the process leaves
        // the directory before it is deleted, since Windows does not remove a directory that is
        // some process's current one.
        HidInterface::instance()->disconnectDevice();
        QDir::setCurrent(m_oldCwd);
        m_dir.reset();
    }

    // ------------------------------------------------------------- factory

    void factory_data()
    {
        QTest::addColumn<QString>("vid");
        QTest::addColumn<QString>("pid");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("description");
        QTest::newRow("Jov") << "046d" << "c52b" << "JovMouse" << "JovMouse with VID: 046d, PID: c52b";
        QTest::newRow("Pemq") << "046d" << "c532" << "PemqMouse" << "PemqMouse with VID: 046d, PID: c532";
        QTest::newRow("plain") << "1234" << "abcd" << "HIDDevice" << "VID: 1234, PID: abcd";
        // The match is case-sensitive: these are the receiver's ids in other letters, and the
        // result is still the generic class.
        QTest::newRow("receiver ids in upper case") << "0x5A51" << "0x5654" << "HIDDevice"
                                                     << "VID: 0x5A51, PID: 0x5654";
    }

    void factory()
    {
        QFETCH(QString, vid);
        QFETCH(QString, pid);
        QFETCH(QString, className);
        QFETCH(QString, description);
        // For ids other than the receiver's, each call creates a new object that belongs to the
        // caller, hence the owning pointers and the check that the two differ.
        std::unique_ptr<HIDDevice> a(HIDDevice::createDevice(vid, pid));
        std::unique_ptr<HIDDevice> b(HIDDevice::createDevice(vid, pid));
        QVERIFY(a && b);
        QVERIFY(a.get() != b.get());
        QCOMPARE(QString::fromLatin1(a->metaObject()->className()), className);
        QCOMPARE(a->description(), description);
        QVERIFY(!qobject_cast<MouseDevice*>(a.get()));
    }

    void factoryReceiverIsTheOneMouseDevice()
    {
        // The receiver's ids lead to one shared object, so these pointers stay raw. An owning
        // pointer would delete it a second time after releaseInstance().
        HIDDevice* a = HIDDevice::createDevice(kVid, kPid);
        HIDDevice* b = HIDDevice::createDevice(kVid, kPid);
        QCOMPARE(a, b);
        auto* mouse = qobject_cast<MouseDevice*>(a);
        QVERIFY(mouse);
        QCOMPARE(a->description(), QStringLiteral("old JovMouse with VID: 0x5a51, PID: 0x5654"));
        // Once the object exists, the ids passed to instance() no longer matter: x and y return
        // the same device.
        QCOMPARE(MouseDevice::instance(QStringLiteral("x"), QStringLiteral("y")), mouse);

        // Release (as at aboutToQuit) deletes the object.
        QPointer<MouseDevice> guard(mouse);
        MouseDevice::releaseInstance();
        // The guard is null right after the call, with no event loop in between, so the release
        // deletes at once and does not use a deferred delete.
        QVERIFY(guard.isNull());
        MouseDevice::releaseInstance();   // idempotent
    }

    // ------------------------------------------------------------- connecting

    void connectFlow()
    {
        auto d = makeDevice();
        fakereceiver::configureFromText("model=WyK518\nfirmware=1.2\nserial=a1b2c3d4e5f6\nlink=4\nbattery=80");
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        QSignalSpy sn(d.get(), &MouseDevice::onSnChange);
        d->connect();
        // The scanning state is emitted before connect() returns, while the receiver state comes
        // later and has to be waited for.
        QCOMPARE(linkStates(state), QList<int>{LinkScanning});
        QTRY_COMPARE(linkStates(state), (QList<int>{LinkScanning, LinkReceiver}));
        QCOMPARE(d->connectionKind(), 1);
        QVERIFY(d->isReceiverOpen());
        // The battery is the last value to arrive. Once it is there, serial, model, firmware and
        // link model are known, and the checks below need no waiting.
        QTRY_COMPARE(d->battery(), 80);
        QCOMPARE(d->serialNumber(), QStringLiteral("a1b2c3d4e5f6"));
        QCOMPARE(d->model(), QStringLiteral("K518"));
        QCOMPARE(d->productModel(), QStringLiteral("WyK518"));
        QCOMPARE(d->firmware(), QStringLiteral("1.2"));
        QCOMPARE(d->linkModel(), 4);
        QCOMPARE(MouseDevice::linkModeName(d->linkModel()), QStringLiteral("接收器"));
        QVERIFY(!sn.isEmpty());
        // The battery keeps being polled while the mouse answers.
        const long writes = fakereceiver::stats().writes;
        // Two more writes after the connection show that the query repeats and was not sent just
        // once. A heart count of 0 shows that no answer was missed meanwhile.
        QTRY_VERIFY(fakereceiver::stats().writes >= writes + 2);
        QCOMPARE(d->heartCount(), 0);
        QCOMPARE(linkStates(state), (QList<int>{LinkScanning, LinkReceiver}));
    }

    void fiveFailedOpensClose()
    {
        auto d = makeDevice();
        fakereceiver::configureFromText("present=0");
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        d->connect();
        QTRY_VERIFY(!state.isEmpty() && linkStates(state).last() == LinkClosed);
        // Each failed search emits one -1, and the fifth is followed by 0, the closed state. The
        // failure count is back at 0 afterwards, so a later connect has all its attempts again.
        QCOMPARE(linkStates(state), (QList<int>{-1, -1, -1, -1, -1, 0}));
        QCOMPARE(d->connectionKind(), 0);
        QCOMPARE(d->failureCount(), 0);
        QTest::qWait(100);
        QCOMPARE(state.size(), 6);   // no further retries
    }

    void overlappingSearchesRunOnce()
    {
        auto d = makeDevice();
        fakereceiver::configureFromText("present=0");
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        LogCapture log;
        d->connect();
        // The second connect and the arrival fall into the running search and must not add
        // attempts of their own: the scanning state still appears exactly kMaxFailures times.
        d->connect();   // e.g. a device arrival during the search
        d->onDeviceArrived(QStringLiteral("\\\\?\\HID#VID_5A51&PID_5654#1#{x}"));
        QTRY_VERIFY(!state.isEmpty() && linkStates(state).last() == LinkClosed);
        QCOMPARE(linkStates(state).count(LinkScanning), MouseDevice::kMaxFailures);
        QVERIFY(log.contains(QStringLiteral("device search already running")));
    }

    void noAnswerReconnects()
    {
        auto d = makeDevice();
        connectReceiver(d.get());
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        QSignalSpy info(d.get(), &MouseDevice::onInfoData);
        // The receiver stops delivering reports: no answer arrives.
        HidInterface::instance()->listener()->worker()->pause();
        // With the reader paused, the query stays unanswered until the answer timer runs out,
        // which raises the heart count to 1 and starts the reconnect.
        QTRY_COMPARE_WITH_TIMEOUT(d->heartCount(), 1, 3000);
        // The receiver was closed and opened again by the reconnect.
        QTRY_COMPARE(fakereceiver::stats().opens, 2L);
        // The first open is the one made by connectReceiver(). The reconnect adds one close and
        // one open, which rules out a second handle opened on top of the old one.
        QCOMPARE(fakereceiver::stats().closes, 1L);
        // A reconnect reports the receiver state alone, with no scanning or closed state before
        // it.
        QTRY_COMPARE(linkStates(state), QList<int>{LinkReceiver});
        QVERIFY(!info.isEmpty());
        // The mouse answers again: the link model is the mouse's once more.
        QTRY_COMPARE(d->linkModel(), 4);
        QCOMPARE(d->connectionKind(), 1);
    }

    void lostLinkKeepsSearching()
    {
        auto d = makeDevice();
        connectReceiver(d.get());
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        // The receiver is unplugged without a removal notice.
        HidInterface::instance()->listener()->worker()->pause();
        // The fake disappears after the reader is paused, so the loss shows as missing answers
        // first and every reopening attempt then fails.
        fakereceiver::configureFromText("present=0");
        QTRY_VERIFY_WITH_TIMEOUT(d->heartCount() >= 2, 5000);
        // While the link is lost, the link model reads 5 but the kind stays 1: the device still
        // counts as a receiver connection that is being looked for.
        QCOMPARE(d->linkModel(), 5);
        QCOMPARE(d->connectionKind(), 1);
        QVERIFY(state.isEmpty());   // no new state until a reconnect succeeds
        // Every configuration starts from the defaults, so a text without present=0 plugs the
        // receiver in again.
        fakereceiver::configureFromText(std::string());
        QTRY_COMPARE_WITH_TIMEOUT(linkStates(state), QList<int>{LinkReceiver}, 5000);
    }

    // A loss longer than a battery interval: the battery query of the lost
    // link went unanswered, and the reconnect takes up the polling again.
    void batteryPollingResumesAfterLongLoss()
    {
        auto d = makeDevice();
        connectReceiver(d.get(), QStringLiteral("battery=80"));
        QCOMPARE(d->battery(), 80);
        HidInterface::instance()->listener()->worker()->pause();
        fakereceiver::configureFromText("present=0");
        QTRY_VERIFY_WITH_TIMEOUT(d->heartCount() >= 2, 5000);
        // The spy starts once the link is lost, so the receiver state it waits for can come from
        // nothing but the reconnect.
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        fakereceiver::configureFromText("battery=55");
        QTRY_COMPARE_WITH_TIMEOUT(linkStates(state), QList<int>{LinkReceiver}, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(d->battery(), 55, 3000);
        // Polling goes on: a later change is read too.
        fakereceiver::configureFromText("battery=30");
        // Reading 55 could be the single query made at the reconnect. The change to 30 is picked
        // up only if the queries keep repeating.
        QTRY_COMPARE_WITH_TIMEOUT(d->battery(), 30, 3000);
        // Polling alternates between two timers: the battery timer runs up to the next query and
        // the answer timer while an answer is due. At least one of them has to be active.
        QVERIFY(d->batteryTimer()->isActive() || d->answerTimer()->isActive());
    }

    void searchesDoNotOverlapReceiverCalls()
    {
        auto d = makeDevice();
        // Enumerations that take a while, during which the receiver is read.
        connectReceiver(d.get(), QStringLiteral("enumerate_delay=40"));
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        // Timeouts and connects are pushed in every 30 ms while the enumerations are slow, so new
        // requests meet searches and reads that are still under way.
        for (int i = 0; i < 4; ++i) {
            d->checkTimeout();
            d->connect();
            QTest::qWait(30);
        }
        QTRY_VERIFY(!d->isSearching());
        QTRY_COMPARE(d->linkModel(), 4);
        QCOMPARE(fakereceiver::stats().overlappingCalls, 0L);
        // Some reports must have been read in the meantime; otherwise zero overlapping calls would
        // prove nothing.
        QVERIFY(fakereceiver::stats().reportsRead > 0);
        QVERIFY(!linkStates(state).contains(LinkClosed));
        QCOMPARE(d->failureCount(), 0);
    }

    // ------------------------------------------------------------- battery

    void batteryCommand_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("link");
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("command");
        // Command numbers differ between the two transports and so do the log lines, so each row
        // names the marker to look for. Battery is 3 on the receiver and 4 on Bluetooth LE, while
        // 2 asks for the information response on both.
        const QString hid = QStringLiteral("type: ");
        const QString ble = QStringLiteral("cmdtype:");
        QTest::newRow("receiver, new firmware") << 1 << 4 << QByteArray("WyK518") << 1 << 2 << hid << 3;
        QTest::newRow("receiver, link 5") << 1 << 5 << QByteArray("WyK518") << 1 << 2 << hid << 3;
        // The oldest firmware gets the information request instead of the battery command, even
        // though kind and link model agree.
        QTest::newRow("receiver, oldest firmware") << 1 << 4 << QByteArray("JovZE08") << 1 << 0 << hid << 2;
        // Kind and link model contradict each other here: the connection is the receiver, but the
        // mouse reports link 2. The battery command needs both to fit, so the information request
        // is sent.
        QTest::newRow("receiver kind, Bluetooth link model: info") << 1 << 2 << QByteArray("WyK518") << 1 << 2
                                                                   << hid << 2;
        QTest::newRow("ble, new firmware") << 2 << 2 << QByteArray("WyK518") << 1 << 2 << ble << 4;
        QTest::newRow("ble 2, oldest firmware") << 2 << 3 << QByteArray("JovZE08") << 1 << 0 << ble << 2;
        QTest::newRow("ble kind, receiver link model: info") << 2 << 4 << QByteArray("WyK518") << 1 << 2 << ble
                                                             << 2;
    }

    void batteryCommand()
    {
        QFETCH(int, kind);
        QFETCH(int, link);
        QFETCH(QByteArray, product);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, marker);
        QFETCH(int, command);
        auto d = makeDevice();
        if (kind == 1)
            connectReceiver(d.get());
        else
            d->onBleConnect();
        QCOMPARE(d->connectionKind(), kind);
        // These frames replace what connectReceiver() learned from the fake, so the row decides
        // link model, product and firmware.
        d->parseDeviceFrame(infoFrame(link));
        d->parseDeviceFrame(modelFrame(product, major, minor));
        // Capturing starts after the connection, which keeps commands sent while connecting out of
        // the result.
        LogCapture log;
        d->requestBattery(5000);
        QCOMPARE(lastLoggedNumber(log, marker), command);
        QVERIFY(d->answerTimer()->isActive());
    }

    void batteryOfUnknownModelAsksForInfo()
    {
        auto d = makeDevice();
        // No frame has been parsed after this call, so the model is still unknown and the request
        // has to ask for information first.
        d->onBleConnect();
        LogCapture log;
        d->requestBattery(5000);
        QCOMPARE(lastLoggedNumber(log, QStringLiteral("cmdtype:")), 2);
    }

    void batteryTimerByAnswer_data()
    {
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("battery");
        QTest::addColumn<int>("interval");
        QTest::newRow("0x0F") << QByteArray("WyK518") << response(5, 0x0F, QByteArray(1, char(77))) << 77 << 400;
        // The same answer as in the row above leads to another polling interval, 60000 instead of
        // 400, so the interval follows the product as well as the kind of answer.
        QTest::newRow("0x0F of WyZE08") << QByteArray("WyZE08") << response(5, 0x0F, QByteArray(1, char(66)))
                                        << 66 << 60000;
        // This response has the id of the long information response but a shorter length, and it
        // carries a voltage. The device turns it into a percentage, here 80.
        QTest::newRow("voltage") << QByteArray("JovZE08") << response(9, 0x06, QByteArray::fromHex("9001")) << 80
                                 << 100;
    }

    void batteryTimerByAnswer()
    {
        QFETCH(QByteArray, product);
        QFETCH(QByteArray, frame);
        QFETCH(int, battery);
        QFETCH(int, interval);
        auto d = makeDevice();
        // The product has to be known before the battery answer is parsed, because the answer
        // restarts the battery timer with an interval chosen by product.
        d->parseDeviceFrame(modelFrame(product));
        d->parseDeviceFrame(frame);
        QCOMPARE(d->battery(), battery);
        QVERIFY(d->batteryTimer()->isActive());
        QCOMPARE(d->batteryTimer()->interval(), interval);
    }

    // ------------------------------------------------------------- responses

    void responses()
    {
        auto d = makeDevice();
        QSignalSpy info(d.get(), &MouseDevice::onInfoData);
        QSignalSpy sn(d.get(), &MouseDevice::onSnChange);
        d->parseDeviceFrame(infoFrame(3));
        QCOMPARE(d->linkModel(), 3);
        QCOMPARE(d->serialNumber(), QStringLiteral("a1b2c3d4e5f6"));
        // Until a product model arrives, the model reads ZE08 and the firmware A1.0. The model
        // frame below replaces both.
        QCOMPARE(d->model(), QStringLiteral("ZE08"));
        QCOMPARE(d->firmware(), QStringLiteral("A1.0"));
        QCOMPARE(sn.size(), 1);
        d->parseDeviceFrame(modelFrame("WyBT5.2 Mouse"));
        QCOMPARE(d->productModel(), QStringLiteral("WyBT5.2 Mouse"));
        // The model is the product name without its prefix and in upper case. The display name
        // comes from a further mapping, so three different names belong to one mouse.
        QCOMPARE(d->model(), QStringLiteral("BT5.2 MOUSE"));
        QCOMPARE(d->displayModelName(), QStringLiteral("Y62"));
        QCOMPARE(d->firmware(), QStringLiteral("1.2"));
        QCOMPARE(sn.size(), 2);
        // The value comes low byte first: 40 06 is 0x0640, which is 1600.
        d->parseDeviceFrame(response(7, 0x04, QByteArray::fromHex("4006")));
        QCOMPARE(d->dpi(), quint16(1600));
        d->parseDeviceFrame(response(6, 0x02, QByteArray::fromHex("01")));
        QCOMPARE(d->wheel(), 1);
        d->parseDeviceFrame(response(6, 0x33, QByteArray::fromHex("01")));   // unknown id
        // The five signals come from the information, model, dpi and wheel frames and the one with
        // the unknown id, so an unknown response still notifies listeners.
        QCOMPARE(info.size(), 5);

        // A model frame with an empty text keeps the known product model;
        // one without a terminator carries nothing and emits nothing.
        d->parseDeviceFrame(modelFrame(QByteArray()));
        QCOMPARE(d->productModel(), QStringLiteral("WyBT5.2 Mouse"));
        QCOMPARE(d->firmware(), QStringLiteral("1.2"));
        QCOMPARE(info.size(), 6);
        // The text ends without the FF terminator. The frame is dropped whole, and both signal
        // counts stay where they were.
        d->parseDeviceFrame(response(9, 0x0B, QByteArray("WyK5")));
        QCOMPARE(info.size(), 6);
        QCOMPARE(sn.size(), 2);

        // Short and malformed frames are ignored.
        d->parseDeviceFrame(QByteArray::fromHex("a55a"));
        // The length byte promises a long information response, but two payload bytes follow. The
        // link model must keep its 3 and not be read from beyond the end of the data.
        d->parseDeviceFrame(response(20, 0x06, QByteArray(2, '\x01')));
        QCOMPARE(d->linkModel(), 3);
    }

    void everyFrameStopsTheAnswerTimer()
    {
        auto d = makeDevice();
        d->answerTimer()->start(5000);
        // These bytes do not even start with A5 5A. Receiving anything at all counts as a sign of
        // life, so the timer stops before the content is looked at.
        d->parseDeviceFrame(QByteArray::fromHex("0102030405"));
        QVERIFY(!d->answerTimer()->isActive());
    }

    // ------------------------------------------------------------- keys

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("product");
        QTest::addColumn<int>("events");
        QTest::addColumn<QStringList>("expected");
        // These rows repeat the press rules at the level of the device: events enter through its
        // slots, the real release timer ends the hold, and every result arrives as a signal of its
        // own per key.
        QTest::newRow("130 mode 0, five events") << 130 << 0 << QByteArray() << 5
                                                 << QStringList{"130(0)", "130Over(5)"};
        QTest::newRow("130 mode 1, five events") << 130 << 1 << QByteArray() << 5
                                                 << QStringList{"130(1)", "130Over(5)"};
        QTest::newRow("131 mode 1, one event") << 131 << 1 << QByteArray() << 1 << QStringList{"131Short(1)"};
        QTest::newRow("131 mode 0, one event") << 131 << 0 << QByteArray() << 1
                                               << QStringList{"131(0)", "131Over(1)"};
        QTest::newRow("131 mode 0, long hold") << 131 << 0 << QByteArray() << 8
                                               << QStringList{"131(0)", "131Over(8)"};
        QTest::newRow("130 mode 1, one event, VO09") << 130 << 1 << QByteArray("HbVO09") << 1 << QStringList{};
        QTest::newRow("130 mode 1, one event, ZE08") << 130 << 1 << QByteArray("JovZE08") << 1
                                                     << QStringList{"130Short(1)"};
        QTest::newRow("130 mode 1, one event, K3") << 130 << 1 << QByteArray("HbK3") << 1
                                                   << QStringList{"129Short(1)"};
        // The product name in the model frame drives the routing: with HbK3 known, events of 130
        // come out as signals of 129 with their count unchanged.
        QTest::newRow("130 mode 0, K3") << 130 << 0 << QByteArray("HbK3") << 2
                                        << QStringList{"129(0)", "129Over(2)"};
        QTest::newRow("129 on ZO06") << 129 << 0 << QByteArray("HbZO06") << 3
                                     << QStringList{"130(0)", "130Over(3)"};
        QTest::newRow("129 on ZO06, short") << 129 << 1 << QByteArray("HbZO06") << 1
                                            << QStringList{"130Short(1)"};
        QTest::newRow("129 on K518") << 129 << 0 << QByteArray("WyK518") << 2
                                     << QStringList{"131(0)", "131Over(2)"};
        QTest::newRow("129 on K518, short") << 129 << 1 << QByteArray("WyK518") << 1
                                            << QStringList{"131Short(1)"};
        QTest::newRow("129 otherwise") << 129 << 1 << QByteArray("HbVO09") << 3
                                       << QStringList{"129(1)", "129Over(3)"};
        QTest::newRow("131 on K260") << 131 << 0 << QByteArray("WyK260") << 2
                                     << QStringList{"129(0)", "129Over(2)"};
        QTest::newRow("131 on K260, short") << 131 << 1 << QByteArray("WyK260") << 1
                                            << QStringList{"129Short(1)"};
        QTest::newRow("132 once") << 132 << 0 << QByteArray() << 1 << QStringList{"132Over(1)"};
        QTest::newRow("132 held") << 132 << 0 << QByteArray() << 4 << QStringList{"132(1)", "132Over(4)"};
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, mode);
        QFETCH(QByteArray, product);
        QFETCH(int, events);
        QFETCH(QStringList, expected);
        auto d = makeDevice();
        // An empty product leaves the device without a model frame, so the row runs on the
        // starting model.
        if (!product.isEmpty())
            d->parseDeviceFrame(modelFrame(product));
        d->setKeyMode(key, mode);
        QStringList* seen = recordKeys(d.get());
        // The table is indexed by key minus 129, so rows may use 129 to 132. The slots are called
        // by name, and a renamed slot makes invokeMethod() return false and fails the test at run
        // time.
        const char* slot[] = {"KeyOne129", "KeyOne130", "KeyOne131", "KeyOne132"};
        // The events of one hold come faster than the release interval.
        for (int i = 0; i < events; ++i)
            QVERIFY(QMetaObject::invokeMethod(d.get(), slot[key - 129]));
        // Waiting three release intervals before comparing gives a surplus signal time to show up;
        // a comparison made at once could match too early.
        QTest::qWait(d->timing().keyRelease * 3);
        QTRY_COMPARE(*seen, expected);
        // The next hold starts from a zero count and gives the same signals.
        seen->clear();
        // The events of one hold come faster than the release interval.
        for (int i = 0; i < events; ++i)
            QVERIFY(QMetaObject::invokeMethod(d.get(), slot[key - 129]));
        QTest::qWait(d->timing().keyRelease * 3);
        QTRY_COMPARE(*seen, expected);
    }

    // ------------------------------------------------------------- audio

    void audioBeforeLinkModel()
    {
        auto d = makeDevice();
        QSignalSpy audio(d.get(), &MouseDevice::onAudioData);
        // No information frame came first, so the device cannot tell how to decode. The packet is
        // still announced, with empty audio, and its 64 raw bytes still reach sound.bin.
        d->parseDeviceFrame(fixture::hidFrame(msbcFrames(1).at(0)));
        QCOMPARE(audio.size(), 1);
        QVERIFY(audio.at(0).at(0).toByteArray().isEmpty());
        QCOMPARE(QFileInfo(QStringLiteral("sound.bin")).size(), 64);
    }

    // The three lines of every audio packet ("length: ", "count: ",
    // "onAudioData") are written only while the log goes to the file: with
    // it off, 133 packets a second cost no line.
    void packetLinesOnlyWithFileLogging_data()
    {
        QTest::addColumn<bool>("fileLogging");
        QTest::newRow("file logging off") << false;
        QTest::newRow("file logging on") << true;
    }
    void packetLinesOnlyWithFileLogging()
    {
        QFETCH(bool, fileLogging);
        // The switch applies to the whole process. The guard turns it off again even when a failed
        // comparison leaves the function early.
        setPacketLogging(fileLogging);
        auto restore = qScopeGuard([] { setPacketLogging(false); });
        auto d = makeDevice();
        LogCapture log;
        for (const QByteArray& frame : msbcFrames(4))
            d->parseDeviceFrame(fixture::hidFrame(frame));
        for (const char* line : {"length: ", "count: ", "onAudioData"}) {
            // Four packets were fed in, so each kind of line must appear four times with file
            // logging on and not at all with it off.
            const int written = log.lines().filter(QLatin1String(line)).size();
            QCOMPARE(written, fileLogging ? 4 : 0);
        }
    }

    void receiverChunks()
    {
        auto d = makeDevice();
        d->parseDeviceFrame(infoFrame(4));
        // Chunking is requested before the recording starts, and the request holds for one
        // recording.
        d->setWavChunking(true);
        d->startRecord();
        QSignalSpy chunks(d.get(), &MouseDevice::audioWavFile);
        QSignalSpy audio(d.get(), &MouseDevice::onAudioData);
        // Each frame decodes to 240 bytes, so 800 frames make exactly 192000, the size of a full
        // chunk. The last frame is there to push past that limit.
        const QVector<QByteArray> msbc = msbcFrames(801);
        for (int i = 0; i < 800; ++i)
            d->parseDeviceFrame(fixture::hidFrame(msbc.at(i)));
        // A chunk that is exactly full is not written yet. The packet that no longer fits triggers
        // the file, so the signal comes with frame 801.
        QCOMPARE(chunks.size(), 0);
        d->parseDeviceFrame(fixture::hidFrame(msbc.at(800)));
        QCOMPARE(chunks.size(), 1);
        QCOMPARE(chunks.at(0).at(0).toString(), QStringLiteral("wavfileTmp/soundTmp0.wav"));
        QCOMPARE(chunks.at(0).at(1).toInt(), 0);
        // The 44 bytes are the WAV header. At 16000 samples a second, mono and 16 bits, 192000
        // bytes are six seconds of sound.
        QCOMPARE(QFileInfo(QStringLiteral("wavfileTmp/soundTmp0.wav")).size(), 44 + 192000);
        QFile first(QStringLiteral("wavfileTmp/soundTmp0.wav"));
        QVERIFY(first.open(QIODevice::ReadOnly));
        QCOMPARE(first.read(44), wavHeader(192000, 1, 16000, 16));
        QCOMPARE(audio.size(), 801);
        QCOMPARE(audio.at(0).at(0).toByteArray().size(), 240);

        // The capture files are whole once the recording stops.
        d->stopRecord();
        QCOMPARE(QFileInfo(QStringLiteral("sound.pcm")).size(), 801 * 240);
        QCOMPARE(QFileInfo(QStringLiteral("sound.bin")).size(), 801 * 64);
        // Stopping writes what is left, here the 240 bytes of frame 801. Its signal carries -1
        // instead of a running number, which tells the listener that no further chunk follows.
        QCOMPARE(chunks.size(), 2);
        QCOMPARE(chunks.at(1).at(0).toString(), QStringLiteral("wavfileTmp/soundTmp1.wav"));
        QCOMPARE(chunks.at(1).at(1).toInt(), -1);
        QCOMPARE(QFileInfo(QStringLiteral("wavfileTmp/soundTmp1.wav")).size(), 44 + 240);
        // The stop switches chunking off but keeps the list of names, so the chunks can still be
        // found after the recording.
        QVERIFY(!d->wavChunking());
        QCOMPARE(d->chunkNames().size(), 2);

        // The next recording without chunking writes none.
        d->startRecord();
        // Starting a recording removes the chunk files of the previous one, even when the new one
        // does not use chunking.
        QVERIFY(!QFileInfo::exists(QStringLiteral("wavfileTmp/soundTmp0.wav")));
        d->parseDeviceFrame(fixture::hidFrame(msbc.at(0)));
        d->stopRecord();
        QCOMPARE(chunks.size(), 2);
    }

    void bleChunksNeverOverflow()
    {
        auto d = makeDevice();
        // Link model 2 makes the device read the audio packets in the Bluetooth LE layout.
        d->parseDeviceFrame(infoFrame(2));
        d->setWavChunking(true);
        d->startRecord();
        QSignalSpy chunks(d.get(), &MouseDevice::audioWavFile);
        QSignalSpy audio(d.get(), &MouseDevice::onAudioData);
        const QVector<QByteArray> msbc = msbcFrames(3);
        // Three sub-frames: 720 bytes a packet, which does not divide 192000.
        for (int i = 0; i < 267; ++i)
            d->parseDeviceFrame(bleFrame(msbc));
        QCOMPARE(audio.at(0).at(0).toByteArray().size(), 720);
        QCOMPARE(chunks.size(), 1);
        // A packet is not split between chunks. After 266 packets the chunk holds 191520 bytes,
        // and another 720 would make 192240, over the limit of 192000, so packet 267 opens the
        // next chunk.
        QCOMPARE(QFileInfo(QStringLiteral("wavfileTmp/soundTmp0.wav")).size(), 44 + 266 * 720);
        d->stopRecord();
        QCOMPARE(QFileInfo(QStringLiteral("wavfileTmp/soundTmp1.wav")).size(), 44 + 720);
    }

    void chunkThatCannotBeWrittenStillEnds()
    {
        auto d = makeDevice();
        // 960 bytes are four frames of 240, so ten frames fill two chunks and leave two frames for
        // the stop.
        d->setChunkBytes(960);
        d->parseDeviceFrame(infoFrame(4));
        d->setWavChunking(true);
        // The recording has to start before the directory is made, because the start clears away
        // earlier chunks. A directory under the chunk's name then makes opening the file fail.
        d->startRecord();
        // Something else takes the name of the second chunk.
        QVERIFY(QDir().mkpath(QStringLiteral("wavfileTmp/soundTmp1.wav")));
        QSignalSpy chunks(d.get(), &MouseDevice::audioWavFile);
        const QVector<QByteArray> msbc = msbcFrames(10);
        for (const QByteArray& m : msbc)
            d->parseDeviceFrame(fixture::hidFrame(m));
        // Chunk 0 was announced when frame 5 came. Chunk 1 failed when frame 9 came and gave no
        // signal, so the count stays at 1.
        QCOMPARE(chunks.size(), 1);
        QCOMPARE(chunks.at(0).at(1).toInt(), 0);
        d->stopRecord();
        QCOMPARE(chunks.size(), 2);
        // The final signal with -1 comes in spite of the failed chunk; without it a listener would
        // wait for an end that does not come.
        QCOMPARE(chunks.last().at(1).toInt(), -1);
    }

    void recordFileAfterFirstResponse()
    {
        auto d = makeDevice();
        d->parseDeviceFrame(infoFrame(4));
        d->parseDeviceFrame(modelFrame("WyK518"));
        d->startRecord();
        const QVector<QByteArray> msbc = msbcFrames(50);
        for (const QByteArray& m : msbc)
            d->parseDeviceFrame(fixture::hidFrame(m));
        // An answer during the recording does not write the file yet.
        d->parseDeviceFrame(response(5, 0x0F, QByteArray(1, char(50))));
        // The file is made by the first response that arrives after the stop. Neither a response
        // during the recording nor the stop alone writes it.
        QVERIFY(d->lastRecordFile().isEmpty());
        d->stopRecord();
        QVERIFY(d->lastRecordFile().isEmpty());
        d->parseDeviceFrame(response(5, 0x0F, QByteArray(1, char(50))));
        const QString first = d->lastRecordFile();
        QVERIFY(first.startsWith(QStringLiteral("record")));
        // The name ends with the model, the kind of link and the application version set in
        // initTestCase().
        QVERIFY2(first.endsWith(QStringLiteral("_K518_Hid_5.0.54.wav")), qPrintable(first));
        // Fifty frames of 240 bytes give 12000 bytes of sound after the header.
        QCOMPARE(QFileInfo(first).size(), 44 + 50 * 240);
        // A second answer does not write it again.
        QVERIFY(QFile::remove(first));
        d->parseDeviceFrame(response(5, 0x0F, QByteArray(1, char(50))));
        // The file was removed by hand, so it would be back if a later answer wrote it again. One
        // recording leads to one write.
        QVERIFY(!QFileInfo::exists(first));

        // The next recording's file replaces it.
        QTest::qWait(1100);
        d->startRecord();
        for (int i = 0; i < 20; ++i)
            d->parseDeviceFrame(fixture::hidFrame(msbc.at(i)));
        d->stopRecord();
        // A wheel response does the job as well as a battery answer: the kind of response does not
        // matter for writing the file.
        d->parseDeviceFrame(response(6, 0x02, QByteArray(1, char(1))));
        QVERIFY(d->lastRecordFile() != first);
        QCOMPARE(QFileInfo(d->lastRecordFile()).size(), 44 + 20 * 240);
        QCOMPARE(QDir().entryList({QStringLiteral("record*.wav")}).size(), 1);
        d->shutdown();
        // Shutdown deletes the last record file, so none is left behind when the program ends.
        QCOMPARE(QDir().entryList({QStringLiteral("record*.wav")}).size(), 0);
    }

    void endOfAudioAsksForBattery()
    {
        auto d = makeDevice();
        connectReceiver(d.get());
        d->startRecord();
        // More than twenty audio reports make sure that the recording holds real sound before it
        // is stopped.
        QTRY_VERIFY(fakereceiver::stats().audioReports > 20);
        d->stopRecord();
        // The answer after the burst (end-of-audio battery query) writes the
        // record file of the whole recording.
        const auto recordMatchesPcm = [&d] {
            const qint64 pcm = QFileInfo(QStringLiteral("sound.pcm")).size();
            // A missing file has size 0, so the first test keeps an absent sound.pcm from passing.
            // The inactive answer timer shows that the battery query at the end of the audio has
            // been answered.
            return pcm > 0 && !d->lastRecordFile().isEmpty()
                && QFileInfo(d->lastRecordFile()).size() == 44 + pcm && !d->answerTimer()->isActive();
        };
        QTRY_VERIFY(recordMatchesPcm());
    }

    // ------------------------------------------------------------- settings

    void settingsGoToTheReceiver()
    {
        auto d = makeDevice();
        connectReceiver(d.get());
        d->setDpi(1600);
        d->setWheel(0);
        // The new values go out to the receiver and come back through its reports, so they are
        // waited for.
        QTRY_COMPARE(d->dpi(), quint16(1600));
        QTRY_COMPARE(d->wheel(), 0);
    }

    // ------------------------------------------------------------- arrival and removal

    void pathMatches_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("matches");
        // The path is split at its number signs, and the second part holds the ids. They are in
        // upper case without a prefix here and must still match 0x5a51 and 0x5654.
        QTest::newRow("receiver") << "\\\\?\\HID#VID_5A51&PID_5654#7&1a2b#{4d1e55b2-f16f-11cf-88cb-001111000030}"
                                  << true;
        QTest::newRow("lower case") << "\\\\?\\hid#vid_5a51&pid_5654&mi_00#x#{g}" << true;
        QTest::newRow("other device") << "\\\\?\\HID#VID_046D&PID_C52B#1#{g}" << false;
        // The ids are right but the path stops after two parts, which is not a complete interface
        // path, so it does not match.
        QTest::newRow("two parts") << "\\\\?\\HID#VID_5A51&PID_5654" << false;
        QTest::newRow("no ampersand") << "\\\\?\\HID#VID_5A51#1#{g}" << false;
        QTest::newRow("empty") << "" << false;
    }

    void pathMatches()
    {
        QFETCH(QString, path);
        QFETCH(bool, matches);
        QCOMPARE(MouseDevice::pathMatches(path, kVid, kPid), matches);
    }

    void removalAndArrival()
    {
        auto d = makeDevice();
        connectReceiver(d.get());
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        // A removal notice for some other device leaves the connection as it is.
        d->onDeviceRemoved(QStringLiteral("\\\\?\\HID#VID_046D&PID_C52B#1#{g}"));
        QCOMPARE(d->connectionKind(), 1);
        QVERIFY(state.isEmpty());
        const QString path = QStringLiteral("\\\\?\\HID#VID_5A51&PID_5654#1#{g}");
        d->onDeviceRemoved(path);
        // The removal takes effect within the call, so the closed state can be compared without
        // waiting. The arrival below starts its search after a delay and needs the waiting form.
        QCOMPARE(linkStates(state), QList<int>{LinkClosed});
        // A removed receiver leaves no old data behind: the serial reads unknown and the battery
        // 0.
        QCOMPARE(d->serialNumber(), QStringLiteral("unknown"));
        QCOMPARE(d->battery(), 0);
        QVERIFY(!HidInterface::instance()->isOpen());
        d->onDeviceArrived(path);
        QTRY_COMPARE(linkStates(state), (QList<int>{LinkClosed, LinkScanning, LinkReceiver}));
    }

    void removalWhileOnBluetoothDoesNothing()
    {
        auto d = makeDevice();
        d->onBleConnect();
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        // The path is the receiver's own, yet nothing happens, because the current link is
        // Bluetooth LE and does not depend on the receiver.
        d->onDeviceRemoved(QStringLiteral("\\\\?\\HID#VID_5A51&PID_5654#1#{g}"));
        QCOMPARE(d->connectionKind(), 2);
        QVERIFY(state.isEmpty());
    }

    void bluetoothPresenceUsesTheReceiver()
    {
        // Without a Bluetooth LE link the presence search never chooses it.
        auto d = makeDevice();
        fakereceiver::configureFromText("bluetooth=Tavrik\nbluetooth_vid=1234\nbluetooth_pid=0001");
        // The result 1 is the kind of the receiver, although the fake also offers a Bluetooth
        // device.
        QCOMPARE(HidInterface::instance()->findDevice(kVid, kPid), 1);
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        d->connect();
        QTRY_COMPARE(linkStates(state), (QList<int>{LinkScanning, LinkReceiver}));
    }

    // A closed device stays closed: no timer runs, no search is made and
    // nothing reopens the receiver, whatever the link was doing.
    void closedStaysClosed_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::newRow("connected, closed by the user") << "connected";
        QTest::newRow("receiver removed") << "removed";
        QTest::newRow("search running") << "searching";
        QTest::newRow("link lost, searching again") << "lost";
    }

    void closedStaysClosed()
    {
        QFETCH(QString, phase);
        auto d = makeDevice();
        if (phase == QLatin1String("searching")) {
            // Slow enumeration keeps the search running long enough for closeDevice() to fall into
            // the middle of it.
            fakereceiver::configureFromText("enumerate_delay=100");
            d->connect();
        } else {
            connectReceiver(d.get());
        }
        if (phase == QLatin1String("lost")) {
            HidInterface::instance()->listener()->worker()->pause();
            fakereceiver::configureFromText("present=0");
            QTRY_VERIFY_WITH_TIMEOUT(d->heartCount() >= 1, 3000);
            fakereceiver::configureFromText(std::string());
        }
        if (phase == QLatin1String("removed"))
            d->onDeviceRemoved(QStringLiteral("\\\\?\\HID#VID_5A51&PID_5654#1#{g}"));
        else
            d->closeDevice();
        // The spy and the open count start after the close, so the closed state it emits is not
        // taken for later activity.
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        const long opens = fakereceiver::stats().opens;
        LogCapture log;
        // Longer than battery, answer and follow-up intervals together.
        QTest::qWait(2000);
        QVERIFY(state.isEmpty());
        QCOMPARE(fakereceiver::stats().opens, opens);
        QVERIFY(!HidInterface::instance()->isOpen());
        QCOMPARE(d->connectionKind(), 0);
        QVERIFY(!d->answerTimer()->isActive());
        QVERIFY(!d->batteryTimer()->isActive());
        QVERIFY(!d->isSearching());
        // No search starts; one running at the close may still end.
        QVERIFY(!log.contains(QStringLiteral("设备扫描中...")));
        // A finished search leaves one of two log texts, so both are counted. The search that was
        // already running may add one line; a second would mean that another search was made.
        const QStringList ended = log.lines().filter(QRegularExpression(QStringLiteral("device flag|扫描中flag")));
        QVERIFY2(ended.size() <= 1, qPrintable(ended.join('\n')));
    }

    // What opens a closed device again: an arrival notice or a connect.
    void closedOpensOnArrivalOrConnect_data()
    {
        QTest::addColumn<bool>("arrival");
        QTest::newRow("arrival notice") << true;
        QTest::newRow("explicit connect") << false;
    }

    void closedOpensOnArrivalOrConnect()
    {
        QFETCH(bool, arrival);
        auto d = makeDevice();
        connectReceiver(d.get());
        d->closeDevice();
        // Reading 42 later shows a fresh query on the reopened link, as the value is set after the
        // device was closed.
        fakereceiver::configureFromText("battery=42");
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        if (arrival)
            d->onDeviceArrived(QStringLiteral("\\\\?\\HID#VID_5A51&PID_5654#1#{g}"));
        else
            d->connect();
        QTRY_COMPARE(linkStates(state), (QList<int>{LinkScanning, LinkReceiver}));
        // The reopened link is polled as before.
        QTRY_COMPARE_WITH_TIMEOUT(d->battery(), 42, 3000);
    }

    // The receiver appears as several device nodes, whose arrival notices
    // may come apart: one that comes before the connection but whose delay
    // ends after it starts no second search.
    void arrivalsApartConnectOnce()
    {
        auto d = makeDevice();
        MouseDevice::Timing t = fastMouseTiming();
        // With a delay of 150 ms, the first notice leads to a search at about 150 ms. The second
        // comes at about 100 ms, and its delay ends at about 250 ms, when the receiver is already
        // connected.
        t.arrival = 150;
        d->setTiming(t);
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        const QString path = QStringLiteral("\\\\?\\HID#VID_5A51&PID_5654#1#{g}");
        d->onDeviceArrived(path);
        QTest::qWait(100);
        QCOMPARE(d->connectionKind(), 0);
        d->onDeviceArrived(path);
        QTRY_COMPARE(linkStates(state), (QList<int>{LinkScanning, LinkReceiver}));
        // The wait runs well past the end of the second delay, so a second search would have shown
        // up in the states or the open count.
        QTest::qWait(300);
        QCOMPARE(linkStates(state), (QList<int>{LinkScanning, LinkReceiver}));
        QCOMPARE(fakereceiver::stats().opens, 1L);
    }

    // After shutdown nothing reopens the receiver: neither the battery and
    // answer timers of a live link, nor a search still running, nor an
    // arrival or a connect that comes later.
    void shutdownStaysShut_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QList<int>>("statesAfter");
        // Shutting down a live link reports the closed state once. A search that has not connected
        // yet has no link to close, so the next row expects no state at all.
        QTest::newRow("connected") << "connected" << QList<int>{LinkClosed};
        QTest::newRow("search running") << "searching" << QList<int>{};
        QTest::newRow("arrival and connect after") << "after" << QList<int>{LinkClosed};
    }

    void shutdownStaysShut()
    {
        QFETCH(QString, phase);
        QFETCH(QList<int>, statesAfter);
        auto d = makeDevice();
        if (phase == QLatin1String("searching")) {
            fakereceiver::configureFromText("enumerate_delay=50");
            d->connect();
        } else {
            connectReceiver(d.get());
        }
        // This spy starts before the shutdown, so the closed state that it emits belongs to the
        // expected list.
        QSignalSpy state(d.get(), &MouseDevice::onConnectState);
        d->shutdown();
        const long opens = fakereceiver::stats().opens;
        if (phase == QLatin1String("after")) {
            // An arrival and a connect open a device after closeDevice(), but not after
            // shutdown(): the shutdown is final for this object.
            d->onDeviceArrived(QStringLiteral("\\\\?\\HID#VID_5A51&PID_5654#1#{g}"));
            d->connect();
        }
        // Longer than battery, answer and follow-up intervals together.
        QTest::qWait(1800);
        QCOMPARE(linkStates(state), statesAfter);
        QVERIFY(!HidInterface::instance()->isOpen());
        // The count was taken after the shutdown, so it also catches a receiver that was reopened
        // and closed again during the wait.
        QCOMPARE(fakereceiver::stats().opens, opens);
        QCOMPARE(d->connectionKind(), 0);
    }
};

// Readers, timers and delayed notices all depend on an event loop, which the waiting macros run
// inside the application object created here.
QTEST_MAIN(TestMouseDevice)
#include "test_mousedevice.moc"
