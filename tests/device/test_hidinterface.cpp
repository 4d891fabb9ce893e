/*
 * Tests the HID connection to the receiver against a fake one, whose behaviour is set by lines of
 * "name=value" text and whose counters show what reached it. A command goes out through
 * HidInterface; a reader apart from the GUI thread takes the reports, and they arrive as onData
 * signals once the event loop runs, so the tests poll with the QTRY macros. Much of the file is
 * about the life of the handle: who closes it, when, and that connecting again reuses the same
 * objects. HidInterface is a singleton, so init() has to wait for the last reader to finish before
 * the fake is configured anew.
 */
#include "device/frameprotocol.h"
#include "base/logging.h"
#include "device/hidinterface.h"
#include "device/msbc.h"
#include "tests/fakes/receiver/fakereceiver.h"
#include "tests/support/logcapture.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {
// Kept as text with the "0x" prefix, because idFromText() drops the first two characters without
// looking at them.
const QString kVid = QStringLiteral("0x5a51");
const QString kPid = QStringLiteral("0x5654");

// Copies the payload of each recorded signal, in order of arrival; the report is the signal's
// first argument.
QList<QByteArray> frames(const QSignalSpy& spy)
{
    QList<QByteArray> out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toByteArray();
    return out;
}

// The comparison adds 1 for a match and 0 otherwise. Callers poll this until the expected number
// of reports has come in.
int countKind(const QSignalSpy& spy, FrameProtocol::FrameKind kind)
{
    int n = 0;
    for (const QByteArray& f : frames(spy))
        n += FrameProtocol::classifyFrame(f) == kind;
    return n;
}

// PCM bytes that the received audio frames decode to.
int decodedPcmBytes(const QSignalSpy& spy)
{
    // One decoder for the whole run, because mSBC carries state from frame to frame; the frames
    // have to be fed in the order they came.
    MsbcDecoder decoder;
    int pcm = 0;
    char out[kMsbcPcmBytes];
    for (const QByteArray& f : frames(spy))
        pcm += decodeHidAudioFrame(decoder, f.constData(), f.size(), out);
    return pcm;
}

// The first response with the given id among the received frames.
FrameProtocol::Response responseWithId(const QSignalSpy& spy, int id)
{
    for (const QByteArray& f : frames(spy)) {
        const FrameProtocol::Response r = FrameProtocol::parseResponse(f);
        if (r.id == id)
            return r;
    }
    return FrameProtocol::Response();
}
} // namespace

class TestHidInterface : public QObject
{
    Q_OBJECT
private:
    HidInterface* hid() { return HidInterface::instance(); }

private slots:
    void init()
    {
        // The per-packet lines these tests read are those of file logging.
        setPacketLogging(true);
        // The order matters: disconnect, wait for the reader to close its handle, then configure.
        // The tests compare open and close counts with exact numbers, and a late close from the
        // last test would upset them.
        hid()->disconnectDevice();
        // The reader of the last test lets its handle go when its read ends.
        QTRY_COMPARE_WITH_TIMEOUT(fakereceiver::stats().handlesOpen, 0L, 2 * HIDWorker::kReadTimeoutMs);
        fakereceiver::configureFromText(std::string());
    }

