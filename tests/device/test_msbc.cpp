/*
 * Encoded audio is wrapped in receiver or Bluetooth LE frames, decoded, and judged mainly by the
 * number of PCM bytes returned. One decoded frame is 120 samples of 16 bits, so the expected
 * counts are multiples of 240. initTestCase encodes eight shared frames once, and the slots wrap
 * or damage copies of them. roundTrip measures sound quality through snrDb, and the last slots
 * cover WAV headers and the conversion of capture files in temporary directories.
 */
#include "device/msbc.h"
#include "base/logging.h"
#include "tests/device/msbcfixture.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

using namespace fixture;

namespace {

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// Signal-to-noise ratio in dB of decoded against source, at the codec delay
// that fits best.
double snrDb(const QVector<qint16>& source, const QVector<qint16>& decoded, int* bestDelay)
{
    // If no samples overlap, signal stays 0, the logarithm is minus infinity and *bestDelay is
    // never set, which is why the caller initialises it.
    double best = -1e9;
    for (int delay = 0; delay < 400; ++delay) {
        double signal = 0, noise = 0;
        // The first 800 samples, 50 ms at 16 kHz, are left out so that the codec's start-up does
        // not count as noise. With equal lengths, a delay of 100 ends the sum 100 samples before
        // the source does.
        for (int i = 800; i + delay < decoded.size() && i < source.size(); ++i) {
            const double s = source[i], d = decoded[i + delay];
            signal += s * s;
            noise += (s - d) * (s - d);
        }
        // The floor of 1 keeps a perfect match from dividing by zero. Signal energy 1e9 against
        // noise 1e6 gives 30 dB.
        const double snr = 10 * std::log10(signal / std::max(noise, 1.0));
        if (snr > best) {
            best = snr;
            *bestDelay = delay;
        }
    }
    return best;
}

} // namespace

// Inside this class the name hidFrame means the test slot, hence the fixture:: prefix wherever the
// frame builder is called.
class TestMsbc : public QObject
{
    Q_OBJECT
private:
    QVector<QByteArray> m_msbc;  // 8 frames of speech-like signal
    QTemporaryDir m_dir;

    // One 0x9D byte and then sub-frames of 61 bytes, so sub-frame i starts at offset 1 + 61 * i
    // and four of them make 245 bytes. count must not exceed the eight frames in m_msbc. Tags
    // alternate 1, 2, 1, 2; badTagAt puts a 3 at that index, and the default -1 matches none.
    QByteArray bleFrame(int count, int badTagAt = -1)
    {
        QByteArray f(1, char(0x9D));
        for (int i = 0; i < count; ++i)
            f += bleSubFrame(m_msbc[i], i == badTagAt ? 3 : 1 + (i % 2), 0x08 + 0x30 * i);
        return f;
    }

private slots:
    void initTestCase()
    {
        // The per-packet lines these tests read are those of file logging.
        setPacketLogging(true);
        // 960 samples at 120 per frame give exactly eight frames. The checks below end the run if
        // not, since later slots index m_msbc without looking at its size.
        m_msbc = encodeMsbc(speechPcm(8 * 120, 4000));
        QCOMPARE(m_msbc.size(), 8);
        QCOMPARE(m_msbc[0].size(), kMsbcFrameBytes);
        QCOMPARE(quint8(m_msbc[0][0]), quint8(0xAD));
        QVERIFY(m_dir.isValid());
    }

