// Faults of the mouse's USB receiver during a recording, against the
// virtual receiver: pulled out, audio reports cut short or damaged, a flood
// of reports. Each ends the recording with what arrived kept in its files,
// a pulled-out receiver is reported once, and the next recording is whole.
#include "device/hidinterface.h"
#include "device/mousedevice.h"
#include "device/msbc.h"
#include "tests/device/linkstates.h"
#include "tests/device/mousetiming.h"
#include "tests/fakes/receiver/fakereceiver.h"
#include "tests/support/faulttable.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
const QString kVid = QStringLiteral("0x5a51");
const QString kPid = QStringLiteral("0x5654");
const QString kReceiverPath = QStringLiteral("\\\\?\\HID#VID_5A51&PID_5654#1#{g}");
// Audio reports of a recording before the receiver is pulled out.
constexpr long kReportsBeforeUnplug = 120;

// What a recording left behind and what the device passed on.
struct Capture
{
    qint64 pcmEmitted = 0;   // bytes of onAudioData
    int packets = 0;         // onAudioData signals
    int lastChunks = 0;      // chunks announced as the last one (-1)
};

// The receiver has stopped recording and every report it queued was read.
bool receiverDrained()
{
    const fakereceiver::Stats s = fakereceiver::stats();
    return !s.recording && s.queued == 0;
}

// The record WAV holds the PCM of the capture file, behind its header.
bool recordMatchesCapture(const MouseDevice& device)
{
    const QString record = device.lastRecordFile();
    if (record.isEmpty() || !QFileInfo::exists(record))
        return false;
    QFile wav(record), pcm(QStringLiteral("sound.pcm"));
    if (!wav.open(QIODevice::ReadOnly) || !pcm.open(QIODevice::ReadOnly))
        return false;
    const QByteArray body = pcm.readAll();
    return wav.read(44) == wavHeader(body.size(), 1, 16000, 16) && wav.readAll() == body;
}
} // namespace

