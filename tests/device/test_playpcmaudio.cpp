/*
 * The PCM player is run against a fake output that drains bytes at the pace of a real device, and
 * is judged by its result signal, the bytes delivered and the release of the output. The player
 * gets its sink from a factory and owns it, so what the sink saw is kept in a SinkLog owned by the
 * test. Playback runs in the player's own thread. The first slot has to stay first, since it
 * checks that nothing has loaded Qt Multimedia yet.
 */
#include "device/audiobackend.h"
#include "device/audioplayer.h"
#include "device/playpcmaudio.h"
#include "tests/support/logcapture.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

namespace {

// An output that plays at the real rate: it takes bytes while its buffer has
// room and drains 32 bytes per millisecond.
struct SinkLog
{
    QMutex mutex;
    QByteArray received;
    int writes = 0;
    bool closed = false;
};

// The mode picks one behaviour: Plays drains in real time, Refuses fails in open, and Fails
// returns -1 from write. Stalls never has room yet reports no error, so the player's own stall
// limit has to end it.
class RealTimeSink : public PcmSink
{
public:
    enum Mode { Plays, Refuses, Fails, Stalls };
    RealTimeSink(SinkLog* log, Mode mode) : m_log(log), m_mode(mode) {}
    bool open() override
    {
        // Playing time counts from here. bytesFree needs the clock started, as elapsed() on an
        // unstarted QElapsedTimer is undefined.
        m_clock.start();
        return m_mode != Refuses;
    }
    int periodSize() const override { return 3200; }    // 100 ms
    int bufferSize() const override { return 12800; }   // 400 ms
    int bytesFree() const override
    {
        if (m_mode == Stalls)
            return 0;
        // Bytes played cannot exceed bytes written, so the room never grows beyond bufferSize().
        // With 12800 written at once it is 0; at 100 ms 3200 bytes have played and 3200 are free.
        const qint64 played = std::min<qint64>(m_written, m_clock.elapsed() * 32);
        return int(bufferSize() - (m_written - played));
    }
    qint64 write(const char* data, qint64 size) override
    {
        if (m_mode == Fails)
            return -1;
        const qint64 n = std::min<qint64>(size, bytesFree());
        QMutexLocker lock(&m_log->mutex);
        m_log->received.append(data, int(n));
        ++m_log->writes;
        m_written += n;
        return n;
    }
    bool failed() const override { return false; }
    void close() override
    {
        QMutexLocker lock(&m_log->mutex);
        m_log->closed = true;
    }

private:
    SinkLog* m_log;
    Mode m_mode;
    QElapsedTimer m_clock;
    qint64 m_written = 0;
};

QByteArray ramp(int bytes)
{
    QByteArray pcm(bytes, Qt::Uninitialized);
    // The i / 251 term helps neighbouring periods differ: byte 0 is 0, while byte 3200 is (22400 +
    // 12) mod 256 = 140. A lost, repeated or swapped period then breaks the comparison.
    for (int i = 0; i < bytes; ++i)
        pcm[i] = char(i * 7 + i / 251);
    return pcm;
}

// User plus system time of the whole process, so the player's thread is included. Microseconds may
// add up to more than a second, 700000 + 600000 giving 1.3.
double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

class TestPlayPcmAudio : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Each call overwrites the same sound.pcm, so a test has one input at a time. The file closes
    // on return, before a player opens it.
    QString file(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("sound.pcm"));
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

private slots:
    // Qt Multimedia comes with the audio module, with the first playback
    // (first in this test, before anything else played).
    void outputLoadedWithFirstPlayback()
    {
        // Looks for the library among this process's memory mappings. An unreadable map counts as
        // not loaded, so the positive check below would then fail rather than pass unnoticed.
        const auto mapped = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt5Multimedia");
        };
        AudioPlayer player;
        QVERIFY(!mapped());
        player.setAudioData(QByteArray(64, 'x'));
        QVERIFY(mapped());
        AudioBackend::Backend* backend = AudioBackend::backend();
        QVERIFY(backend);
        QVERIFY(backend->defaultPcmSink());
    }

    void outcomes_data()
    {
        QTest::addColumn<int>("bytes");   // -1: no file
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("result");
        QTest::newRow("missing file") << -1 << int(RealTimeSink::Plays) << PlayPcmAudio::kOpenFailed;
        QTest::newRow("empty file") << 0 << int(RealTimeSink::Plays) << PlayPcmAudio::kSucceed;
        QTest::newRow("short file") << 1000 << int(RealTimeSink::Plays) << PlayPcmAudio::kSucceed;
        QTest::newRow("format refused") << 1000 << int(RealTimeSink::Refuses) << PlayPcmAudio::kFormatUnsupported;
        QTest::newRow("output fails") << 8000 << int(RealTimeSink::Fails) << PlayPcmAudio::kOutputFailed;
        QTest::newRow("output stalls") << 8000 << int(RealTimeSink::Stalls) << PlayPcmAudio::kOutputFailed;
    }
    void outcomes()
    {
        QFETCH(int, bytes);
        QFETCH(int, mode);
        QFETCH(QString, result);
        // Declared before player and so destroyed after it: the sink writes to log through a
        // pointer for as long as the player owns the sink.
        SinkLog log;
        PlayPcmAudio player;
        player.setFileName(bytes < 0 ? m_dir.filePath(QStringLiteral("none.pcm")) : file(ramp(bytes)));
        player.setStallLimit(300);
        player.setSinkFactory([&] { return std::make_unique<RealTimeSink>(&log, RealTimeSink::Mode(mode)); });
        QSignalSpy ready(&player, &PlayPcmAudio::resultReady);
        player.start();
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready.at(0).at(0).toString(), result);
        if (result == PlayPcmAudio::kSucceed)
            QCOMPARE(log.received, ramp(bytes));
        if (bytes >= 0)
            QVERIFY(log.closed);   // the output is released in every outcome
    }

    // Five seconds of audio: every byte arrives in order, in period-sized
    // pieces, and the thread sleeps while the output is full.
    void playsEveryByteWithoutSpinning()
    {
        const QByteArray pcm = ramp(5 * 32000);
        SinkLog log;
        PlayPcmAudio player;
        player.setFileName(file(pcm));
        player.setSinkFactory([&] { return std::make_unique<RealTimeSink>(&log, RealTimeSink::Plays); });
        QSignalSpy ready(&player, &PlayPcmAudio::resultReady);
        const double cpu0 = processCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        player.start();
        // wait blocks this thread's event loop, so the result signal is looked for later with
        // QTRY_COMPARE, which processes events.
        QVERIFY(player.wait(10000));
        const double cpu = processCpuSeconds() - cpu0;
        const double seconds = wall.elapsed() / 1000.0;
        // The last byte fits once 160000 - 12800 = 147200 bytes have played, at 147200 / 32 = 4600
        // ms. The limit of 4.5 s therefore holds even if the player does not wait for the buffer
        // to drain.
        QVERIFY2(seconds >= 4.5, qPrintable(QString::number(seconds)));
        QVERIFY2(cpu < seconds / 10, qPrintable(QStringLiteral("cpu %1 s in %2 s").arg(cpu).arg(seconds)));
        QCOMPARE(log.received, pcm);
        QCOMPARE(log.writes, pcm.size() / 3200);
        QTRY_COMPARE(ready.count(), 1);
        QCOMPARE(ready.at(0).at(0).toString(), PlayPcmAudio::kSucceed);
    }

    // Destroying the player during a playback ends it promptly.
    void stopsAtExit()
    {
        SinkLog log;
        auto* player = new PlayPcmAudio;
        player->setFileName(file(ramp(10 * 32000)));
        player->setSinkFactory([&] { return std::make_unique<RealTimeSink>(&log, RealTimeSink::Plays); });
        player->start();
        // Makes sure that delete meets a running playback. Ten seconds of audio far exceed the 400
        // ms buffer, so the sink cannot have received all of it.
        QTRY_VERIFY(log.writes > 0);
        QElapsedTimer t;
        t.start();
        delete player;
        QVERIFY(t.elapsed() < 1000);
        QVERIFY(log.closed);
        QVERIFY(log.received.size() < 10 * 32000);
    }

    // Without an audio device the default output refuses; the player can be
    // started again afterwards.
    void defaultOutputWithoutDeviceRefusesAgainAndAgain()
    {
        PlayPcmAudio player;
        player.setFileName(file(ramp(320)));
        QSignalSpy ready(&player, &PlayPcmAudio::resultReady);
        // The spy keeps counting across runs, so run i is entry i. Three results pass because the
        // machine may or may not have a device; kOpenFailed does not, as the file exists.
        for (int i = 0; i < 2; ++i) {
            player.start();
            QVERIFY(player.wait(5000));
            QTRY_COMPARE(ready.count(), i + 1);
            const QString r = ready.at(i).at(0).toString();
            QVERIFY2(r == PlayPcmAudio::kSucceed || r == PlayPcmAudio::kFormatUnsupported
                         || r == PlayPcmAudio::kOutputFailed,
                     qPrintable(r));
        }
    }

    void audioPlayerBuffer()
    {
        LogCapture log;
        AudioPlayer player;
        player.setAudioData(QByteArray());
        player.play();
        // Playing empty data leaves the buffer closed and is not treated as an error, so nothing
        // is logged.
        QVERIFY(!player.buffer()->isOpen());
        QVERIFY(!log.contains(QStringLiteral("Failed to open buffer")));
        player.stop();
        player.setAudioData(QByteArray(64, 'x'));
        player.play();
        QVERIFY(player.buffer()->isOpen());
        QCOMPARE(player.buffer()->data().size(), 64);
        player.stop();
    }
};

QTEST_MAIN(TestPlayPcmAudio)
#include "test_playpcmaudio.moc"