    void hidFrame_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("pcmBytes");
        const QByteArray good = fixture::hidFrame(m_msbc[0]);
        QTest::newRow("9D 01 38") << good << 240;
        QTest::newRow("9D 01 C8") << fixture::hidFrame(m_msbc[0], 0xC8) << 240;
        QTest::newRow("9D 02 38") << fixture::hidFrame(m_msbc[0], 0x38, 0x02) << 0;
        QTest::newRow("H2 low nibble 7") << fixture::hidFrame(m_msbc[0], 0x37) << 0;
        QTest::newRow("61 bytes are enough") << good.left(61) << 240;
        QTest::newRow("60 bytes are short") << good.left(60) << 0;
        QTest::newRow("5 bytes") << good.left(5) << 0;
        QByteArray broken = good;
        broken[3] = 0x00;  // no mSBC sync byte
        QTest::newRow("not mSBC") << broken << 0;
    }
    void hidFrame()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, pcmBytes);
        MsbcDecoder decoder;
        QByteArray out(kMsbcPcmBytes, '\x7f');
        LogCapture log;
        QCOMPARE(int(decodeHidAudioFrame(decoder, frame.constData(), frame.size(), out.data())), pcmBytes);
        QCOMPARE(decoder.lastSampleCount(), pcmBytes / 2);
        // Expected in every row, so the line has to be logged for rejected frames too. It depends
        // on setPacketLogging in initTestCase.
        QVERIFY(log.contains(QStringLiteral("decodeHiddata：c:  4")));
    }

    void bleFrames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("pcmBytes");
        const QByteArray four = bleFrame(4);
        QTest::newRow("four sub-frames") << four << 960;
        QCOMPARE(four.size(), 245);
        QTest::newRow("four, last unread byte missing") << four.left(244) << 960;
        // A wrong tag ends the decoding instead of skipping one sub-frame: with the third bad, the
        // good fourth is dropped too, and 2 * 240 = 480 bytes remain, not 720.
        QTest::newRow("bad tag in the third") << bleFrame(4, 2) << 480;
        QTest::newRow("bad tag in the first") << bleFrame(4, 0) << 0;
        QTest::newRow("two sub-frames' worth of bytes") << four.left(1 + 61 * 2) << 480;
        // The second sub-frame starts at 62, so 121 bytes leave it 59. That is one too few, as the
        // row with 244 bytes shows: its last sub-frame has 60 and decodes.
        QTest::newRow("second sub-frame cut short") << four.left(121) << 240;
        QByteArray badH2 = four;
        // 62 is the start of the second sub-frame and 1 its H2 byte. A wrong low nibble ends the
        // decoding like a wrong tag, leaving 240.
        badH2[62 + 1] = 0x07;
        QTest::newRow("bad H2 in the second") << badH2 << 240;
        QByteArray undecodable = four;
        // Unlike a bad header, a failed decode costs that sub-frame alone: 3 * 240 = 720.
        undecodable[62 + 2] = 0x00;  // second sub-frame loses its sync byte
        QTest::newRow("undecodable second keeps the others") << undecodable << 720;
        QTest::newRow("header only") << four.left(1) << 0;
    }
    void bleFrames()
    {
        QFETCH(QByteArray, frame);
        QFETCH(int, pcmBytes);
        MsbcDecoder decoder;
        QByteArray out(kBleAudioMaxPcmBytes + 16, '\x7f');
        QCOMPARE(int(decodeBleAudioFrames(decoder, frame.constData(), frame.size(), out.data())), pcmBytes);
        // Nothing is written beyond the reported bytes... within the buffer.
        QCOMPARE(out.mid(kBleAudioMaxPcmBytes), QByteArray(16, '\x7f'));
    }

    void resetDecoderStillDecodesMsbc()
    {
        MsbcDecoder decoder;
        const QByteArray frame = fixture::hidFrame(m_msbc[0]);
        char out[kMsbcPcmBytes];
        QCOMPARE(int(decodeHidAudioFrame(decoder, frame.constData(), frame.size(), out)), 240);
        // The decode after this shows that reset keeps the mSBC mode while it clears the sample
        // count; a decoder left in plain SBC mode would refuse the 0xAD sync byte.
        decoder.reset();
        QCOMPARE(decoder.lastSampleCount(), 0);
        QCOMPARE(int(decodeHidAudioFrame(decoder, frame.constData(), frame.size(), out)), 240);
    }

    void decoderFailureIsLogged()
    {
        LogCapture log;
        QByteArray frame = fixture::hidFrame(m_msbc[0]);
        frame[3] = 0;
        char out[kMsbcPcmBytes];
        MsbcDecoder decoder;
        QCOMPARE(int(decodeHidAudioFrame(decoder, frame.constData(), frame.size(), out)), 0);
        QVERIFY(log.contains(QStringLiteral("decoder fail !!")));
    }

    void sharedDecoder()
    {
        QVERIFY(msbcDecoder() != nullptr);
        QCOMPARE(msbcDecoder(), msbcDecoder());
        const QByteArray frame = fixture::hidFrame(m_msbc[0]);
        char out[kMsbcPcmBytes];
        // The overload without a decoder argument works on the object that msbcDecoder() returns,
        // so the sample count can be read from there afterwards.
        QCOMPARE(int(decodeHidAudioFrame(frame.constData(), frame.size(), out)), 240);
        QCOMPARE(msbcDecoder()->lastSampleCount(), 120);
    }

    // Speech-like PCM through libsbc's mSBC encoder, our receiver frames and
    // our decoder comes back with at least 30 dB signal-to-noise ratio.
    void roundTrip()
    {
        // Two seconds are 32000 samples, which hold 266 whole frames; the last 80 samples are not
        // encoded.
        const QVector<qint16> source = speechPcm(16000 * 2);
        const QVector<QByteArray> frames = encodeMsbc(source);
        QCOMPARE(frames.size(), 16000 * 2 / 120);
        // One decoder serves all frames because its filter state carries over from frame to frame;
        // a new one each time would add errors at every boundary.
        MsbcDecoder decoder;
        QVector<qint16> decoded;
        static const int h2[4] = {0x08, 0x38, 0xC8, 0xF8};
        for (int i = 0; i < frames.size(); ++i) {
            const QByteArray frame = fixture::hidFrame(frames[i], h2[i % 4]);
            qint16 pcm[120];
            QCOMPARE(int(decodeHidAudioFrame(decoder, frame.constData(), frame.size(), reinterpret_cast<char*>(pcm))),
                     240);
            for (qint16 s : pcm)
                decoded << s;
        }
        int delay = 0;
        const double snr = snrDb(source, decoded, &delay);
        qInfo("round trip: %.1f dB at a delay of %d samples", snr, delay);
        QVERIFY2(snr >= 30.0, qPrintable(QStringLiteral("SNR %1 dB").arg(snr)));
        QVERIFY(delay < 200);
    }

    void wavHeaderFields()
    {
        const QByteArray h = wavHeader(192000, 1, 16000, 16);
        QCOMPARE(h.size(), 44);
        const uchar* p = reinterpret_cast<const uchar*>(h.constData());
        QCOMPARE(h.mid(0, 4), QByteArray("RIFF"));
        // The RIFF size counts what follows its own field: 44 - 8 = 36 header bytes plus 192000 of
        // data.
        QCOMPARE(qFromLittleEndian<quint32>(p + 4), 192036u);
        QCOMPARE(h.mid(8, 4), QByteArray("WAVE"));
        QCOMPARE(h.mid(12, 4), QByteArray("fmt "));
        QCOMPARE(qFromLittleEndian<quint32>(p + 16), 16u);
        QCOMPARE(qFromLittleEndian<quint16>(p + 20), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(p + 22), quint16(1));
        QCOMPARE(qFromLittleEndian<quint32>(p + 24), 16000u);
        // Byte rate is 16000 * 1 * 16 / 8 = 32000, and the block size below is 1 * 16 / 8 = 2.
        QCOMPARE(qFromLittleEndian<quint32>(p + 28), 32000u);
        QCOMPARE(qFromLittleEndian<quint16>(p + 32), quint16(2));
        QCOMPARE(qFromLittleEndian<quint16>(p + 34), quint16(16));
        QCOMPARE(h.mid(36, 4), QByteArray("data"));
        QCOMPARE(qFromLittleEndian<quint32>(p + 40), 192000u);
    }

    // A WAV written by pcmToWav, read back by an independent reader.
    void pcmToWavReadBack()
    {
        const QVector<qint16> pcm = speechPcm(16000);
        const QByteArray data(reinterpret_cast<const char*>(pcm.constData()), pcm.size() * 2);
        const QString in = m_dir.filePath(QStringLiteral("in.pcm"));
        const QString out = m_dir.filePath(QStringLiteral("out.wav"));
        QVERIFY(writeFile(in, data));
        QVERIFY(pcmToWav(in, out, 1, 16000, 16));
        QCOMPARE(readFile(out).size(), 44 + data.size());

        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        const QString soxi = QStandardPaths::findExecutable(QStringLiteral("soxi"));
        // The Python branch also compares the sample bytes, by MD5, while the soxi branch confirms
        // just the count of 16000. With neither tool, the size check above has still run before
        // the test is marked as skipped.
        if (!python.isEmpty()) {
            QProcess p;
            p.start(python, {QStringLiteral("-c"),
                             QStringLiteral("import sys, wave, hashlib\n"
                                            "w = wave.open(sys.argv[1], 'rb')\n"
                                            "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(),"
                                            " hashlib.md5(w.readframes(w.getnframes())).hexdigest())\n"),
                             out});
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(p.exitCode(), 0);
            const QString expected = QStringLiteral("1 2 16000 16000 %1")
                                         .arg(QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));
            QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), expected);
        } else if (!soxi.isEmpty()) {
            QProcess p;
            p.start(soxi, {QStringLiteral("-s"), out});
            QVERIFY(p.waitForFinished(30000));
            QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), QStringLiteral("16000"));
        } else {
            QSKIP("neither python3 nor sox is installed");
        }
    }

    void pcmToWavEmptyInput()
    {
        const QString in = m_dir.filePath(QStringLiteral("empty.pcm"));
        const QString out = m_dir.filePath(QStringLiteral("empty.wav"));
        QVERIFY(writeFile(in, QByteArray()));
        // An empty capture is no error: it yields the header alone, whose RIFF size is 36 + 0.
        QVERIFY(pcmToWav(in, out, 1, 16000, 16));
        const QByteArray wav = readFile(out);
        QCOMPARE(wav.size(), 44);
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4), 36u);
        QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 40), 0u);
    }

    void pcmToWavFailures()
    {
        const QString in = m_dir.filePath(QStringLiteral("some.pcm"));
        QVERIFY(writeFile(in, QByteArray(4800, '\1')));

        // Missing input: false, and the output stays there, empty.
        const QString out = m_dir.filePath(QStringLiteral("missing.wav"));
        QVERIFY(!pcmToWav(m_dir.filePath(QStringLiteral("nothing.pcm")), out, 1, 16000, 16));
        QVERIFY(QFile::exists(out));
        QCOMPARE(QFileInfo(out).size(), 0);

        // Output that cannot be created.
        QVERIFY(!pcmToWav(in, m_dir.filePath(QStringLiteral("no/such/dir.wav")), 1, 16000, 16));

        // A full disk: the write fails and is reported.
        if (QFile::exists(QStringLiteral("/dev/full")))
            QVERIFY(!pcmToWav(in, QStringLiteral("/dev/full"), 1, 16000, 16));
    }

    void decodeSoundFileRecords()
    {
        const QString old = QDir::currentPath();
        QTemporaryDir work;
        QVERIFY(QDir::setCurrent(work.path()));
        // Runs on early returns too, as a failed QVERIFY leaves the function. Being declared after
        // work, it is destroyed first, so the process has left the temporary directory before that
        // is deleted.
        auto restore = qScopeGuard([&] { QDir::setCurrent(old); });

        // Missing capture: success with an empty result.
        QVERIFY(decodeSoundFile());
        QVERIFY(QFile::exists(QStringLiteral("soundbin.wav")));
        QCOMPARE(QFileInfo(QStringLiteral("soundbin.wav")).size(), 0);

        // Eight good records, one with a wrong header (skipped), a tail
        // shorter than a record (ignored).
        QByteArray capture;
        // The bad record follows the fourth good one and holds decodable audio, so failing to skip
        // it would show: 2160 bytes instead of 1920.
        for (int i = 0; i < 8; ++i) {
            capture += fixture::hidFrame(m_msbc[i]);
            if (i == 3)
                capture += fixture::hidFrame(m_msbc[i], 0x38, 0x02);
        }
        capture += QByteArray(30, '\x9d');
        QVERIFY(writeFile(QStringLiteral("sound.bin"), capture));
        QVERIFY(decodeSoundFile());
        // The output is raw PCM without a WAV header despite its name: 1920 bytes, not 1964.
        QCOMPARE(QFileInfo(QStringLiteral("soundbin.wav")).size(), 8 * 240);

        // A record that does not decode ends the run with false.
        QByteArray bad = fixture::hidFrame(m_msbc[0]);
        bad[3] = 0;
        QVERIFY(writeFile(QStringLiteral("sound.bin"), fixture::hidFrame(m_msbc[0]) + bad));
        QVERIFY(!decodeSoundFile());
        // The audio decoded before the failing record stays in the output.
        QCOMPARE(QFileInfo(QStringLiteral("soundbin.wav")).size(), 240);
    }
};

QTEST_GUILESS_MAIN(TestMsbc)
#include "test_msbc.moc"