class TestFaultsMouse : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
    std::unique_ptr<MouseDevice> m_device;
    Capture m_capture;

    // A device on the virtual receiver, its model known and polled.
    void connectDevice()
    {
        m_device = std::make_unique<MouseDevice>(kVid, kPid, nullptr, false);
        MouseDevice::Timing timing = fastMouseTiming();
        timing.endOfAudio = 300;   // a recording is one burst, also on a loaded machine
        m_device->setTiming(timing);
        m_device->setChunkBytes(24000);   // 0.75 s
        connect(m_device.get(), &MouseDevice::onAudioData, this, [this](const QByteArray& pcm) {
            m_capture.pcmEmitted += pcm.size();
            ++m_capture.packets;
        });
        connect(m_device.get(), &MouseDevice::audioWavFile, this, [this](const QString&, int num) {
            m_capture.lastChunks += num < 0;
        });
        QSignalSpy state(m_device.get(), &MouseDevice::onConnectState);
        m_device->connect();
        QTRY_VERIFY(linkStates(state).contains(LinkReceiver));
        QTRY_VERIFY(m_device->battery() > 0);
    }

    // Starts a recording with chunks, as the dispatcher does at a hold.
    void startRecording()
    {
        m_capture = Capture();
        m_device->setWavChunking(true);
        m_device->startRecord();
    }

    // Ends the recording as the dispatcher does at the release, and waits
    // until every report the receiver queued was read.
    void stopRecording()
    {
        m_device->stopRecord();
        QTRY_VERIFY(receiverDrained());
        QTest::qWait(50);
    }

    // After the end of a recording: the capture files hold what the device
    // passed on, its last chunk was announced once, and the record WAV is
    // written with it.
    void checkKept(const char* when)
    {
        QTRY_VERIFY2(recordMatchesCapture(*m_device), when);
        QCOMPARE(QFileInfo(QStringLiteral("sound.pcm")).size(), m_capture.pcmEmitted);
        QCOMPARE(m_capture.lastChunks, 1);
    }

    // A whole recording on a well receiver: every report decodes, nothing
    // is lost, and the files hold it.
    void recordWhole()
    {
        QTRY_VERIFY(m_device->model() != QLatin1String("unknown"));
        fakereceiver::configureFromText(std::string());
        startRecording();
        QTRY_VERIFY(fakereceiver::stats().audioReports >= 60);
        stopRecording();
        const fakereceiver::Stats s = fakereceiver::stats();
        QCOMPARE(long(m_capture.packets), s.audioReports);
        QCOMPARE(s.audioLost, 0L);
        QCOMPARE(m_capture.pcmEmitted, qint64(s.audioReports) * kMsbcPcmBytes);
        checkKept("next recording");
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("5.0.54"));
        // The per-frame lines of the audio path would crowd out the times
        // this test prints.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
        m_oldCwd = QDir::currentPath();
    }

    void init()
    {
        fakereceiver::configureFromText(std::string());
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }

    void cleanup()
    {
        if (m_device)
            m_device->shutdown();
        m_device.reset();
        HidInterface::instance()->disconnectDevice();
        QDir::setCurrent(m_oldCwd);
        m_dir.reset();
    }

    // The receiver is pulled out while the voice key is held. With the
    // removal notice and without it (udev unavailable: only the reads
    // fail), the loss is reported once, the recording ends with what
    // arrived, and after the receiver is back the next recording is whole.
    void pulledOutDuringRecording_data()
    {
        QTest::addColumn<bool>("notice");
        QTest::newRow("with the removal notice") << true;
        QTest::newRow("reads fail, no notice") << false;
    }

    void pulledOutDuringRecording()
    {
        QFETCH(bool, notice);
        connectDevice();
        if (!notice)
            fakereceiver::configureFromText("unplug_after=" + std::to_string(kReportsBeforeUnplug));
        QSignalSpy state(m_device.get(), &MouseDevice::onConnectState);
        startRecording();
        QElapsedTimer clock;
        if (notice) {
            // The notice comes before the next read of the receiver.
            QVERIFY(QTest::qWaitFor([] { return fakereceiver::stats().audioReports >= kReportsBeforeUnplug; }, 5000));
            fakereceiver::unplug();
            clock.start();
            m_device->onDeviceRemoved(kReceiverPath);
        } else {
            QVERIFY(QTest::qWaitFor([] { return fakereceiver::stats().unplugs == 1; }, 5000));
            clock.start();
        }
        QVERIFY(faulttable::shownWithin(clock, [&] { return linkStates(state).contains(LinkClosed); }, 20000));

        // The recording ended with what arrived: no answer will come for it.
        QVERIFY(m_capture.pcmEmitted > 0);
        QVERIFY(m_capture.pcmEmitted <= fakereceiver::stats().audioReports * kMsbcPcmBytes);
        checkKept("receiver pulled out");
        // The key's release comes later and changes nothing; nothing else is
        // reported while the receiver is out.
        m_device->stopRecord();
        faulttable::nothingFollows(1500);
        QCOMPARE(linkStates(state), QList<int>{LinkClosed});
        QCOMPARE(m_capture.lastChunks, 1);
        QVERIFY(recordMatchesCapture(*m_device));
        QVERIFY(!HidInterface::instance()->isOpen());

        // Plugged in again: the device takes it up and records as before.
        clock.restart();
        fakereceiver::plug();
        if (notice)
            m_device->onDeviceArrived(kReceiverPath);
        QTRY_VERIFY_WITH_TIMEOUT(linkStates(state).contains(LinkReceiver), 10000);
        QVERIFY(faulttable::within("receiver taken up again", clock.elapsed(), faulttable::kShownWithinMs));
        recordWhole();
    }

    // Damaged audio reports among good ones: the damaged ones give no PCM
    // and are skipped, the good ones around them decode, the link stays
    // up, and the next recording is whole.
    void damagedAudioIsSkipped_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("reports cut short") << "truncated";
        QTest::newRow("wrong report lengths") << "wrong_length";
        QTest::newRow("bad mSBC sync") << "bad_sync";
        QTest::newRow("bad mSBC header check") << "bad_crc";
        QTest::newRow("bad frame header") << "bad_header";
    }

    void damagedAudioIsSkipped()
    {
        QFETCH(QString, fault);
        connectDevice();
        fakereceiver::configureFromText("fault_every=3\naudio_fault=" + fault.toStdString());
        QSignalSpy state(m_device.get(), &MouseDevice::onConnectState);
        startRecording();
        QTRY_VERIFY(fakereceiver::stats().audioReports >= 150);
        QElapsedTimer clock;
        clock.start();
        stopRecording();
        checkKept("damaged reports");
        QVERIFY(faulttable::within("recording kept", clock.elapsed(), faulttable::kShownWithinMs));
        const fakereceiver::Stats s = fakereceiver::stats();
        qInfo().noquote() << QTest::currentDataTag() << s.damaged << "of" << s.audioReports << "reports damaged";
        QVERIFY(s.damaged >= s.audioReports / 3);
        QCOMPARE(s.audioLost, 0L);
        QCOMPARE(m_capture.pcmEmitted, qint64(s.audioReports - s.damaged) * kMsbcPcmBytes);
        QVERIFY(state.isEmpty());
        QCOMPARE(m_device->heartCount(), 0);
        recordWhole();
    }

    // Reports far faster than the mouse sends them, or among reports with
    // unknown ids: the event loop keeps running, what is passed on stays
    // near the mouse's own rate (the excess is dropped and logged), the
    // recording is kept, and the next one is whole.
    void floodIsBounded_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<bool>("dropped");   // audio beyond the mouse's rate
        QTest::newRow("audio 40 times real time") << "flood=40" << true;
        QTest::newRow("unknown report ids among audio") << "garbage=6" << false;
        QTest::newRow("flood of unknown report ids") << "garbage=60\nbuffer=256" << false;
    }

    void floodIsBounded()
    {
        QFETCH(QString, config);
        QFETCH(bool, dropped);
        connectDevice();
        fakereceiver::configureFromText(config.toStdString());
        QSignalSpy state(m_device.get(), &MouseDevice::onConnectState);
        // The longest wait of a 5 ms timer while the reports come.
        qint64 longestGap = 0;
        QElapsedTimer tick;
        tick.start();
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] { longestGap = qMax(longestGap, tick.restart()); });
        probe.start(5);
        std::unique_ptr<LogCapture> log(new LogCapture);
        QElapsedTimer clock;
        clock.start();
        startRecording();
        QTest::qWait(2000);
        const qint64 recordedMs = clock.elapsed();
        clock.restart();
        stopRecording();
        probe.stop();
        const bool droppedLogged = log->contains(QStringLiteral("audio faster than the mouse sends it"));
        log.reset();
        const fakereceiver::Stats s = fakereceiver::stats();
        const qint64 passedMs = m_capture.pcmEmitted * 1000 / kPcmBytesPerSecond;
        qInfo().noquote() << QTest::currentDataTag() << s.audioReports << "audio reports," << s.garbage
                          << "unknown," << s.reportsRead << "read in" << recordedMs << "ms;" << passedMs
                          << "ms of audio passed on; longest event loop wait" << longestGap << "ms";
        QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
        QVERIFY(m_capture.pcmEmitted > 0);
        QCOMPARE(droppedLogged, dropped);
        // At most twice the real rate and a few seconds of backlog.
        QVERIFY2(passedMs <= 2 * recordedMs + 3000 + 500, qPrintable(QString::number(passedMs)));
        if (!dropped)
            QCOMPARE(long(m_capture.packets), s.audioReports - s.audioLost);
        checkKept("flood");
        QVERIFY(faulttable::within("recording kept", clock.elapsed(), faulttable::kShownWithinMs));
        QVERIFY(!linkStates(state).contains(LinkClosed));
        recordWhole();
    }
};

QTEST_MAIN(TestFaultsMouse)
#include "test_faults_mouse.moc"