    void idFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("id");
        QTest::newRow("vendor") << "0x5a51" << 0x5A51;
        QTest::newRow("product upper case") << "0x5654" << 0x5654;
        // The first two characters are dropped whatever they are: "5a51" leaves "51", which is
        // 0x51.
        QTest::newRow("without prefix drops two characters") << "5a51" << 0x51;
        QTest::newRow("not hexadecimal") << "0x5g51" << 0;
        // The number is refused rather than cut to 16 bits, which would have turned 0x15a51 into
        // the valid-looking 0x5a51. The result 0 stands for "no id".
        QTest::newRow("above 0xFFFF") << "0x15a51" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("prefix only") << "0x" << 0;
        QTest::newRow("blank inside") << "0x5a 1" << 0;
        QTest::newRow("sign") << "0x-1" << 0;
        QTest::newRow("non-Latin digit") << QString::fromUtf8("0x5a5\u00e9") << 0;
    }
    void idFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, id);
        QCOMPARE(int(HidInterface::idFromText(text)), id);
    }

    void findDevice_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<int>("result");
        QTest::newRow("receiver only") << "" << 0;
        // The result is 1 when a mouse with a known name is connected over Bluetooth and 0
        // otherwise; a receiver alone gives 0.
        QTest::newRow("Tavrik Zelvo over Bluetooth") << "bluetooth=Tavrik Zelvo\nbluetooth_vid=1234\nbluetooth_pid=0001" << 1;
        QTest::newRow("Tavrik") << "bluetooth=Tavrik" << 1;
        QTest::newRow("Tavrik_Zelvo without receiver") << "bluetooth=Tavrik_Zelvo\npresent=0" << 1;
        // One id shared with the receiver is enough to rule the entry out; here the product id, in
        // the next row the vendor id.
        QTest::newRow("same product id as the receiver") << "bluetooth=Tavrik Zelvo\nbluetooth_pid=5654" << 0;
        QTest::newRow("same vendor id as the receiver") << "bluetooth=Tavrik Zelvo\nbluetooth_vid=5a51" << 0;
        QTest::newRow("other maker") << "bluetooth=Logitech" << 0;
        // On this kind of entry the name stands in the product field, so both fields have to be
        // compared.
        QTest::newRow("hidraw Bluetooth entry: name as product") << "bluetooth_product=Tavrik Zelvo" << 1;
        QTest::newRow("product name of another mouse") << "bluetooth_product=Other Mouse" << 0;
        QTest::newRow("name must match whole") << "bluetooth=Tavrik Zelvo 2" << 0;
    }
    void findDevice()
    {
        QFETCH(QString, config);
        QFETCH(int, result);
        fakereceiver::configureFromText(config.toStdString());
        QCOMPARE(hid()->findDevice(kVid, kPid), result);
    }

    void connectWithoutReceiver()
    {
        fakereceiver::configureFromText("present=0");
        LogCapture log;
        QCOMPARE(hid()->connectDevice(kVid, kPid), 0);
        QVERIFY(!hid()->isOpen());
        QVERIFY(log.contains(QStringLiteral("连接失败")));
        // Without an open handle the send calls return -1 and nothing is written, as the fake's
        // counter confirms.
        QCOMPARE(hid()->sendCmd(2), -1);
        QCOMPARE(hid()->setDpi(1600), -1);
        QCOMPARE(hid()->setWheel(1), -1);
        QCOMPARE(fakereceiver::stats().writes, 0L);
    }

    // A node the user may not open: the log says why, nothing is opened.
    void openDeniedLogsTheReason()
    {
        fakereceiver::configureFromText("open=denied");
        LogCapture log;
        QCOMPARE(hid()->connectDevice(kVid, kPid), 0);
        QVERIFY(!hid()->isOpen());
        QVERIFY(log.contains(QStringLiteral("连接失败 Failed to open a device with path '/dev/hidraw-tavrik-receiver0': Permission denied")));
    }

    void connectOpensInterfaceZeroOnce()
    {
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        QVERIFY(hid()->isOpen());
        QCOMPARE(hid()->devicePath(), QByteArray("/dev/hidraw-tavrik-receiver0"));
        // Connecting while already open reports success and keeps the handle; the open count stays
        // at 1.
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        QCOMPARE(fakereceiver::stats().opens, 1L);
    }

    void reconnectReusesListenerAndWorker()
    {
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        // Remembered to show below that connecting again gives back the same two objects, so
        // pointers and connections to them stay valid.
        HIDListener* listener = hid()->listener();
        HIDWorker* worker = listener->worker();
        QVERIFY(worker->isReading());

        hid()->disconnectDevice();
        QVERIFY(!hid()->isOpen());
        // The worker counts as not reading at once, although its handle stays open until the read
        // in progress returns.
        QVERIFY(!worker->isReading());
        // The reader closes the handle once its read returns.
        QTRY_COMPARE(fakereceiver::stats().closes, 1L);
        QCOMPARE(hid()->sendCmd(1), -1);

        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        QCOMPARE(hid()->listener(), listener);
        QCOMPARE(hid()->listener()->worker(), worker);
        QVERIFY(worker->handle() != nullptr);
        QVERIFY(worker->isReading());
        // The objects are reused but the handle is not: the second connect opens the device again.
        QCOMPARE(fakereceiver::stats().opens, 2L);
    }

    void commandsAndResponses()
    {
        fakereceiver::configureFromText("model=JovZE08\nfirmware=1.0\nserial=0102030405ab\nlink=4\nbattery=55");
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        QSignalSpy spy(hid(), &HidInterface::onData);

        LogCapture log;
        // Returns the number of bytes written, 8 for these short commands.
        QCOMPARE(hid()->sendCmd(2), 8);
        // The answer arrives from the reader, so the event loop has to run before the spy can see
        // it; the macro runs it between its checks.
        QTRY_VERIFY(responseWithId(spy, 0x0B).hasModel);
        QVERIFY(log.contains(QStringLiteral("type:  2")));
        const FrameProtocol::Response model = responseWithId(spy, 0x0B);
        QCOMPARE(model.productModel, QStringLiteral("JovZE08"));
        // The product model decides the letter put before the version: "1.0" becomes "A1.0" for
        // this one.
        QCOMPARE(FrameProtocol::firmwareForProduct(model.productModel, model.firmware), QStringLiteral("A1.0"));
        QTRY_COMPARE(frames(spy).size(), 3);  // long information, model, voltage
        QCOMPARE(responseWithId(spy, 0x06).serial, QStringLiteral("0102030405ab"));
        QCOMPARE(responseWithId(spy, 0x06).linkModel, 4);
        // Responses keep their hexadecimal log line.
        QVERIFY(log.contains(QStringLiteral("Received HID data: a5 5a 14 54 06 01 02 03 04 05 ab")));

        // Cleared before each command, so that an earlier answer cannot be taken for the new one.
        spy.clear();
        QCOMPARE(hid()->sendCmd(3), 8);
        QTRY_VERIFY(responseWithId(spy, 0x0F).hasBattery);
        QCOMPARE(responseWithId(spy, 0x0F).battery, 55);

        spy.clear();
        log.clear();
        QCOMPARE(hid()->setDpi(800), 9);
        // These are the nine bytes that setDpi() reports as written. The value goes out low byte
        // first: 800 = 0x0320 becomes 20,03.
        QVERIFY(log.contains(QStringLiteral("hid_write : 00,a5,5a,08,52,04,20,03,ff")));
        QTRY_VERIFY(responseWithId(spy, 0x04).hasDpi);
        QCOMPARE(int(responseWithId(spy, 0x04).dpi), 800);

        spy.clear();
        QCOMPARE(hid()->setWheel(0), 12);
        QTRY_VERIFY(responseWithId(spy, 0x02).hasWheel);
        QCOMPARE(responseWithId(spy, 0x02).wheel, 0);
        // Taken before the last command on purpose: the fake has recognised the writes so far, and
        // the next one is the first it does not know.
        QCOMPARE(fakereceiver::stats().unknownWrites, 0L);

        QCOMPARE(hid()->sendCmd(9), 8);  // eight zero bytes
        QCOMPARE(fakereceiver::stats().unknownWrites, 1L);
    }

    // The mouse sends a report every 7.5 ms into a 48-report buffer: the
    // reader takes every one, in order.
    void readerTakesEveryReport()
    {
        // 120 reports at 7.5 ms last 900 ms, while the buffer of 48 holds 360 ms. A reader that
        // fell behind for longer would lose reports and show up in audioLost.
        fakereceiver::configureFromText("frames=120\nbuffer=48");
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        QSignalSpy spy(hid(), &HidInterface::onData);

        LogCapture log;
        QCOMPARE(hid()->sendCmd(1), 8);
        QTRY_COMPARE_WITH_TIMEOUT(countKind(spy, FrameProtocol::FrameKind::Audio), 120, 5000);
        const fakereceiver::Stats stats = fakereceiver::stats();
        QCOMPARE(stats.audioLost, 0L);
        QCOMPARE(stats.audioReports, 120L);

        for (const QByteArray& f : frames(spy))
            QCOMPARE(f.size(), 64);
        // Each report decodes to 240 bytes, that is 120 samples of 16 bits or 7.5 ms at 16 kHz.
        QCOMPARE(decodedPcmBytes(spy), 120 * 240);

        // Audio reports are logged by length, never as bytes.
        QVERIFY(log.contains(QStringLiteral("Received HID audio report, length: 64")));
        for (const QString& line : log.lines())
            QVERIFY2(!line.startsWith(QLatin1String("Received HID data: 9d")), qPrintable(line));
        // Stops the stream, so the fake is not still sending when the next test begins.
        QCOMPARE(hid()->sendCmd(0), 8);
    }

    // The GUI thread at other work for a second, longer than the
    // receiver's 64 reports last: the reader takes them meanwhile, and they
    // all arrive afterwards, in order.
    void busyGuiThreadLosesNothing()
    {
        fakereceiver::configureFromText("frames=200\nbuffer=64");
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        QSignalSpy spy(hid(), &HidInterface::onData);
        QCOMPARE(hid()->sendCmd(1), 8);
        // A plain sleep, not qWait(): no events may be handled meanwhile. The fake's 64 reports
        // last 480 ms, so after one second they would have overflowed had nobody read them.
        QThread::msleep(1000);
        QTRY_COMPARE_WITH_TIMEOUT(countKind(spy, FrameProtocol::FrameKind::Audio), 200, 5000);
        QCOMPARE(fakereceiver::stats().audioLost, 0L);
        // The second header byte counts the frames: 08, 38, C8, F8, 08...
        static const char sequence[] = {char(0x08), char(0x38), char(0xC8), char(0xF8)};
        int k = 0;
        for (const QByteArray& f : frames(spy)) {
            // Index 2 because the report starts with the byte 9D, ahead of the two header bytes. k
            // moves on with audio frames alone, so a lost or swapped frame breaks the cycle of
            // four.
            if (FrameProtocol::classifyFrame(f) == FrameProtocol::FrameKind::Audio)
                QCOMPARE(f.at(2), sequence[k++ % 4]);
        }
        QCOMPARE(hid()->sendCmd(0), 8);
    }

    // At rest, with the receiver open and nothing coming, the GUI thread
    // sleeps: no timer wakes it to look at the receiver.
    void atRestTheGuiThreadSleeps()
    {
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        // Lets the events caused by connecting die down before the count begins.
        QTest::qWait(50);
        int wakes = 0;
        QEventLoop loop;
        // awake is emitted each time the event dispatcher comes back from waiting. With loop as
        // context the connection ends together with the local counter.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &loop, [&] { ++wakes; });
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        // The limit is not zero because the quit timer itself wakes the thread. A timer polling
        // every 10 ms would give about 100.
        QVERIFY2(wakes < 10, qPrintable(QString::number(wakes)));
    }

    // The handle is never closed while it is read: a disconnect during a
    // read leaves the closing to the reader, and nothing waits for it; the
    // next open is read at once.
    void disconnectDuringReadClosesAfterIt()
    {
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        // Gives the reader time to be inside a read when the disconnect comes.
        QTest::qWait(20);
        QElapsedTimer clock;
        clock.start();
        hid()->disconnectDevice();
        // A disconnect that waited for the read to end could take up to the whole read timeout;
        // staying below it shows that the call returns by itself.
        QVERIFY2(clock.elapsed() < HIDWorker::kReadTimeoutMs, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(fakereceiver::stats().closes, 1L);
        // The fake counts calls that overlap on a handle; a close during a read would be one of
        // them.
        QCOMPARE(fakereceiver::stats().overlappingCalls, 0L);
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        QSignalSpy spy(hid(), &HidInterface::onData);
        QCOMPARE(hid()->sendCmd(3), 8);
        QTRY_VERIFY(responseWithId(spy, 0x0F).hasBattery);
        QCOMPARE(fakereceiver::stats().overlappingCalls, 0L);
    }

    void everyRecordingDecodes()
    {
        fakereceiver::configureFromText("frames=10");
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        QSignalSpy spy(hid(), &HidInterface::onData);
        for (int recording = 1; recording <= 2; ++recording) {
            hid()->sendCmd(1);
            // The fake sends 10 frames for each start, and the spy is not cleared, so the second
            // round waits for 20.
            QTRY_COMPARE(countKind(spy, FrameProtocol::FrameKind::Audio), 10 * recording);
            hid()->sendCmd(0);
        }
        // One decoder runs across both recordings, so the start of the second must decode as well
        // although the state comes from the first: 20 x 240 = 4800 bytes.
        QCOMPARE(decodedPcmBytes(spy), 20 * 240);
    }

    // The receiver streams a WAV file when configured with one: a 1 kHz sine
    // of amplitude 8000 comes back with its RMS (about 5657).
    void audioFromWavFile()
    {
        QTemporaryDir dir;
        QByteArray pcm;
        // 1600 samples are 100 ms, while 40 frames need 40 x 120 = 4800, so the file has to be
        // repeated. It holds exactly 100 periods of 16 samples, which lets the sine join on
        // without a jump.
        for (int i = 0; i < 1600; ++i) {
            const qint16 v = qint16(8000 * std::sin(2 * M_PI * 1000.0 * i / 16000.0));
            pcm.append(reinterpret_cast<const char*>(&v), 2);
        }
        const QString wav = dir.filePath(QStringLiteral("sine.wav"));
        QFile f(wav);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wavHeader(pcm.size(), 1, 16000, 16) + pcm);
        // Closed before the fake is given the path, so that the buffered data is on disk when it
        // is read.
        f.close();
        fakereceiver::configureFromText("frames=40\naudio=" + wav.toStdString());
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        QSignalSpy spy(hid(), &HidInterface::onData);
        hid()->sendCmd(1);
        QTRY_COMPARE(countKind(spy, FrameProtocol::FrameKind::Audio), 40);
        hid()->sendCmd(0);

        MsbcDecoder decoder;
        double sum = 0;
        int n = 0;
        for (const QByteArray& frame : frames(spy)) {
            qint16 out[120];
            QCOMPARE(int(decodeHidAudioFrame(decoder, frame.constData(), frame.size(), reinterpret_cast<char*>(out))), 240);
            // The first ten frames are still decoded, because the decoder needs them for its
            // state; they are merely left out of the sum.
            if (n++ < 10)
                continue;  // past the codec's start-up
            for (qint16 v : out)
                sum += double(v) * v;
        }
        // 30 frames of 120 samples remain. A sine of amplitude 8000 has an RMS of 8000 / sqrt(2),
        // about 5657; the limits leave room for the codec's loss.
        const double rms = std::sqrt(sum / (30 * 120));
        QVERIFY2(rms > 5000 && rms < 6300, qPrintable(QString::number(rms)));
    }

    // A read error (the receiver pulled out) passes nothing on: the
    // receiver is closed and its loss announced once.
    void readErrorClosesTheReceiver()
    {
        QCOMPARE(hid()->connectDevice(kVid, kPid), 1);
        QSignalSpy spy(hid(), &HidInterface::onData);
        QSignalSpy lost(hid(), &HidInterface::receiverLost);
        // Changes the fake under an open connection, which is why this comes after
        // connectDevice().
        fakereceiver::configureFromText("present=0");  // unplugged: reads fail
        hid()->sendCmd(2);
        QTRY_COMPARE(lost.count(), 1);
        // Gives a second announcement time to arrive; the count must still be 1 after it.
        QTest::qWait(50);
        QCOMPARE(lost.count(), 1);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!hid()->isOpen());
    }

    void withoutHandleTheWorkerLogs()
    {
        HIDWorker worker(nullptr);
        QSignalSpy spy(&worker, &HIDWorker::dataReceived);
        LogCapture log;
        // Without a handle start() writes the log line and returns; no reading begins, so there is
        // nothing to stop afterwards.
        worker.start();
        QVERIFY(log.contains(QStringLiteral("Failed to open HID device")));
        QVERIFY(!worker.isReading());
        QCOMPARE(spy.count(), 0);
    }

    // Reports that start like audio are logged by their length, whether or
    // not their header is intact; other reports as bytes.
    void reportLog_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QString>("expected");
        // The filler byte makes a leak easy to find: if audio were logged as bytes, "5c 5c" would
        // appear in the line.
        QByteArray voice(64, char(0x5C));
        voice[0] = char(0x9D);
        voice[1] = char(0x01);
        voice[2] = char(0x08);
        QByteArray damaged = voice;
        // Changes the second byte alone. The first still marks the report as audio, and that has
        // to be enough to keep its bytes out of the log.
        damaged[1] = char(0x03);
        QTest::newRow("audio") << voice << QStringLiteral("Received HID audio report, length: 64");
        QTest::newRow("damaged audio header") << damaged << QStringLiteral("Received HID audio report, length: 64");
        QTest::newRow("short audio") << voice.left(4) << QStringLiteral("Received HID audio report, length: 4");
        QTest::newRow("response") << QByteArray::fromHex("a55a05540f50")
                                  << QStringLiteral("Received HID data: a5 5a 05 54 0f 50");
    }

    void reportLog()
    {
        QFETCH(QByteArray, report);
        QFETCH(QString, expected);
        HIDListener listener(nullptr);
        QSignalSpy spy(&listener, &HIDListener::onData);
        LogCapture log;
        // Emits the worker's signal by hand, so the path through the listener runs without a
        // device. The spy is checked right after it with no event loop in between, so delivery
        // must be direct here.
        emit listener.worker()->dataReceived(report);
        // The report is passed on in each case, damaged or short; just the way it is logged
        // differs.
        QCOMPARE(spy.count(), 1);
        QVERIFY2(log.contains(expected), qPrintable(log.lines().join(QLatin1Char('\n'))));
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QLatin1String("5c 5c")), qPrintable(line));
    }
};

// No GUI is needed here, so the tests run with a QCoreApplication, which still provides the event
// loop they poll with.
QTEST_GUILESS_MAIN(TestHidInterface)
#include "test_hidinterface.moc"
