#include "device/deliveryscope.h"
#include "device/msbc.h"
#include "device/recordingfiles.h"
#include "tests/support/logcapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// PCM of one packet whose bytes name the packet, so that order shows.
QByteArray packetPcm(int index, int bytes)
{
    return QByteArray(bytes, char('a' + index % 26));
}

QByteArray frameOf(int index)
{
    return QByteArray(64, char(index));
}

QByteArray readAll(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One recording of `packets` packets of `bytes` bytes of PCM each; returns
// the PCM appended.
QByteArray record(RecordingFiles& files, int packets, int bytes)
{
    QByteArray all;
    files.begin();
    for (int i = 0; i < packets; ++i) {
        const QByteArray pcm = packetPcm(i, bytes);
        files.appendAudio(frameOf(i), pcm);
        all += pcm;
    }
    files.end();
    return all;
}

QStringList recordFiles()
{
    return QDir().entryList({QStringLiteral("record*.wav")}, QDir::Files);
}

} // namespace

class TestRecordingFiles : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationVersion(QStringLiteral("5.0.54"));
        m_oldCwd = QDir::currentPath();
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }

    void cleanup()
    {
        QDir::setCurrent(m_oldCwd);
        m_dir.reset();
    }

    // A chunk holds six seconds (192000 bytes) and closes at the first packet
    // that would not fit; the end of the recording writes the rest as the
    // last chunk, announced with -1.
    void chunkBoundaries_data()
    {
        QTest::addColumn<int>("packetBytes");
        QTest::addColumn<int>("packets");
        QTest::addColumn<QList<int>>("chunkBytes");   // PCM bytes of each chunk file
        QTest::newRow("receiver, exactly six seconds") << 240 << 800 << QList<int>{192000};
        QTest::newRow("receiver, one packet more") << 240 << 801 << QList<int>{192000, 240};
        QTest::newRow("receiver, twelve seconds and a packet") << 240 << 1601
                                                               << QList<int>{192000, 192000, 240};
        QTest::newRow("Bluetooth LE 720, does not divide six seconds") << 720 << 267 << QList<int>{191520, 720};
        QTest::newRow("Bluetooth LE 960, exactly six seconds") << 960 << 200 << QList<int>{192000};
        QTest::newRow("Bluetooth LE 960, one packet more") << 960 << 201 << QList<int>{192000, 960};
        QTest::newRow("one packet") << 240 << 1 << QList<int>{240};
        QTest::newRow("no audio") << 240 << 0 << QList<int>{0};
    }

    void chunkBoundaries()
    {
        QFETCH(int, packetBytes);
        QFETCH(int, packets);
        QFETCH(QList<int>, chunkBytes);
        RecordingFiles files;
        QSignalSpy chunks(&files, &RecordingFiles::audioWavFile);
        files.setChunking(true);
        const QByteArray pcm = record(files, packets, packetBytes);

        QCOMPARE(chunks.size(), chunkBytes.size());
        QByteArray joined;
        for (int i = 0; i < chunkBytes.size(); ++i) {
            const QString name = QStringLiteral("wavfileTmp/soundTmp%1.wav").arg(i);
            QCOMPARE(chunks.at(i).at(0).toString(), name);
            QCOMPARE(chunks.at(i).at(1).toInt(), i == chunkBytes.size() - 1 ? -1 : i);
            const QByteArray file = readAll(name);
            QCOMPARE(file.size(), 44 + chunkBytes.at(i));
            QCOMPARE(file.left(44), wavHeader(chunkBytes.at(i), 1, 16000, 16));
            joined += file.mid(44);
        }
        QCOMPARE(joined, pcm);   // nothing lost, nothing repeated, in order
        QCOMPARE(files.chunkNames().size(), chunkBytes.size());
        QVERIFY(!files.chunking());   // one recording only
    }

    void chunksOnlyWhenSwitchedOn()
    {
        RecordingFiles files;
        QSignalSpy chunks(&files, &RecordingFiles::audioWavFile);
        files.setChunking(true);
        record(files, 3, 240);
        QCOMPARE(chunks.size(), 1);
        // The next recording without chunking empties the folder and writes none.
        record(files, 900, 240);
        QCOMPARE(chunks.size(), 1);
        QVERIFY(QDir(QStringLiteral("wavfileTmp")).entryList(QDir::Files).isEmpty());
        QVERIFY(files.chunkNames().isEmpty());
    }

    // The record WAV is written once per recording, at the first answer
    // after it ends, from the whole of sound.pcm.
    void recordWav_data()
    {
        QTest::addColumn<int>("linkModel");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("Bluetooth LE 1") << 2 << "_K518_Ble1_5.0.54.wav";
        QTest::newRow("Bluetooth LE 2") << 3 << "_K518_Ble2_5.0.54.wav";
        QTest::newRow("receiver") << 4 << "_K518_Hid_5.0.54.wav";
        QTest::newRow("receiver or lost") << 5 << "_K518_Hid_5.0.54.wav";
        QTest::newRow("not known yet") << 0 << "_K518__5.0.54.wav";
    }

    void recordWav()
    {
        QFETCH(int, linkModel);
        QFETCH(QString, suffix);
        RecordingFiles files;
        files.begin();
        QByteArray pcm;
        for (int i = 0; i < 50; ++i) {
            files.appendAudio(frameOf(i), packetPcm(i, 240));
            pcm += packetPcm(i, 240);
        }
        // Answers during the recording leave it alone.
        files.answerArrived(QStringLiteral("K518"), linkModel);
        QVERIFY(files.lastRecordFile().isEmpty());
        files.end();
        QVERIFY(recordFiles().isEmpty());

        files.answerArrived(QStringLiteral("K518"), linkModel);
        const QString name = files.lastRecordFile();
        QVERIFY2(name.startsWith(QStringLiteral("record")) && name.endsWith(suffix), qPrintable(name));
        const QByteArray wav = readAll(name);
        QCOMPARE(wav.size(), 44 + 50 * 240);
        QCOMPARE(wav.left(44), wavHeader(50 * 240, 1, 16000, 16));
        QCOMPARE(wav.mid(44), pcm);

        // Written once: a later answer does not write it again.
        QVERIFY(QFile::remove(name));
        files.answerArrived(QStringLiteral("K518"), linkModel);
        QVERIFY(recordFiles().isEmpty());
    }

    void noAudioNoRecordWav()
    {
        RecordingFiles files;
        files.begin();
        files.end();
        files.answerArrived(QStringLiteral("K518"), 4);
        QVERIFY(files.lastRecordFile().isEmpty());
        QVERIFY(recordFiles().isEmpty());
    }

    // Each recording starts its capture files afresh; its record WAV replaces
    // the previous one, which shutdown removes.
    void filesReplacedPerRecording()
    {
        RecordingFiles files;
        record(files, 10, 240);
        QCOMPARE(QFileInfo(QStringLiteral("sound.pcm")).size(), 10 * 240);
        QCOMPARE(QFileInfo(QStringLiteral("sound.bin")).size(), 10 * 64);
        files.answerArrived(QStringLiteral("K518"), 4);
        const QString first = files.lastRecordFile();
        QVERIFY(QFileInfo::exists(first));

        files.begin();
        QVERIFY(!QFileInfo::exists(QStringLiteral("sound.pcm")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("sound.bin")));
        QByteArray pcm;
        for (int i = 0; i < 3; ++i) {
            files.appendAudio(frameOf(i), packetPcm(i + 5, 240));
            pcm += packetPcm(i + 5, 240);
        }
        files.end();
        QCOMPARE(readAll(QStringLiteral("sound.pcm")), pcm);
        QCOMPARE(QFileInfo(QStringLiteral("sound.bin")).size(), 3 * 64);
        files.answerArrived(QStringLiteral("ZO06"), 4);
        QCOMPARE(recordFiles(), QStringList{files.lastRecordFile()});
        QVERIFY(files.lastRecordFile() != first);
        QCOMPARE(readAll(files.lastRecordFile()).mid(44), pcm);

        files.removeRecordFile();
        QVERIFY(recordFiles().isEmpty());
    }

    // While audio comes the capture files are whole after every packet, as
    // another reader sees them (playback, log upload), not only at the end.
    // While packets come the capture files are written at most kFlushMs
    // apart: the first packet at once, the next ones later. They are whole
    // at the end of the recording, at an answer (the record WAV is made from
    // them) and kFlushMs after the last packet.
    void filesWholeWhenRead_data()
    {
        QTest::addColumn<QString>("made");
        QTest::newRow("recording ends") << "end";
        QTest::newRow("mouse answers") << "answer";
        QTest::newRow("link lost") << "link lost";
        QTest::newRow("no packet for a while") << "wait";
    }
    void filesWholeWhenRead()
    {
        QFETCH(QString, made);
        RecordingFiles files;
        files.begin();
        QByteArray pcm;
        for (int i = 0; i < 5; ++i) {
            const DeliveryScope delivery;
            files.appendAudio(frameOf(i), packetPcm(i, 240));
            pcm += packetPcm(i, 240);
        }
        QCOMPARE(readAll(QStringLiteral("sound.pcm")), packetPcm(0, 240));
        QCOMPARE(QFileInfo(QStringLiteral("sound.bin")).size(), 64);
        if (made == "end") {
            files.end();
        } else if (made == "answer") {
            files.answerArrived(QStringLiteral("WyK518"), 4);
        } else if (made == "link lost") {
            files.linkLost(QStringLiteral("WyK518"), 4);
        } else {
            QTest::qWait(RecordingFiles::kFlushMs / 2);
            QCOMPARE(readAll(QStringLiteral("sound.pcm")), packetPcm(0, 240));
            QTRY_COMPARE_WITH_TIMEOUT(readAll(QStringLiteral("sound.pcm")), pcm, RecordingFiles::kFlushMs * 2);
        }
        QCOMPARE(readAll(QStringLiteral("sound.pcm")), pcm);
        QCOMPARE(QFileInfo(QStringLiteral("sound.bin")).size(), 5 * 64);
        if (made == "link lost")
            QCOMPARE(readAll(recordFiles().value(0)).mid(44), pcm);
    }

    // Packets that keep coming are written at least kFlushMs apart, each
    // write with all the packets before it.
    void filesFollowARecording()
    {
        RecordingFiles files;
        files.begin();
        QByteArray pcm;
        QElapsedTimer clock;
        clock.start();
        qint64 lastWrite = -1;
        int writes = 0;
        QByteArray seen;
        for (int i = 0; clock.elapsed() < RecordingFiles::kFlushMs * 3; ++i) {
            {
                const DeliveryScope delivery;
                files.appendAudio(frameOf(i), packetPcm(i, 240));
                pcm += packetPcm(i, 240);
            }
            const QByteArray now = readAll(QStringLiteral("sound.pcm"));
            if (now != seen) {
                QCOMPARE(now, pcm);
                // (less the time between a write and its reading here)
                if (lastWrite >= 0)
                    QVERIFY(clock.elapsed() - lastWrite >= RecordingFiles::kFlushMs - 20);
                lastWrite = clock.elapsed();
                seen = now;
                ++writes;
            }
            QTest::qWait(15);
        }
        QVERIFY(writes >= 2);
        files.end();
        QCOMPARE(readAll(QStringLiteral("sound.pcm")), pcm);
    }

    // Packets handed over together reach the files with one write per file
    // at the end of the run (the system sees whole packets only); every
    // packet is there when the run ends, and a run inside a run waits for
    // the outer one. Files gone with their owner are left alone.
    void packetsHandedOverTogetherWrittenAtTheEnd()
    {
        RecordingFiles files;
        files.begin();
        QByteArray pcm;
        {
            const DeliveryScope outer;
            for (int i = 0; i < 3; ++i) {
                const DeliveryScope inner;
                files.appendAudio(frameOf(i), packetPcm(i, 240));
                pcm += packetPcm(i, 240);
            }
            QCOMPARE(QFileInfo(QStringLiteral("sound.pcm")).size(), 0);
            QCOMPARE(QFileInfo(QStringLiteral("sound.bin")).size(), 0);
        }
        QCOMPARE(readAll(QStringLiteral("sound.pcm")), pcm);
        QCOMPARE(QFileInfo(QStringLiteral("sound.bin")).size(), 3 * 64);
        files.end();

        auto gone = std::make_unique<RecordingFiles>();
        gone->begin();
        {
            const DeliveryScope run;
            gone->appendAudio(frameOf(0), packetPcm(0, 240));
            gone.reset();   // closes its files; the scope's end must not touch them
        }
        QCOMPARE(readAll(QStringLiteral("sound.pcm")), packetPcm(0, 240));
    }

    // A file that cannot be written is logged; the other files and the chunk
    // announcements go on.
    void writeFailures_data()
    {
        QTest::addColumn<QString>("taken");   // a folder stands where this file goes
        QTest::addColumn<bool>("pcmWritten");
        QTest::addColumn<QList<int>>("chunkNums");
        QTest::newRow("sound.bin") << "sound.bin" << true << QList<int>{0, -1};
        QTest::newRow("sound.pcm") << "sound.pcm" << false << QList<int>{0, -1};
        QTest::newRow("second chunk") << "wavfileTmp/soundTmp1.wav" << true << QList<int>{0, -1};
    }

    void writeFailures()
    {
        QFETCH(QString, taken);
        QFETCH(bool, pcmWritten);
        QFETCH(QList<int>, chunkNums);
        RecordingFiles files;
        files.setChunkBytes(960);
        files.setChunking(true);
        QSignalSpy chunks(&files, &RecordingFiles::audioWavFile);
        LogCapture log;
        files.begin();
        QVERIFY(QDir().mkpath(taken));   // after begin, which empties the chunk folder
        for (int i = 0; i < 6; ++i)
            files.appendAudio(frameOf(i), packetPcm(i, 240));
        files.end();
        QVERIFY(log.contains(QStringLiteral("open failed")));
        QList<int> nums;
        for (const QList<QVariant>& c : chunks)
            nums << c.at(1).toInt();
        QCOMPARE(nums, chunkNums);
        QCOMPARE(QFileInfo(QStringLiteral("sound.pcm")).isFile(), pcmWritten);
        log.clear();
        files.answerArrived(QStringLiteral("K518"), 4);
        // The record WAV is named even when sound.pcm could not be read.
        const QString name = files.lastRecordFile();
        QVERIFY(!name.isEmpty());
        if (pcmWritten)
            QCOMPARE(QFileInfo(name).size(), 44 + 6 * 240);
        else
            QVERIFY(log.contains(QStringLiteral("open failed")));
    }

    void chunkFolderThatCannotBeMade()
    {
        QFile blocker(QStringLiteral("wavfileTmp"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        RecordingFiles files;
        files.setChunking(true);
        QSignalSpy chunks(&files, &RecordingFiles::audioWavFile);
        LogCapture log;
        record(files, 3, 240);
        QVERIFY(log.contains(QStringLiteral("create failed")));
        // The consumer still learns that the recording ended.
        QCOMPARE(chunks.size(), 1);
        QCOMPARE(chunks.at(0).at(1).toInt(), -1);
        QCOMPARE(QFileInfo(QStringLiteral("sound.pcm")).size(), 3 * 240);
    }
};

QTEST_MAIN(TestRecordingFiles)
#include "test_recordingfiles.moc"
